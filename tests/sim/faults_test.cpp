/*
 * Tests each fault the simulated adapter can put into its replies, at the byte level. send
 * scrambles a command with key kKey, and Debugger::receive returns timed Chunks of scrambled reply
 * bytes. Replies are unscrambled with the offset the link table gives for the same key, then
 * compared with replyFrame and replyChecksum. Most tests set a fault's rate to 1.0 so it fires
 * every time. The seed test instead checks that fractional rates fire at random but repeat with
 * the same seed.
 */
#include <gtest/gtest.h>

#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;

constexpr std::uint8_t kKey = 6;
const std::uint8_t kOffset = link::LinkOffsetTable[kKey];

class FaultTest : public ::testing::Test {
  protected:
    // nowMs is when the command arrives; chunk times count from it.
    std::vector<Chunk> send(const std::string& command, double nowMs = 100) {
        return d.receive(commandBytes(command, kKey), nowMs);
    }
    Debugger d;
};

TEST_F(FaultTest, NoReplyCarriesOutTheCommandButSendsNothing) {
    d.faults().setRate(Fault::NoReply, 1.0);
    // POWER_OFF! leaves the board Running, so the activation sent next has a visible effect.
    d.execute("POWER_OFF!");
    EXPECT_TRUE(send("OWIWA=255N=3D=2E=2F=3G=7").empty());
    EXPECT_EQ(d.board().mode(), BoardMode::Configuration);
    // The log keeps the command as carried out, with reply OK, but marked unanswered because
    // nothing left the adapter.
    ASSERT_EQ(d.log().size(), 1u);
    EXPECT_FALSE(d.log()[0].answered);
    EXPECT_EQ(d.log()[0].reply, "OK");
}

TEST_F(FaultTest, LateReplyStartsLateByTheSetDelay) {
    d.faults().setRate(Fault::Late, 1.0);
    d.faults().lateMs = 750;
    const auto chunks = send("VER", 100);
    ASSERT_EQ(chunks.size(), 1u);
    // 100 ms arrival plus the 750 ms delay gives 850.
    EXPECT_DOUBLE_EQ(chunks[0].atMs, 850);
    EXPECT_EQ(chunks[0].bytes, link::scrambleReply("PX27V1.04", kOffset));
}

TEST_F(FaultTest, CorruptedChecksumKeepsTheFrameShapeButFailsTheCheck) {
    d.faults().setRate(Fault::BadChecksum, 1.0);
    // The empty command is included because its "?" reply is framed too.
    for (const std::string command : {"VER", "AVS_MA0", "A_DSH", ""}) {
        const std::string text = unscrambleReply(concat(send(command)), kOffset);
        const std::string good = link::replyFrame(d.execute(command));
        ASSERT_EQ(text.size(), good.size()) << command;
        EXPECT_EQ(text.front(), '{');
        EXPECT_EQ(text.back(), '}');
        // All but the last three characters (two checksum digits and '}') match the clean frame;
        // only the digits differ.
        EXPECT_EQ(text.substr(0, text.size() - 3), good.substr(0, good.size() - 3));
        EXPECT_NE(text.substr(text.size() - 3, 2), link::replyChecksum(text)) << command;
    }
}

TEST_F(FaultTest, StrayBytesGoAheadOfTheFrameInTheSameStream) {
    struct Case {
        std::string stray;
        bool checksumStillValid;
    };
    const std::vector<Case> cases = {{"##", true}, {"#", false}, {"\x05\x05", true}, {"ab", false}};
    for (const Case& c : cases) {
        d.faults().setRate(Fault::StrayBytes, 1.0);
        d.faults().strayText = c.stray;
        const std::string text = unscrambleReply(concat(send("VER")), kOffset);
        EXPECT_EQ(text, c.stray + link::replyFrame("PX27V1.04"));
        // The receiver's checksum covers everything before the digits, stray bytes included.
        EXPECT_EQ(text.substr(text.size() - 3, 2) == link::replyChecksum(text),
                  c.checksumStillValid)
            << c.stray;
    }
}

TEST_F(FaultTest, SplitReplyLeavesInChunksWithGaps) {
    d.faults().setRate(Fault::Split, 1.0);
    d.faults().splitGapMs = 30;
    struct Case {
        std::vector<int> at;
        std::vector<std::size_t> sizes;
    };
    // "{PX27V1.04" + 2 checksum digits + "}" is 13 bytes.
    const std::vector<Case> cases = {
        {{3}, {3, 10}},
        {{1, 5, 12}, {1, 4, 7, 1}},
        {{0, 13, 40}, {13}},  // cuts outside the reply change nothing
        {{7, 7}, {7, 6}},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh Debugger with copied fault settings, so no earlier reply is
        // queued and the first chunk leaves at 100 ms.
        Debugger fresh;
        fresh.faults() = d.faults();
        fresh.faults().splitAt = c.at;
        const auto chunks = fresh.receive(commandBytes("VER", kKey), 100);
        ASSERT_EQ(chunks.size(), c.sizes.size());
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].bytes.size(), c.sizes[i]);
            // Chunk i leaves splitGapMs after chunk i-1: at 100, 130, 160 and so on.
            EXPECT_DOUBLE_EQ(chunks[i].atMs, 100.0 + 30.0 * double(i));
        }
        EXPECT_EQ(concat(chunks), link::scrambleReply("PX27V1.04", kOffset));
    }
}

