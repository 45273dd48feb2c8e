/*
 * Tests RegisterAccess against a scripted port whose responder records each wire command, answers
 * commands starting with "OWIW" with writeReply and answers all others with readReply. A typed
 * write puts its big-endian bytes into the RegisterImage and sends them as one command: address A,
 * N as the byte count minus one, then data fields D, E, F and G. Reads store four bytes into the
 * image only when the reply parses. Further cases cover out-of-range writes that send nothing,
 * board commands staged as a four-byte group at 255, word and float decoding from the image, and
 * the write observer.
 */
#include "registers/register_access.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "scripted_port.h"

namespace vantor::registers {
namespace {

using link::testing::payloadDebugger;
using link::testing::ScriptedPort;
using Bytes4 = std::array<std::uint8_t, 4>;

// A board behind the scripted port: answers reads from `reply`, acknowledges writes with
// `writeReply`, and records every wire command. nullopt answers stay silent.
class RegisterAccessTest : public ::testing::Test {
  protected:
    // The command is recorded before the reply is chosen, so refused and silent exchanges are
    // still listed. A nullopt reply leaves the port silent.
    RegisterAccessTest() {
        port.setResponder(payloadDebugger([this](const std::string& command) {
            commands.push_back(command);
            return command.rfind("OWIW", 0) == 0 ? writeReply : readReply;
        }));
    }
    // Reads four consecutive image bytes, so index + 3 must lie inside the image.
    Bytes4 imageAt(int index) const {
        return {image[index], image[index + 1], image[index + 2], image[index + 3]};
    }
    void setImage(int index, Bytes4 bytes) {
        for (int k = 0; k < 4; ++k) image[index + k] = bytes[static_cast<std::size_t>(k)];
    }

    // Members are initialised in declaration order. The clock, random source and port must come
    // before the link, and the link and image before access; moving them would hand access unbuilt
    // objects.
    FakeClock clock;
    StdRandomSource random{7};
    ScriptedPort port{clock};
    link::Link link{clock, random, &port};
    RegisterImage image;
    RegisterAccess access{link, image};

