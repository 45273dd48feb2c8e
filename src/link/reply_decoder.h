#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/frame.h"
#include "link/tables.h"

namespace vantor::link {

// The offset 0..9 that makes `firstByte` decode as "{", if there is one: how a receiver tells
// the offset a frame was scrambled with from its first byte.
std::optional<unsigned> openingOffset(std::uint8_t firstByte);

// Collects the reply bytes of one attempt into the decoded frame text. Each byte gets the
// running offset added back, which then grows by one. The offset is looked for only in the
// chunk that starts the reply: a later chunk whose first byte happens to look like "{" must
// not re-key the rest of the frame.
class ReplyDecoder {
  public:
    explicit ReplyDecoder(std::uint8_t expectedOffset) : offset_(expectedOffset) {}

    // Appends a chunk. False when the device's 8-bit arithmetic would overflow (a decoded code
    // above 255, or the running offset passing 255); the attempt is then over.
    bool feed(const Bytes& chunk);

    const std::string& text() const { return text_; }
    // The offset the next byte will get back.
    unsigned runningOffset() const { return offset_; }
    // Whether the first byte decoded as "{" (its offset was found, not assumed).
    bool opened() const { return !text_.empty() && text_.front() == ReplyOpen; }
    // The frame is judged as soon as the decoded text ends in "}".
    bool complete() const { return !text_.empty() && text_.back() == '}'; }

  private:
    unsigned offset_;
    std::string text_;
};

// What a complete decoded frame amounts to.
struct FrameCheck {
    enum Verdict {
        Payload,           // checksum right, starts with "{": `payload` holds the text
        ChecksumMismatch,  // give up at once
        Malformed,         // checksum right but no "{" in front: send again
        Fault,             // too short to hold a checksum
    } verdict;
    std::string payload;
};
FrameCheck checkFrame(std::string_view decoded);

}  // namespace vantor::link
