/*
 * Checks the link's framing: reply checksums and frames, command scrambling and its inverse, and
 * reply scrambling read back by ReplyDecoder and checkFrame. Commands and replies are
 * round-tripped under every key the tables hold, and commands whose scrambled bytes would not fit
 * in a byte are refused.
 */
#include "link/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/reply_decoder.h"
#include "link/tables.h"

namespace vantor::link {
namespace {

// For four or more characters the sum is the XOR of all but the last three: "{OK7F}" gives 0x7B ^
// 0x4F ^ 0x4B = 0x7F. A shorter frame gives its first character's code, and an empty one gives
// empty text.
TEST(ParityXorb, XorOfOpeningAndPayloadAsTwoUpperCaseHexDigits) {
    struct Case {
        std::string frame;
        const char* sum;
    };
    const std::vector<Case> cases = {
        {"{OK7F}", "7F"},
        {"{OK7E}", "7F"},  // the sum ignores the checksum characters themselves
        {"{7B}", "7B"},
        {"{PX27V1.043B}", "3B"},
        {std::string("\x01\x02") + "xx}", "03"},  // padded with "0"
        {"{", "7B"},                              // shorter than 4: the first code
        {"{}", "7B"},
        {"3}}", "33"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(replyChecksum(c.frame), c.sum) << c.frame;
}

// The payload goes inside braces with its checksum appended before the closing brace.
TEST(ReplyFrame, CarriesTheChecksumOfItsPayload) {
    struct Case {
        const char* payload;
        const char* frame;
    };
    const std::vector<Case> cases = {
        {"", "{7B}"},
        {"OK", "{OK7F}"},
        {"0 12 255 7", "{0 12 255 76D}"},
        {"PX27V1.04", "{PX27V1.043B}"},
    };
    for (const auto& c : cases) EXPECT_EQ(replyFrame(c.payload), c.frame) << c.payload;
}

// Byte 0 is '}' plus the key; each command character adds its 1-based position and the key; a
// final byte is 1 plus its own position plus the key, so "VER" with key 3 ends with 1 + 4 + 3 = 8.
TEST(ScrambleCommand, AddsPositionAndKeyToEveryCharacter) {
    const auto bytes = scrambleCommand("VER", 3);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (Bytes{'}' + 0 + 3, 'V' + 1 + 3, 'E' + 2 + 3, 'R' + 3 + 3, 1 + 4 + 3}));
    const auto empty = scrambleCommand("", 8);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, (Bytes{'}' + 8, 1 + 1 + 8}));
}

TEST(ScrambleCommand, RefusesWhatTheDeviceArithmeticCannotCarry) {
    struct Case {
        std::string command;
        std::uint8_t key;
        bool sendable;
    };
    const std::vector<Case> cases = {
        {"读", 3, false},                    // not a single-byte character
        {"\x80", 0, false},                  // not 7-bit ASCII
        {"~", 6, true},                      // 126 + 1 + 6 = 133
        {std::string(129, '~'), 0, true},    // last "~" at position 129: sum 255
        {std::string(130, '~'), 0, false},   // last "~" at position 130: sum 256
        {std::string(253, '\0'), 0, true},   // 255 characters with the frame, last sum 255
        {std::string(253, '\0'), 1, false},  // last sum 256
        {std::string(254, '\0'), 0, false},  // 256 characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(scrambleCommand(c.command, c.key).has_value(), c.sendable)
            << c.command.size() << " chars, key " << int(c.key);
}

TEST(ScrambleCommand, UnscrambleGivesBackCommandAndKeyForEveryKey) {
    const std::vector<std::string> commands = {
        "", "VER", "OWIRA=12N=3", "OWIWA=255N=3D=5E=8F=170G=9", "W_A_ADL=12.5", "POWER_OFF!"};
    for (std::uint8_t key = 0; key < LinkOffsetTable.size(); ++key) {
        for (const auto& command : commands) {
            const auto bytes = scrambleCommand(command, key);
            ASSERT_TRUE(bytes);
            const auto received = unscrambleCommand(*bytes);
            ASSERT_TRUE(received) << command << " key " << int(key);
            EXPECT_EQ(received->command, command);
            EXPECT_EQ(received->key, key);
        }
    }
}

// Rejected: no bytes, an opening byte alone, a cut-off frame, an extra byte after the end, a first
// byte whose key differs from the one the rest was scrambled with, and an opening byte below '}'.
TEST(UnscrambleCommand, RejectsWhatIsNotOneWholeFrame) {
    const Bytes good = *scrambleCommand("VER", 1);
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes trailing = good;
    trailing.push_back(0x41);
    Bytes badKey = good;
    badKey[0] = '}' + 9;
    const std::vector<Bytes> cases = {{}, {'}'}, truncated, trailing, badKey, {'|', 2}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_FALSE(unscrambleCommand(cases[i]).has_value()) << "case " << i;
}

// The same table offset scrambles the reply and drives the decoder, which must give back exactly
// the plain frame that checkFrame then reads as a payload.
TEST(ScrambleReply, DecoderRecoversFrameAndPayloadForEveryKey) {
    const std::vector<std::string> payloads = {"", "OK", "Err", "PX27V1.04", "0 12 255 7", "4.335"};
    for (const std::uint8_t key : LinkKeyTable) {
        for (const auto& payload : payloads) {
            ReplyDecoder decoder(LinkOffsetTable[key]);
            ASSERT_TRUE(decoder.feed(scrambleReply(payload, LinkOffsetTable[key])));
            EXPECT_EQ(decoder.text(), replyFrame(payload)) << "key " << int(key);
            const FrameCheck check = checkFrame(decoder.text());
            EXPECT_EQ(check.verdict, FrameCheck::Payload);
            EXPECT_EQ(check.payload, payload);
        }
    }
}

// Each byte loses the offset and its 0-based position, modulo 256: 0x03 - 7 wraps to 0xFC, and the
// second "{" loses one more than the first.
TEST(ScrambleReplyText, WrapsModulo256LikeTheDevice) {
    EXPECT_EQ(scrambleReplyText("\x03", 7), (Bytes{0xFC}));
    EXPECT_EQ(scrambleReplyText("{{", 9), (Bytes{123 - 9, 123 - 9 - 1}));
}

}  // namespace
}  // namespace vantor::link