    // By default every write is acknowledged "OK" and every read returns four zero bytes.
    std::vector<std::string> commands;
    std::optional<std::string> writeReply = "OK";
    std::optional<std::string> readReply = "0 0 0 0";
};

// Only four decimal fields of 0 to 255, joined by single spaces, parse; leading zeros are allowed
// ("007" gives 7). Extra, leading or trailing spaces, commas, signs, fractions, suffixes, values
// above 255, too few or too many fields, and text replies all give nullopt.
TEST(ParseReadReply, ExactlyFourDecimalBytesSeparatedBySingleSpaces) {
    struct Case {
        const char* reply;
        std::optional<Bytes4> bytes;
    };
    const std::vector<Case> cases = {
        {"0 12 255 7", Bytes4{0, 12, 255, 7}},
        {"1 2 3 4", Bytes4{1, 2, 3, 4}},
        {"007 0 0 0", Bytes4{7, 0, 0, 0}},
        {"Err", std::nullopt},
        {"", std::nullopt},
        {"1 2 3", std::nullopt},
        {"1 2 3 4 5", std::nullopt},
        {"1 2 3 256", std::nullopt},
        {"1 2 3 1000", std::nullopt},
        {"1  2 3 4", std::nullopt},
        {" 1 2 3 4", std::nullopt},
        {"1 2 3 4 ", std::nullopt},
        {"1,2,3,4", std::nullopt},
        {"1 -2 3 4", std::nullopt},
        {"1 2.5 3 4", std::nullopt},
        {"1 2 3 4x", std::nullopt},
        {"OK", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseReadReply(c.reply), c.bytes) << c.reply;
}

// Each typed write must store its bytes big-endian from the index and send exactly one command.
// For example, 70000 is 0x11170, and writeWord keeps only the low 16 bits, 0x1170: bytes 17 and
// 112 with N=1. For pi, 0x40490FDB goes out as 0x40490FDC, because the value is rounded to
// 3.141593 first.
TEST_F(RegisterAccessTest, TypedWritesStoreBigEndianAndSendTheBytes) {
    struct Case {
        const char* what;
        std::function<link::Reply(RegisterAccess&)> write;
        int index;
        std::vector<std::uint8_t> stored;
        const char* wire;
    };
    const std::vector<Case> cases = {
        {"writeByte(5, 9)",
         [](RegisterAccess& a) { return a.writeByte(5, 9); },
         9,
         {5},
         "OWIWA=9N=0D=5"},
        {"writeByte(255, 0x8F)",
         [](RegisterAccess& a) { return a.writeByte(255, 0x8F); },
         0x8F,
         {255},
         "OWIWA=143N=0D=255"},
        {"writeWord(-1, 0x11)",
         [](RegisterAccess& a) { return a.writeWord(-1, 0x11); },
         17,
         {0xFF, 0xFF},
         "OWIWA=17N=1D=255E=255"},
        {"writeWord(70000)",
         [](RegisterAccess& a) { return a.writeWord(70000, 0x6D); },
         0x6D,
         {0x11, 0x70},
         "OWIWA=109N=1D=17E=112"},
        {"writeWord(32768)",
         [](RegisterAccess& a) { return a.writeWord(32768, 0); },
         0,
         {0x80, 0x00},
         "OWIWA=0N=1D=128E=0"},
        {"writeLong(-1, 1)",
         [](RegisterAccess& a) { return a.writeLong(-1, 1); },
         1,
         {0xFF, 0xFF, 0xFF, 0xFF},
         "OWIWA=1N=3D=255E=255F=255G=255"},
        {"writeLong(0x01020304)",
         [](RegisterAccess& a) { return a.writeLong(0x01020304, 0x40); },
         0x40,
         {1, 2, 3, 4},
         "OWIWA=64N=3D=1E=2F=3G=4"},
        {"writeLong(INT32_MIN)",
         [](RegisterAccess& a) { return a.writeLong(INT32_MIN, 0x8C); },
         0x8C,
         {0x80, 0, 0, 0},
         "OWIWA=140N=3D=128E=0F=0G=0"},
        {"writeFloat(0.1)",
         [](RegisterAccess& a) { return a.writeFloat(0.1f, 0x20); },
         0x20,
         {0x3D, 0xCC, 0xCC, 0xCD},
         "OWIWA=32N=3D=61E=204F=204G=205"},
        {"writeFloat(1)",
         [](RegisterAccess& a) { return a.writeFloat(1.0f, 0x24); },
         0x24,
         {0x3F, 0x80, 0x00, 0x00},
         "OWIWA=36N=3D=63E=128F=0G=0"},
        {"writeFloat(pi) writes 3.141593",
         [](RegisterAccess& a) { return a.writeFloat(std::bit_cast<float>(0x40490FDBu), 0x28); },
         0x28,
         {0x40, 0x49, 0x0F, 0xDC},
         "OWIWA=40N=3D=64E=73F=15G=220"},
        {"writeFloat(-12.5)",
         [](RegisterAccess& a) { return a.writeFloat(-12.5f, 0x2C); },
         0x2C,
         {0xC1, 0x48, 0x00, 0x00},
         "OWIWA=44N=3D=193E=72F=0G=0"},
    };
    // Clearing commands each round lets the check require exactly one wire command per write.
    for (const auto& c : cases) {
        commands.clear();
        EXPECT_EQ(c.write(access).shown(), "OK") << c.what;
        for (std::size_t k = 0; k < c.stored.size(); ++k)
            EXPECT_EQ(image[c.index + static_cast<int>(k)], c.stored[k]) << c.what << " byte " << k;
        EXPECT_EQ(commands, std::vector<std::string>{c.wire}) << c.what;
    }
}

// A refused or silent write returns the board's reply; silence shows as "Err". The image still
// keeps the new bytes 0x12 0x34 at 0x10.
TEST_F(RegisterAccessTest, FailedWriteReturnsTheReplyAndKeepsTheImageChanged) {
    struct Case {
        std::optional<std::string> reply;
        const char* result;
    };
    const std::vector<Case> cases = {{"Err", "Err"}, {"NO", "NO"}, {std::nullopt, "Err"}};
    for (const auto& c : cases) {
        // The image is cleared every round, so bytes left from the previous case cannot make the
        // check pass.
        image.clear();
        writeReply = c.reply;
        EXPECT_EQ(access.writeWord(0x1234, 0x10).shown(), c.result);
        EXPECT_EQ(image[0x10], 0x12);
        EXPECT_EQ(image[0x11], 0x34);
    }
}

// Each listed write falls outside what its type allows: a byte at -1 or 256, a word at 300, a long
// at 256, a float at 1000, or an image write of 5 or 0 bytes or at 256. Each returns Unsendable,
// writes nothing to the port and stages nothing in the image.
TEST_F(RegisterAccessTest, WritesOutsideTheRegistersSendNothing) {
    struct Case {
        const char* what;
        std::function<link::Reply(RegisterAccess&)> write;
    };
    const std::vector<Case> cases = {
        {"char at -1", [](RegisterAccess& a) { return a.writeByte(1, -1); }},
        {"char at 256", [](RegisterAccess& a) { return a.writeByte(1, 256); }},
        {"int at 300", [](RegisterAccess& a) { return a.writeWord(1, 300); }},
        {"long at 256", [](RegisterAccess& a) { return a.writeLong(1, 256); }},
        {"float at 1000", [](RegisterAccess& a) { return a.writeFloat(1, 1000); }},
        {"image bytes, 5 of them", [](RegisterAccess& a) { return a.writeImageBytes(0x10, 5); }},
        {"image bytes, none", [](RegisterAccess& a) { return a.writeImageBytes(0x10, 0); }},
        {"image bytes at 256", [](RegisterAccess& a) { return a.writeImageBytes(256, 1); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.write(access).failure(), link::Failure::Unsendable) << c.what;
        EXPECT_TRUE(port.written.empty()) << c.what;
    }
    EXPECT_EQ(image.bytes(), RegisterImage{}.bytes());
}

// writeImageBytes sends the image bytes already there, unchanged. N is the count minus one: 4
// bytes give N=3, 3 give N=2, 1 gives N=0.
TEST_F(RegisterAccessTest, ImageBytesGoOutAsTheyAre) {
    setImage(255, {0x02, 0x02, 0x03, 0x07});
    EXPECT_TRUE(access.writeImageBytes(0xFF, 4).accepted());
    setImage(0x6D, {0x0A, 0x00, 0xB0, 0x01});
    EXPECT_TRUE(access.writeImageBytes(0x6D, 3).accepted());
    EXPECT_TRUE(access.writeImageBytes(0x6D, 1).accepted());
    EXPECT_EQ(commands, (std::vector<std::string>{"OWIWA=255N=3D=2E=2F=3G=7",
                                                  "OWIWA=109N=2D=10E=0F=176", "OWIWA=109N=0D=10"}));
}

// Each board command writes its group into image bytes 255 to 258 and sends it as one four-byte
// write at 255. For example, driveDac(20000) puts 0x4E20 in the first two bytes, then 0xAC, 0x12.
TEST_F(RegisterAccessTest, BoardCommandsStageTheirGroupAndWriteRegisterFF) {
    struct Case {
        const char* what;
        std::function<link::Reply(RegisterAccess&)> command;
        Bytes4 group;
        const char* wire;
    };
    const std::vector<Case> cases = {
        {"activate",
         &RegisterAccess::activate,
         {0x02, 0x02, 0x03, 0x07},
         "OWIWA=255N=3D=2E=2F=3G=7"},
        {"release", &RegisterAccess::release, {0x01, 0x02, 0x03, 0x05}, "OWIWA=255N=3D=1E=2F=3G=5"},
        {"direct DAC",
         &RegisterAccess::enableDirectOutput,
         {0x01, 0x02, 0x03, 0x06},
         "OWIWA=255N=3D=1E=2F=3G=6"},
        {"compute enable",
         &RegisterAccess::enableCompute,
         {0x05, 0x08, 0xAA, 0xAA},
         "OWIWA=255N=3D=5E=8F=170G=170"},
        {"save", &RegisterAccess::save, {0x05, 0x08, 0xAA, 0x09}, "OWIWA=255N=3D=5E=8F=170G=9"},
        {"DAC code 20000",
         [](RegisterAccess& a) { return a.driveDac(20000); },
         {0x4E, 0x20, 0xAC, 0x12},
         "OWIWA=255N=3D=78E=32F=172G=18"},
    };
    for (const auto& c : cases) {
        commands.clear();
        // The start time is taken right before the call, so only this exchange's time is measured.
        const std::int64_t start = clock.nowMs();
        EXPECT_TRUE(c.command(access).accepted()) << c.what;
        // The exchange itself takes the debugger's 2 ms to answer, and nothing more.
        EXPECT_EQ(clock.nowMs() - start, 2) << c.what;
        EXPECT_EQ(imageAt(255), c.group) << c.what;
        EXPECT_EQ(commands, std::vector<std::string>{c.wire}) << c.what;
    }
}

// sendCommand stages any group. dacOutputCommand(0x1234) gives 0x12 0x34 followed by the same 0xAC
// 0x12 tail as driveDac. An "Err" reply becomes DebuggerError, yet the manual-activate group stays
// in the image.
TEST_F(RegisterAccessTest, AnyCommandGroupIsStagedAndItsReplyGivenBack) {
    EXPECT_EQ(access.sendCommand(dacOutputCommand(0x1234)).shown(), "OK");
    EXPECT_EQ(imageAt(255), (Bytes4{0x12, 0x34, 0xAC, 0x12}));
    writeReply = "Err";
    EXPECT_EQ(access.sendCommand(kCmdManualActivate).failure(), link::Failure::DebuggerError);
    EXPECT_EQ(imageAt(255), (Bytes4{0x02, 0x02, 0x03, 0x04}));
    EXPECT_EQ(commands, (std::vector<std::string>{"OWIWA=255N=3D=18E=52F=172G=18",
                                                  "OWIWA=255N=3D=2E=2F=3G=4"}));
}

// Every reply, good or bad, sends OWIRA=12N=3. Only the well-formed reply replaces the 9s.
// Neighbours 0x0B and 0x10 stay 0, which shows exactly four bytes are written.
TEST_F(RegisterAccessTest, ReadStoresFourBytesOnlyForAWellFormedReply) {
    struct Case {
        std::optional<std::string> reply;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"0 12 255 7", true}, {"Err", false},       {std::nullopt, false},
        {"1 2 3", false},     {"1 2 3 256", false}, {"1 2 3 4 5", false},
    };
    for (const auto& c : cases) {
        setImage(0x0C, {9, 9, 9, 9});
        commands.clear();
        readReply = c.reply;
        EXPECT_EQ(access.readFour(0x0C), c.ok) << c.reply.value_or("(silent)");
        EXPECT_EQ(imageAt(0x0C), (c.ok ? Bytes4{0, 12, 255, 7} : Bytes4{9, 9, 9, 9}))
            << c.reply.value_or("(silent)");
        EXPECT_EQ(image[0x0B], 0);
        EXPECT_EQ(image[0x10], 0);
        EXPECT_EQ(commands, std::vector<std::string>{"OWIRA=12N=3"});
    }
}

// The address goes on the wire in decimal: 0xFF as 255 and 0x8C as 140.
TEST_F(RegisterAccessTest, ReadsReachTheCommandStage) {
    readReply = "1 2 3 4";
    EXPECT_TRUE(access.readFour(0xFF));
    EXPECT_EQ(imageAt(255), (Bytes4{1, 2, 3, 4}));
    EXPECT_TRUE(access.readFour(0x8C));
    EXPECT_EQ(commands, (std::vector<std::string>{"OWIRA=255N=3", "OWIRA=140N=3"}));
}

// readRaw returns the reply unchanged, with silence shown as "Err", and sets N to the count minus
// one: a count of 256 gives N=255. The image is never touched.
TEST_F(RegisterAccessTest, RawReadsGiveTheReplyAndLeaveTheImage) {
    struct Case {
        std::uint8_t address;
        int count;
        std::optional<std::string> reply;
        const char* wire;
        const char* result;
    };
    const std::vector<Case> cases = {
        {12, 4, "0 12 255 7", "OWIRA=12N=3", "0 12 255 7"},
        {0xFF, 1, "7", "OWIRA=255N=0", "7"},
        {0x8F, 2, std::nullopt, "OWIRA=143N=1", "Err"},
        {0x00, 256, "1", "OWIRA=0N=255", "1"},
    };
    for (const auto& c : cases) {
        commands.clear();
        readReply = c.reply;
        EXPECT_EQ(access.readRaw(c.address, c.count).shown(), c.result);
        EXPECT_EQ(commands, std::vector<std::string>{c.wire});
    }
    EXPECT_EQ(image.bytes(), RegisterImage{}.bytes());
}

// wordAt computes high * 256 + low, unsigned: 0x80 0x00 gives 32768, not a negative value, and
// 0x01 0x02 gives 258.
TEST_F(RegisterAccessTest, IntegerDecodingIsUnsignedBigEndian) {
    struct Case {
        std::uint8_t high, low;
        std::int32_t value;
    };
    const std::vector<Case> cases = {
        {0x80, 0x00, 32768}, {0xFF, 0xFF, 65535}, {0x00, 0x00, 0}, {0x01, 0x02, 258}};
    for (const auto& c : cases) {
        image[0x30] = c.high;
        image[0x31] = c.low;
        EXPECT_EQ(access.wordAt(0x30), c.value);
    }
}

// floatAt rounds to seven significant digits. Its bits are compared through bit_cast, so the
// equality is exact. 12345678 becomes 12345680 (0x4B3C614E becomes 0x4B3C6150), while 0.1, 1 and 0
// keep their bits.
TEST_F(RegisterAccessTest, FloatDecodingRoundsToSevenDigits) {
    struct Case {
        Bytes4 bytes;
        std::uint32_t bits;
    };
    const std::vector<Case> cases = {
        {{0x40, 0x49, 0x0F, 0xDB}, 0x40490FDC},  // pi -> 3.141593
        {{0x3D, 0xCC, 0xCC, 0xCD}, 0x3DCCCCCD},  // 0.1
        {{0x3F, 0x80, 0x00, 0x00}, 0x3F800000},  // 1
        {{0x4B, 0x3C, 0x61, 0x4E}, 0x4B3C6150},  // 12345678 -> 12345680
        {{0x00, 0x00, 0x00, 0x00}, 0x00000000},
    };
    for (const auto& c : cases) {
        setImage(0x6F, c.bytes);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(access.floatAt(0x6F)), c.bits) << std::hex << c.bits;
    }
}

// The reply "64 73 15 219" is bytes 0x40 0x49 0x0F 0xDB; after rounding it reads back as
// 0x40490FDC. Failed replies give nullopt and leave the 1 2 3 4 already at 0x69.
TEST_F(RegisterAccessTest, FloatReadsGiveTheRoundedValueOrNothing) {
    struct Case {
        std::optional<std::string> reply;
        std::optional<float> value;
    };
    const std::vector<Case> cases = {
        {"64 73 15 219", std::bit_cast<float>(0x40490FDCu)},
        {"75 60 97 78", 12345680.0f},
        {"193 72 0 0", -12.5f},
        {"0 0 0 0", 0.0f},
        {"Err", std::nullopt},
        {"1 2 3", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        setImage(0x69, {1, 2, 3, 4});
        readReply = c.reply;
        EXPECT_EQ(access.readFloat(0x69), c.value) << c.reply.value_or("(silent)");
        if (!c.value) {
            EXPECT_EQ(imageAt(0x69), (Bytes4{1, 2, 3, 4}));
        }
    }
}

}  // namespace
}  // namespace vantor::registers

namespace vantor::registers {
namespace {

// What the board is known to hold before each accepted write, as an observer is told it.
TEST_F(RegisterAccessTest, AnObserverHearsAcceptedWritesWithWhatTheBoardHeldBefore) {
    // The lambda checks that the image byte at the written address already equals the first new
    // byte, so the observer is called after the image is updated.
    std::vector<AcceptedWrite> heard;
    access.setWriteObserver([&](const AcceptedWrite& w, const RegisterImage& after) {
        heard.push_back(w);
        EXPECT_EQ(after[w.address], w.after.front());
    });
    using V = std::vector<std::uint8_t>;

    // Never read: nothing known before.
    ASSERT_TRUE(access.writeWord(0x1234, 0x10).accepted());
    // Read, then written: the read bytes are the old value.
    readReply = "1 2 3 4";
    // This read makes register 0x20 known, so the next write there reports 1 2 as its before
    // bytes.
    ASSERT_TRUE(access.readFour(0x20));
    ASSERT_TRUE(access.writeWord(0x0506, 0x20).accepted());
    // A confirmed write is known too.
    ASSERT_TRUE(access.writeWord(0x0708, 0x20).accepted());
    // A write the board refused is not heard, and leaves the register unknown.
    writeReply = "Err";
    // Six writes are made, counting save, but the refused one is not heard, so five reach the
    // observer. It also makes 0x20 unknown again, so heard[3] has empty before bytes.
    EXPECT_FALSE(access.writeWord(0x0909, 0x20).accepted());
    writeReply = "OK";
    ASSERT_TRUE(access.writeWord(0x0A0B, 0x20).accepted());
    // A command: heard at the command register, with no old value.
    ASSERT_TRUE(access.save().accepted());

    // heard[0] is the never-read word at 0x10 and heard[1] and heard[2] follow the read. heard[3]
    // comes after the refusal, and heard[4] is save at the command register with its four-byte
    // group and nothing known before.
    ASSERT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard[0].address, 0x10);
    EXPECT_EQ(heard[0].before, V{});
    EXPECT_EQ(heard[0].after, (V{0x12, 0x34}));
    EXPECT_EQ(heard[1].before, (V{1, 2}));
    EXPECT_EQ(heard[1].after, (V{5, 6}));
    EXPECT_EQ(heard[2].before, (V{5, 6}));
    EXPECT_EQ(heard[3].before, V{});
    EXPECT_EQ(heard[3].after, (V{0x0A, 0x0B}));
    EXPECT_EQ(heard[4].address, kCommandRegister);
    EXPECT_EQ(heard[4].before, V{});
    EXPECT_EQ(heard[4].after.size(), 4u);
}

}  // namespace
}  // namespace vantor::registers
