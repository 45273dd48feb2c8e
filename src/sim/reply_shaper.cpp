/*
 * Builds the wire form of one debugger reply. It frames the payload, applies the checksum and
 * stray-text faults, and scrambles the result. It then cuts the bytes into chunks that follow one
 * another with a gap.
 */
#include "sim/reply_shaper.h"

#include <algorithm>

namespace vantor::sim {

std::vector<Chunk> shapeReply(std::string_view payload, std::uint8_t offset,
                              const ReplyFaults& faults, const FaultSettings& settings,
                              double startMs, double byteMs) {
    std::string frame = link::replyFrame(payload);
    if (faults.badChecksum) {
        // The second checksum digit, swapped for another hex digit.
        char& digit = frame[frame.size() - 2];
        // Toggling between '0' and '1' always changes the character.
        digit = digit == '0' ? '1' : '0';
    }
    const std::string text = (faults.stray ? settings.strayText : std::string()) + frame;
    const link::Bytes bytes = link::scrambleReplyText(text, offset);

    std::vector<std::size_t> cuts;
    if (faults.split) {
        // Cut points outside 1..size-1 would give empty chunks, so they are dropped; the rest are
        // sorted and deduplicated.
        for (int at : settings.splitAt)
            if (at > 0 && static_cast<std::size_t>(at) < bytes.size())
                cuts.push_back(static_cast<std::size_t>(at));
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    }
    cuts.push_back(bytes.size());

    std::vector<Chunk> chunks;
    std::size_t from = 0;
    double at = startMs;
    for (std::size_t to : cuts) {
        Chunk c;
        c.atMs = at;
        c.byteMs = byteMs;
        c.bytes.assign(bytes.begin() + static_cast<long>(from),
                       bytes.begin() + static_cast<long>(to));
        // With byteMs 0 and splitGapMs 5, the chunks start at startMs, startMs+5, startMs+10.
        at = c.endMs() + settings.splitGapMs;
        chunks.push_back(std::move(c));
        from = to;
    }
    return chunks;
}

}  // namespace vantor::sim
