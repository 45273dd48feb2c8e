#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/reply_decoder.h"

namespace vantor::link {

// What the link remembers between exchanges about replies that may still arrive. The debugger
// answers in order and scrambles each reply with the offset that belongs to the key of its
// command, so a frame that opens with the offset of an attempt that gave up is that attempt's
// late reply, never the answer to the command now on the line. After a good reply nothing
// older can follow, and the memory is empty again: an exchange after a good one pays nothing.
class StaleReplies {
  public:
    // A frame of an earlier reply that had begun to arrive and is being dropped. A debugger
    // sends a frame in one go: bytes that come longer after its last one are not its rest.
    struct Unfinished {
        unsigned openingOffset;   // the offset its first byte showed
        unsigned runningOffset;   // the offset of its next byte
        std::int64_t lastByteMs;  // when its last byte so far arrived
    };
    static constexpr std::int64_t kFrameGapMs = 100;

    bool empty() const { return pending_.empty() && !unfinished_; }
    bool isPending(unsigned offset) const;
    const std::vector<std::uint8_t>& pending() const { return pending_; }

    // An attempt scrambled with this offset ended without its reply.
    void expect(std::uint8_t offset);
    // A late frame that opened with this offset has been dropped whole.
    void arrived(unsigned offset);
    // A good reply came back, or the port was opened afresh: nothing earlier can follow.
    void clear();

    // The indices of LinkKeyTable an attempt may draw from: the first KeyDrawCount entries,
    // less those whose reply offset is still pending. When every one is pending, the oldest is
    // given up (after four attempts without any reply, it is not coming).
    std::vector<int> drawableKeys();

    // Input that was waiting before a command went out: none of it answers that command.
    // Earlier frames are followed to their end; anything else ends the look.
    void discard(const Bytes& bytes, std::int64_t nowMs);
    // Drops, from bytes[from] on, the rest of an unfinished earlier frame and every whole
    // earlier frame that follows it; returns where the rest of the input begins. A frame that
    // opens with `expectedOffset` is never taken for an earlier one. The bytes arrived at nowMs.
    std::size_t skipEarlierFrames(const Bytes& bytes, std::size_t from, unsigned expectedOffset,
                                  std::int64_t nowMs);

    std::optional<Unfinished>& unfinished() { return unfinished_; }
    // Forgets an unfinished frame whose bytes stopped coming (by nowMs); whether one is left.
    bool awaitingRest(std::int64_t nowMs);

  private:
    std::size_t skipUnfinished(const Bytes& bytes, std::size_t from, std::int64_t nowMs);

    std::vector<std::uint8_t> pending_;  // oldest first, each offset once
    std::optional<Unfinished> unfinished_;
};

// The input of one attempt after its command went out. Frames that open with a pending offset
// belong to earlier replies and are dropped frame by frame; the first other byte starts this
// attempt's own reply, which is decoded as before.
class AttemptInput {
  public:
    AttemptInput(StaleReplies& stale, std::uint8_t expectedOffset)
        : stale_(stale), expectedOffset_(expectedOffset), decoder_(expectedOffset) {}

    // Input that arrived (at nowMs) after sending. False when the device's 8-bit arithmetic
    // would overflow in this attempt's own frame.
    bool feed(const Bytes& chunk, std::int64_t nowMs);

    bool complete() const { return decoder_.complete(); }
    const std::string& text() const { return decoder_.text(); }

    // The attempt gave up without a whole reply: its reply may still come, and after a
    // time-out so may the rest of a frame that had begun (an unreadable frame has no rest).
    enum class Ending { TimedOut, Unreadable };
    void gaveUp(Ending ending);
    // A well-formed frame came back: nothing older can follow.
    void answered() { stale_.clear(); }

  private:
    StaleReplies& stale_;
    std::uint8_t expectedOffset_;
    ReplyDecoder decoder_;
    std::int64_t lastInputMs_ = 0;  // when this attempt's own frame last grew
};

}  // namespace vantor::link
