/*
 * Tests ReplyDecoder, which unscrambles a debugger's reply as chunks arrive, and checkFrame, which
 * judges the decoded frame text. Replies are built with scrambleReply using the offset
 * LinkOffsetTable gives for a key. Decoding must come out the same however the bytes are cut into
 * chunks. The reply's first byte may switch the decoder to another offset. feed returns false once
 * the decoding arithmetic passes 255. checkFrame tests the checksum before the opening brace and
 * returns a payload only for the Payload verdict.
 */
#include "link/reply_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frame.h"
#include "link/tables.h"

namespace vantor::link {
namespace {

// Copies the half-open range [from, to) of bytes.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// Includes an empty payload and one that is a lone closing brace.
const std::vector<std::string> kPayloads = {"", "OK", "Err", "PX27V1.04", "0 12 255 7", "}"};

TEST(ReplyDecoder, TwoChunksDecodeAsOneAtEverySplitAndKey) {
    for (const std::uint8_t key : LinkKeyTable) {
        const std::uint8_t offset = LinkOffsetTable[key];
        for (const auto& payload : kPayloads) {
            const Bytes bytes = scrambleReply(payload, offset);
            // Cuts run from 1 to size-1, so neither chunk is empty.
            for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
                ReplyDecoder decoder(offset);
                ASSERT_TRUE(decoder.feed(slice(bytes, 0, cut)));
                ASSERT_TRUE(decoder.feed(slice(bytes, cut, bytes.size())));
                EXPECT_EQ(decoder.text(), replyFrame(payload))
                    << "payload \"" << payload << "\" key " << int(key) << " cut " << cut;
            }
        }
    }
}

TEST(ReplyDecoder, ThreeChunksDecodeAsOneAtEveryPairOfSplits) {
    for (const std::uint8_t key : LinkKeyTable) {
        const std::uint8_t offset = LinkOffsetTable[key];
        for (const auto& payload : kPayloads) {
            const Bytes bytes = scrambleReply(payload, offset);
            for (std::size_t a = 1; a < bytes.size(); ++a) {
                // With b > a, all three chunks are non-empty; a frame of n bytes gives
                // (n-1)(n-2)/2 cut pairs.
                for (std::size_t b = a + 1; b < bytes.size(); ++b) {
                    ReplyDecoder decoder(offset);
                    ASSERT_TRUE(decoder.feed(slice(bytes, 0, a)));
                    ASSERT_TRUE(decoder.feed(slice(bytes, a, b)));
                    ASSERT_TRUE(decoder.feed(slice(bytes, b, bytes.size())));
                    EXPECT_EQ(decoder.text(), replyFrame(payload))
                        << "payload \"" << payload << "\" key " << int(key) << " cuts " << a << ","
                        << b;
                }
            }
        }
    }
}

TEST(ReplyDecoder, FirstByteOfTheReplyChoosesTheOffset) {
    // A debugger that used another offset than the key asked for is still understood.
    for (std::uint8_t used = 0; used <= 9; ++used) {
        // The decoder expects the offset for key 3, but the replies use offsets 0 to 9, and each
        // must still decode to "{OK7F}".
        ReplyDecoder decoder(LinkOffsetTable[3]);
        ASSERT_TRUE(decoder.feed(scrambleReply("OK", used)));
        EXPECT_EQ(decoder.text(), "{OK7F}") << "offset " << int(used);
    }
}

TEST(ReplyDecoder, FirstByteMatchingNoOffsetKeepsTheExpectedOne) {
    ReplyDecoder decoder(7);
    ASSERT_TRUE(decoder.feed({0, 1, 2}));
    // Each byte decodes as the byte plus a running offset that rises by one per byte: 0+7=7,
    // 1+8=9, 2+9=11.
    EXPECT_EQ(decoder.text(), std::string("\x07\x09\x0B"));
    EXPECT_FALSE(decoder.complete());
}

TEST(ReplyDecoder, EmptyChunkChangesNothing) {
    ReplyDecoder decoder(4);
    ASSERT_TRUE(decoder.feed({}));
    EXPECT_EQ(decoder.text(), "");
    const Bytes bytes = scrambleReply("OK", 2);
    ASSERT_TRUE(decoder.feed(bytes));
    EXPECT_EQ(decoder.text(), "{OK7F}");
}

// The first two bytes decode to "{a", which is not complete; the third brings the closing brace.
TEST(ReplyDecoder, CompleteAsSoonAsTheTextEndsInClosingBrace) {
    // "{a}" already ends in "}" although the whole frame "{a}XX}" is longer.
    const Bytes bytes = scrambleReply("a}", 7);
    ReplyDecoder decoder(7);
    ASSERT_TRUE(decoder.feed(slice(bytes, 0, 2)));
    EXPECT_FALSE(decoder.complete());
    ASSERT_TRUE(decoder.feed(slice(bytes, 2, 3)));
    EXPECT_TRUE(decoder.complete());
    EXPECT_EQ(decoder.text(), "{a}");
}

// Cases: 250 at offset 9 gives 259 and fails, while 250 at offset 5 gives exactly 255 and passes.
// 248 bytes from offset 7 bring the running offset to 255, and 249 bring it to 256. Split as
// 200+49, the count carries across the two feeds.
TEST(ReplyDecoder, DeviceArithmeticOverflowEndsTheAttempt) {
    struct Case {
        const char* what;
        std::uint8_t offset;
        std::vector<Bytes> chunks;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"code above 255", 9, {{250}}, false},
        {"code exactly 255", 5, {{250}}, true},
        {"longest text for offset 7", 7, {Bytes(248, 0)}, true},
        {"offset passes 255", 7, {Bytes(249, 0)}, false},
        {"offset passes 255 in a later chunk", 7, {Bytes(200, 0), Bytes(49, 0)}, false},
    };
    for (const auto& c : cases) {
        ReplyDecoder decoder(c.offset);
        bool ok = true;
        // Once a chunk fails, the && stops any later chunk from being fed.
        for (const auto& chunk : c.chunks) ok = ok && decoder.feed(chunk);
        EXPECT_EQ(ok, c.ok) << c.what;
    }
}

