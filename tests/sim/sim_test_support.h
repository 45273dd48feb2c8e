#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "link/tables.h"
#include "sim/debugger.h"

// Helpers that play the program's side against the simulated debugger, with the plainest
// possible decoding (every byte + offset + position), so the tests do not lean on the link's
// own decoder.
namespace vantor::sim::testing {

inline link::Bytes concat(const std::vector<Chunk>& chunks) {
    link::Bytes out;
    for (const Chunk& c : chunks) out.insert(out.end(), c.bytes.begin(), c.bytes.end());
    return out;
}

inline std::string unscrambleReply(const link::Bytes& bytes, std::uint8_t offset) {
    std::string text;
    for (std::size_t p = 0; p < bytes.size(); ++p)
        text += static_cast<char>(static_cast<std::uint8_t>(bytes[p] + offset + p));
    return text;
}

// The payload of a well-formed reply text "{" payload checksum "}", or nullopt.
inline std::optional<std::string> payloadOf(const std::string& frame) {
    if (frame.size() < 4 || frame.front() != '{' || frame.back() != '}') return std::nullopt;
    if (frame.substr(frame.size() - 3, 2) != link::replyChecksum(frame)) return std::nullopt;
    return frame.substr(1, frame.size() - 4);
}

inline link::Bytes commandBytes(std::string_view command, std::uint8_t key) {
    return link::scrambleCommand(command, key).value();
}

// Sends one command with `key` and returns the decoded reply text (the whole frame).
inline std::string replyText(Debugger& d, std::string_view command, std::uint8_t key = 3,
                             double nowMs = 0) {
    return unscrambleReply(concat(d.receive(commandBytes(command, key), nowMs)),
                           link::LinkOffsetTable[key]);
}

// The payload the program would get for `command` (nullopt when the frame is not valid).
inline std::optional<std::string> ask(Debugger& d, std::string_view command, std::uint8_t key = 3,
                                      double nowMs = 0) {
    return payloadOf(replyText(d, command, key, nowMs));
}

// The board opened for configuration, as every block operation of the program does.
inline void activate(Debugger& d) {
    d.execute("POWER_OFF!");
    d.execute("OWIWA=255N=3D=2E=2F=3G=7");
}

}  // namespace vantor::sim::testing
