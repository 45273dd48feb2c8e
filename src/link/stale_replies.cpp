/*
 * Keeps abandoned attempts' replies, which may still arrive, from being taken for the current
 * reply. Each attempt that gives up marks its offset as pending. A later frame opening with
 * another pending offset is followed byte by byte until its closing code, which releases that
 * offset. AttemptInput skips such frames only until its decoder has text. A time-out in mid-frame
 * hands the frame's running state over, so its tail is skipped later.
 */
#include "link/stale_replies.h"

#include <algorithm>

#include "link/tables.h"

namespace vantor::link {

bool StaleReplies::isPending(unsigned offset) const {
    return std::find(pending_.begin(), pending_.end(), offset) != pending_.end();
}

void StaleReplies::expect(std::uint8_t offset) {
    if (!isPending(offset)) pending_.push_back(offset);
}

void StaleReplies::arrived(unsigned offset) {
    const auto at = std::find(pending_.begin(), pending_.end(), offset);
    if (at != pending_.end()) pending_.erase(at);
}

void StaleReplies::clear() {
    pending_.clear();
    unfinished_.reset();
}

std::vector<int> StaleReplies::drawableKeys() {
    std::vector<int> keys;
    for (;;) {
        keys.clear();
        for (int k = 0; k < KeyDrawCount; ++k)
            if (!isPending(LinkOffsetTable[LinkKeyTable[static_cast<std::size_t>(k)]]))
                keys.push_back(k);
        if (!keys.empty() || pending_.empty()) return keys;
        // When every key is blocked, the oldest pending offset is forgotten and the search
        // repeats. The list shrinks each round, so the loop ends.
        pending_.erase(pending_.begin());
    }
}

bool StaleReplies::awaitingRest(std::int64_t nowMs) {
    // After more than kFrameGapMs of silence, the unfinished frame is no longer waited for.
    if (unfinished_ && nowMs - unfinished_->lastByteMs > kFrameGapMs) unfinished_.reset();
    return unfinished_.has_value();
}

std::size_t StaleReplies::skipUnfinished(const Bytes& bytes, std::size_t from, std::int64_t nowMs) {
    if (unfinished_ && nowMs - unfinished_->lastByteMs > kFrameGapMs) unfinished_.reset();
    if (unfinished_ && from < bytes.size()) unfinished_->lastByteMs = nowMs;
    while (unfinished_ && from < bytes.size()) {
        // This is the same 8-bit arithmetic as ReplyDecoder::feed.
        const unsigned code = bytes[from++] + unfinished_->runningOffset++;
        if (code > 255 || unfinished_->runningOffset > 255) {
            // Not a frame after all: nothing more can be told about where it ends.
            unfinished_.reset();
        } else if (code == static_cast<unsigned>(ReplyClose)) {
            arrived(unfinished_->openingOffset);
            unfinished_.reset();
        }
    }
    return from;
}

std::size_t StaleReplies::skipEarlierFrames(const Bytes& bytes, std::size_t from,
                                            unsigned expectedOffset, std::int64_t nowMs) {
    for (;;) {
        from = skipUnfinished(bytes, from, nowMs);
        if (from >= bytes.size()) return from;
        const auto offset = openingOffset(bytes[from]);
        // Skipping stops at a byte that opens no frame, at the current attempt's own offset, or at
        // an offset no earlier attempt left pending.
        if (!offset || *offset == expectedOffset || !isPending(*offset)) return from;
        // The opening byte itself is consumed by skipUnfinished on the next round, at its own
        // offset.
        unfinished_ = Unfinished{*offset, *offset, nowMs};
    }
}

void StaleReplies::discard(const Bytes& bytes, std::int64_t nowMs) {
    // No offset is this attempt's yet: every pending one marks an earlier frame.
    constexpr unsigned kNoOffset = 256;
    // 256 equals none of the offsets 0..9.
    skipEarlierFrames(bytes, 0, kNoOffset, nowMs);
}

bool AttemptInput::feed(const Bytes& chunk, std::int64_t nowMs) {
    const std::size_t at =
        decoder_.text().empty() ? stale_.skipEarlierFrames(chunk, 0, expectedOffset_, nowMs) : 0;
    // The time is kept only when bytes for this attempt remain.
    if (at < chunk.size()) lastInputMs_ = nowMs;
    if (at == 0) return decoder_.feed(chunk);
    if (at >= chunk.size()) return true;
    // The rest of the chunk starts this attempt's reply.
    return decoder_.feed(Bytes(chunk.begin() + static_cast<std::ptrdiff_t>(at), chunk.end()));
}

void AttemptInput::gaveUp(Ending ending) {
    // Every ending marks the offset, not only a time-out.
    stale_.expect(expectedOffset_);
    // The rest of a frame that opened properly may still be on its way.
    if (ending == Ending::TimedOut && decoder_.opened() && !decoder_.complete()) {
        const unsigned running = decoder_.runningOffset();
        // The offset rose by one per decoded byte. For example, opened at 4 with 6 bytes decoded
        // gives running 10 and opening 4.
        const auto opening = static_cast<unsigned>(running - decoder_.text().size());
        stale_.unfinished() = StaleReplies::Unfinished{opening, running, lastInputMs_};
    }
}

}  // namespace vantor::link
