#include <gtest/gtest.h>

#include "sim/frame_receiver.h"
#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;

class EveryKey : public ::testing::TestWithParam<int> {};

TEST_P(EveryKey, ReplyIsScrambledWithTheOffsetOfTheKey) {
    const auto key = static_cast<std::uint8_t>(GetParam());
    struct Case {
        std::string command, payload;
    };
    const std::vector<Case> cases = {
        {"VER", "PX27V1.04"}, {"AVS_MA0", "OK"}, {"", "?"}, {"NOT_A_COMMAND", "?"}};
    for (const Case& c : cases) {
        Debugger d;
        const auto chunks = d.receive(commandBytes(c.command, key), 0);
        EXPECT_EQ(concat(chunks), link::scrambleReply(c.payload, link::LinkOffsetTable[key]))
            << "key " << int(key) << " command " << c.command;
        EXPECT_EQ(ask(d, c.command, key), c.payload);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, EveryKey, ::testing::Range(0, 9));

TEST(Protocol, FirstReplyByteLetsTheReceiverFindTheOffset) {
    // The program finds the offset c from the first byte: byte + c = '{'.
    for (int key = 0; key < 9; ++key) {
        Debugger d;
        const auto bytes =
            concat(d.receive(commandBytes("VER", static_cast<std::uint8_t>(key)), 0));
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0] + link::LinkOffsetTable[static_cast<std::size_t>(key)], '{');
    }
}

TEST(Protocol, FrameArrivingInPiecesIsAnsweredOnceWhenComplete) {
    Debugger d;
    const link::Bytes frame = commandBytes("OWIRA=0N=3", 6);
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
        const link::Bytes head(frame.begin(), frame.begin() + static_cast<long>(cut));
        const link::Bytes tail(frame.begin() + static_cast<long>(cut), frame.end());
        EXPECT_TRUE(d.receive(head, 0).empty()) << "cut " << cut;
        EXPECT_FALSE(d.receive(tail, 1).empty()) << "cut " << cut;
    }
    EXPECT_EQ(d.log().size(), frame.size() - 1);
}

TEST(Protocol, GarbageBeforeAFrameIsDroppedAndTheFrameAnswered) {
    // None of these can close as a frame of its own, even with the frame's bytes after it.
    // (A frame start '}' + k - 1 right before a key-k frame would: it reads as the command
    // "}" + text with key k - 1, which the protocol cannot tell apart.)
    const std::vector<link::Bytes> garbage = {
        {0x00},
        {0xFF, 0xFE, 0x10},
        {'}', '}', '}'},
        {'}' + 3, 0x03, 0x06},                // a key-3 start whose next byte is not text
        {'}' + 2, 'X' + 1 + 2, 'Y' + 2 + 2},  // a plausible beginning that never closes
    };
    for (std::size_t g = 0; g < garbage.size(); ++g) {
        Debugger d;
        link::Bytes bytes = garbage[g];
        const link::Bytes frame = commandBytes("VER", 0);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        const std::string text =
            unscrambleReply(concat(d.receive(bytes, 0)), link::LinkOffsetTable[0]);
        EXPECT_EQ(payloadOf(text), "PX27V1.04") << "garbage " << g;
        ASSERT_EQ(d.log().size(), 1u) << "garbage " << g;
        EXPECT_EQ(d.log()[0].command, "VER");
    }
}

TEST(Protocol, PartialFrameIsForgottenAfterASilence) {
    Debugger d;
    const link::Bytes frame = commandBytes("VER", 3);
    // Half a frame, then silence, then a whole new frame.
    d.receive(link::Bytes(frame.begin(), frame.begin() + 2), 0);
    const auto chunks = d.receive(commandBytes("AVS_MA0", 3), 500);
    EXPECT_EQ(payloadOf(unscrambleReply(concat(chunks), link::LinkOffsetTable[3])), "OK");
    ASSERT_EQ(d.log().size(), 1u);
    EXPECT_EQ(d.log()[0].command, "AVS_MA0");
}

TEST(Protocol, TwoFramesInOneReadAreAnsweredInOrder) {
    Debugger d;
    link::Bytes bytes = commandBytes("VER", 1);
    const link::Bytes second = commandBytes("AVS_MA0", 8);
    bytes.insert(bytes.end(), second.begin(), second.end());
    const auto chunks = d.receive(bytes, 0);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].bytes, link::scrambleReply("PX27V1.04", link::LinkOffsetTable[1]));
    EXPECT_EQ(chunks[1].bytes, link::scrambleReply("OK", link::LinkOffsetTable[8]));
}

TEST(FrameReceiver, KeyOutsideTheTableIsNotAFrameStart) {
    FrameReceiver r;
    // '}' + 9 would be key 9, which the debugger does not have.
    link::Bytes bytes = {static_cast<std::uint8_t>('}' + 9), 1 + 1 + 9};
    EXPECT_TRUE(r.push(bytes, 0).empty());
    EXPECT_EQ(r.pending(), 0u);
}

}  // namespace
}  // namespace vantor::sim