// Because the checksum is judged first, "a{OK7F}" is a checksum mismatch and not malformed.
// Lower-case hex ("{7b}") does not match either.
TEST(CheckFrame, JudgesChecksumThenOpeningBrace) {
    struct Case {
        std::string text;
        FrameCheck::Verdict verdict;
        const char* payload;
    };
    const std::vector<Case> cases = {
        {"{7B}", FrameCheck::Payload, ""},
        {"{OK7F}", FrameCheck::Payload, "OK"},
        {"{0 12 255 76D}", FrameCheck::Payload, "0 12 255 7"},
        {"{OK7E}", FrameCheck::ChecksumMismatch, ""},
        {"{OL7F}", FrameCheck::ChecksumMismatch, ""},
        {"{7b}", FrameCheck::ChecksumMismatch, ""},
        {"a{OK7F}", FrameCheck::ChecksumMismatch, ""},
        {"xx{OK7F}", FrameCheck::Malformed, ""},  // stray bytes that cancel out in the sum
        {"33}", FrameCheck::Malformed, ""},
        {"{a}", FrameCheck::ChecksumMismatch, ""},
        {"}", FrameCheck::Fault, ""},
        {"{}", FrameCheck::Fault, ""},
    };
    // Every verdict other than Payload is expected to come with an empty payload.
    for (const auto& c : cases) {
        const FrameCheck check = checkFrame(c.text);
        EXPECT_EQ(check.verdict, c.verdict) << c.text;
        EXPECT_EQ(check.payload, c.payload) << c.text;
    }
}

}  // namespace
}  // namespace vantor::link
