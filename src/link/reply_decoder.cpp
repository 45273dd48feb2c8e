/*
 * Undoes the debugger's scrambling of reply frames and judges the complete ones. Each byte gets
 * back a running offset that rises by one per byte, starting from the offset its first byte shows,
 * and checkFrame then tests the checksum, the opening brace and the length.
 */
#include "link/reply_decoder.h"

#include "link/tables.h"

namespace vantor::link {

namespace {
// The offsets the debugger may use.
constexpr unsigned kMaxOffset = 9;
}  // namespace

std::optional<unsigned> openingOffset(std::uint8_t firstByte) {
    for (unsigned c = 0; c <= kMaxOffset; ++c)
        if (firstByte + c == static_cast<unsigned>(ReplyOpen)) return c;
    return std::nullopt;
}

bool ReplyDecoder::feed(const Bytes& chunk) {
    if (chunk.empty()) return true;
    if (text_.empty())
        if (const auto found = openingOffset(chunk.front())) offset_ = *found;
    for (const std::uint8_t b : chunk) {
        const unsigned code = b + offset_;
        if (code > 255 || offset_ >= 255) return false;
        text_ += static_cast<char>(code);
        ++offset_;
    }
    return true;
}

FrameCheck checkFrame(std::string_view decoded) {
    if (decoded.size() < 3) return {FrameCheck::Fault, {}};
    // The checksum is checked before the brace, so a damaged frame counts as a mismatch rather
    // than malformed.
    if (decoded.substr(decoded.size() - 3, 2) != replyChecksum(decoded))
        return {FrameCheck::ChecksumMismatch, {}};
    if (decoded.front() != ReplyOpen) return {FrameCheck::Malformed, {}};
    if (decoded.size() < 4) return {FrameCheck::Fault, {}};
    return {FrameCheck::Payload, std::string(decoded.substr(1, decoded.size() - 4))};
}

}  // namespace vantor::link
