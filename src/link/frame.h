#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The scrambled frame, both directions. The program's side uses scrambleCommand and the
// reply decoder; the simulated debugger uses unscrambleCommand and scrambleReply.
namespace vantor::link {

using Bytes = std::vector<std::uint8_t>;

// The two-character checksum of a decoded reply frame: XOR of the codes of the frame's
// characters from the first up to the fourth-last, as upper-case hex padded with '0'.
// A frame shorter than 4 characters gives its first character's code in hex.
std::string replyChecksum(std::string_view ckeck_text);

// Outgoing bytes for one attempt: byte i = code of character i of '}'+command+'\x01' + i + key.
// Nothing is reduced modulo 256: a sum above 255, a character outside 7-bit ASCII or a text
// longer than 255 characters gives nullopt (the exchange then fails without sending).
std::optional<Bytes> scrambleCommand(std::string_view command, std::uint8_t key);

// The debugger's side of an outgoing frame.
struct ReceivedCommand {
    std::uint8_t key = 0;
    std::string command;
};
// Derives the key from the first byte ('}' + key), unscrambles and checks the closing '\x01'.
// nullopt when the bytes are not one whole frame with a key of 0..8.
std::optional<ReceivedCommand> unscrambleCommand(const Bytes& bytes);

// The reply frame '{' + payload + checksum + '}' for a payload.
std::string replyFrame(std::string_view payload);

// The debugger's scrambling of any decoded text: byte p = code - offset - p, as the device's
// 8-bit arithmetic gives it (modulo 256).
Bytes scrambleReplyText(std::string_view text, std::uint8_t offset);

// replyFrame + scrambleReplyText.
inline Bytes scrambleReply(std::string_view payload, std::uint8_t offset) {
    return scrambleReplyText(replyFrame(payload), offset);
}

}  // namespace vantor::link
