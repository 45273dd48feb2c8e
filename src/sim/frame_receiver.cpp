#include "sim/frame_receiver.h"

#include "link/tables.h"

namespace vantor::sim {
namespace {

constexpr int kLongestFrame = 255;
constexpr int kKeyCount = static_cast<int>(link::LinkOffsetTable.size());

int keyOf(std::uint8_t first) {
    return int(first) - link::CommandOpen;
}

enum class Scan { Complete, Incomplete, Invalid };

// Looks at a frame that starts at `buf[start]`; `length` receives its size when complete.
Scan scanFrame(const link::Bytes& buf, std::size_t start, std::size_t& length) {
    const int key = keyOf(buf[start]);
    for (std::size_t i = 1;; ++i) {
        if (start + i >= buf.size()) return Scan::Incomplete;
        if (i >= kLongestFrame) return Scan::Invalid;
        const int code = int(buf[start + i]) - int(i) - key;
        if (code == link::CommandClose) {
            length = i + 1;
            return Scan::Complete;
        }
        // Commands are 7-bit text; anything else means this was not a frame start.
        if (code < 2 || code > 0x7F) return Scan::Invalid;
    }
}

}  // namespace

std::vector<link::Bytes> FrameReceiver::push(const link::Bytes& bytes, double nowMs) {
    if (!buffer_.empty() && nowMs - lastMs_ > silenceMs_) buffer_.clear();
    lastMs_ = nowMs;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());

    // Walk with an index and drop what was consumed once, so a long run of stray bytes costs
    // one pass instead of one erase per byte.
    std::vector<link::Bytes> frames;
    std::size_t start = 0;
    while (start < buffer_.size()) {
        const int key = keyOf(buffer_[start]);
        if (key < 0 || key >= kKeyCount) {
            ++start;
            continue;
        }
        std::size_t length = 0;
        const Scan scan = scanFrame(buffer_, start, length);
        if (scan == Scan::Incomplete) break;
        if (scan == Scan::Invalid) {
            ++start;
            continue;
        }
        const auto first = buffer_.begin() + static_cast<long>(start);
        frames.emplace_back(first, first + static_cast<long>(length));
        start += length;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(start));
    return frames;
}

}  // namespace vantor::sim
