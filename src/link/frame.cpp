/*
 * Encodes both directions of the scrambled frame. Commands are wrapped and shifted up by position
 * and key. Replies are framed with a checksum and shifted down by position and offset.
 */
#include "link/frame.h"

#include <cstdio>

#include "link/tables.h"

namespace vantor::link {

std::string replyChecksum(std::string_view ckeck_text) {
    if (ckeck_text.empty()) return {};
    unsigned x = static_cast<unsigned char>(ckeck_text[0]);
    // The loop stops before the last three characters, which are the checksum and the closing
    // character. For "{AB00}" it XORs '{', 'A' and 'B'.
    for (std::size_t i = 1; i + 3 < ckeck_text.size(); ++i)
        x ^= static_cast<unsigned char>(ckeck_text[i]);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", x);
    return buf;
}

std::optional<Bytes> scrambleCommand(std::string_view command, std::uint8_t key) {
    std::string text;
    text.reserve(command.size() + 2);
    text += CommandOpen;
    text += command;
    text += CommandClose;
    if (text.size() > 255) return std::nullopt;
    Bytes out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned code = static_cast<unsigned char>(text[i]);
        if (code > 0x7F) return std::nullopt;
        // For example, code 0x41 at position 2 with key 5 gives 0x48. A sum above 255 fails
        // instead of wrapping.
        const unsigned sum = code + static_cast<unsigned>(i) + key;
        if (sum > 255) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(sum));
    }
    return out;
}

std::optional<ReceivedCommand> unscrambleCommand(const Bytes& bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const int key = int(bytes[0]) - CommandOpen;
    if (key < 0 || key >= int(LinkOffsetTable.size())) return std::nullopt;
    ReceivedCommand out;
    out.key = static_cast<std::uint8_t>(key);
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        // This undoes scrambleCommand: the byte minus its position minus the key.
        const int code = int(bytes[i]) - int(i) - key;
        if (code < 0 || code > 0x7F) return std::nullopt;
        if (code == CommandClose) {
            // The closing code must be the last byte; anything after it rejects the frame.
            if (i + 1 != bytes.size()) return std::nullopt;
            return out;
        }
        out.command += static_cast<char>(code);
    }
    return std::nullopt;  // no closing byte yet
}

std::string replyFrame(std::string_view payload) {
    std::string frame;
    frame += ReplyOpen;
    frame += payload;
    frame += "00";  // placeholder: the checksum covers '{' and the payload only
    frame += ReplyClose;
    const std::string sum = replyChecksum(frame);
    // The two placeholder characters sit just before the close, and the checksum skips them, so
    // their value does not matter.
    frame.replace(frame.size() - 3, 2, sum);
    return frame;
}

Bytes scrambleReplyText(std::string_view text, std::uint8_t offset) {
    Bytes out;
    out.reserve(text.size());
    for (std::size_t p = 0; p < text.size(); ++p) {
        const unsigned code = static_cast<unsigned char>(text[p]);
        // Narrowing wraps modulo 256: code 0x30 with offset 0x40 at position 0 gives 0xF0.
        out.push_back(static_cast<std::uint8_t>(code - offset - p));
    }
    return out;
}

}  // namespace vantor::link