TEST_F(FaultTest, SilentBoardGivesErrToOneWireOnly) {
    d.faults().setRate(Fault::BoardSilent, 1.0);
    d.execute("POWER_OFF!");
    struct Case {
        std::string command, payload;
    };
    // One-wire commands get Err, the activation included, while VER and A_DSL still get their
    // normal answers.
    for (const Case& c : std::vector<Case>{{"OWIWA=255N=3D=2E=2F=3G=7", "Err"},
                                           {"OWIRA=0N=3", "Err"},
                                           {"VER", "PX27V1.04"},
                                           {"A_DSL", "4"}})
        EXPECT_EQ(payloadOf(unscrambleReply(concat(send(c.command)), kOffset)), c.payload)
            << c.command;
    // The mode staying Running shows that the activation was not carried out.
    EXPECT_EQ(d.board().mode(), BoardMode::Running);
}

TEST_F(FaultTest, UnplugDropsTheAdapterUntilReplugged) {
    d.faults().setRate(Fault::Unplug, 1.0);
    std::vector<std::string> notes;
    d.setNotifier([&](const std::string& t) { notes.push_back(t); });
    EXPECT_TRUE(send("VER").empty());
    EXPECT_FALSE(d.plugged());
    EXPECT_EQ(d.loopCurrentMa(), 0.0);
    EXPECT_EQ(notes.size(), 1u);
    // Clearing the rates does not bring the adapter back; only replug does.
    d.faults().clearRates();
    EXPECT_TRUE(send("VER").empty()) << "nothing answers while unplugged";
    d.replug();
    EXPECT_EQ(payloadOf(unscrambleReply(concat(send("VER")), kOffset)), "PX27V1.04");
}

TEST_F(FaultTest, RatesBetweenZeroAndOneFireSometimesAndRepeatWithTheSeed) {
    // Each of 200 sends, one ms apart, adds '1' when NoReply swallowed it.
    auto pattern = [](unsigned seed) {
        Debugger dev(SensorKind::Pressure, seed);
        dev.faults().setRate(Fault::NoReply, 0.3);
        std::string fired;
        for (int i = 0; i < 200; ++i)
            fired += dev.receive(commandBytes("VER", kKey), i).empty() ? '1' : '0';
        return fired;
    };
    const std::string a = pattern(7);
    const auto count = std::count(a.begin(), a.end(), '1');
    // At rate 0.3, about 60 of 200 are expected and the bounds allow for chance. The same seed
    // must repeat the pattern exactly, and another seed must change it.
    EXPECT_GT(count, 30);
    EXPECT_LT(count, 90);
    EXPECT_EQ(pattern(7), a);
    EXPECT_NE(pattern(8), a);
}

TEST_F(FaultTest, WireTimingPacesTheReplyAfterTheTurnaround) {
    d.wire().paced = true;
    d.wire().turnaroundMs = 4;
    const auto chunks = send("VER", 100);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_DOUBLE_EQ(chunks[0].atMs, 104);
    // Each byte takes 10 bit times at 38400 baud, about 0.2604 ms. The 13-byte reply starts at 100
    // + 4 and ends about 3.39 ms later.
    EXPECT_DOUBLE_EQ(chunks[0].byteMs, 10.0 * 1000.0 / 38400.0);
    EXPECT_NEAR(chunks[0].endMs(), 104 + 13 * 0.2604, 0.001);
    // A second command right away is answered in order, after the first reply has left.
    const auto next = send("VER", 100);
    EXPECT_DOUBLE_EQ(next[0].atMs, chunks[0].endMs() + d.faults().queuedGapMs);
}

TEST(FaultNames, RoundTripAndSummary) {
    for (Fault f : kAllFaults) EXPECT_EQ(faultFromName(faultName(f)), f);
    EXPECT_FALSE(faultFromName("bogus").has_value());
    FaultSettings s;
    EXPECT_EQ(s.describe(), "none");
    s.setRate(Fault::Late, 0.05);
    // setRate keeps rates within 0..1. describe lists the set faults by name and rate,
    // comma-separated, or "none".
    s.setRate(Fault::Split, 2.0);  // kept to 0..1
    EXPECT_EQ(s.describe(), "late=0.05,split=1");
}

}  // namespace
}  // namespace vantor::sim
