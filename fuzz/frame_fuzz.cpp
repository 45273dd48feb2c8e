// The frame in both directions: scrambling and unscrambling a command, the reply frame and
// its checksum, on arbitrary texts and keys.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "link/frame.h"
#include "link/reply_decoder.h"
#include "link/tables.h"

using namespace vantor::link;

namespace {

bool isUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Whether the device's arithmetic can carry the command with this key: 7-bit characters,
// at most 255 bytes with the frame characters, no byte sum above 255.
bool sendable(const std::string& command, std::uint8_t key) {
    const std::string text = CommandOpen + command + CommandClose;
    if (text.size() > 255) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned code = static_cast<unsigned char>(text[i]);
        if (code > 0x7F || code + i + key > 255) return false;
    }
    return true;
}

void checkScramble(const std::string& command, std::uint8_t key) {
    const auto bytes = scrambleCommand(command, key);
    FUZZ_CHECK(bytes.has_value() == sendable(command, key));
    if (!bytes) return;
    FUZZ_CHECK(bytes->size() == command.size() + 2);
    const auto back = unscrambleCommand(*bytes);
    // A code-1 character inside the command closes the frame early, and only keys 0..8 have
    // an answer offset: such frames are not whole commands for the debugger.
    const bool whole =
        key < LinkOffsetTable.size() && command.find(CommandClose) == std::string::npos;
    FUZZ_CHECK(back.has_value() == whole);
    if (back) {
        FUZZ_CHECK(back->key == key);
        FUZZ_CHECK(back->command == command);
    }
}

void checkUnscramble(const Bytes& bytes) {
    const auto received = unscrambleCommand(bytes);
    if (!received) return;
    FUZZ_CHECK(received->key < LinkOffsetTable.size());
    const auto again = scrambleCommand(received->command, received->key);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == bytes);
}

void checkParity(const std::string& text) {
    const std::string sum = replyChecksum(text);
    if (text.empty()) {
        FUZZ_CHECK(sum.empty());
        return;
    }
    FUZZ_CHECK(sum.size() == 2 && isUpperHex(sum[0]) && isUpperHex(sum[1]));
    unsigned x = static_cast<unsigned char>(text[0]);
    for (std::size_t i = 1; i + 3 < text.size(); ++i) x ^= static_cast<unsigned char>(text[i]);
    FUZZ_CHECK(std::stoul(sum, nullptr, 16) == x);
    // The last three characters (checksum and closing brace) never count.
    if (text.size() >= 4) {
        std::string other = text;
        for (std::size_t i = other.size() - 3; i < other.size(); ++i) other[i] ^= 0x5A;
        FUZZ_CHECK(replyChecksum(other) == sum);
    }
}

void checkReplyFrame(const std::string& payload) {
    const std::string frame = replyFrame(payload);
    FUZZ_CHECK(frame.size() == payload.size() + 4);
    FUZZ_CHECK(frame.front() == ReplyOpen && frame.back() == ReplyClose);
    FUZZ_CHECK(frame.compare(1, payload.size(), payload) == 0);
    FUZZ_CHECK(frame.substr(frame.size() - 3, 2) == replyChecksum(frame));
    const FrameCheck check = checkFrame(frame);
    FUZZ_CHECK(check.verdict == FrameCheck::Payload);
    FUZZ_CHECK(check.payload == payload);

    // Scrambled with an offset, every byte is the code less offset and position, modulo 256.
    const std::uint8_t offset = static_cast<std::uint8_t>(payload.size() % 10);
    const Bytes wire = scrambleReply(payload, offset);
    FUZZ_CHECK(wire.size() == frame.size());
    for (std::size_t p = 0; p < wire.size(); ++p)
        FUZZ_CHECK(static_cast<std::uint8_t>(wire[p] + offset + p) ==
                   static_cast<std::uint8_t>(frame[p]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto key = input.ConsumeIntegral<std::uint8_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    checkScramble(text, key);
    checkScramble(text, static_cast<std::uint8_t>(key % LinkOffsetTable.size()));
    checkUnscramble(Bytes(text.begin(), text.end()));
    checkParity(text);
    checkReplyFrame(text);
    return 0;
}
