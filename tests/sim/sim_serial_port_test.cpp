/*
 * Tests SimSerialPort, a port whose peer is a simulated Debugger and whose time is a FakeClock, so
 * wire pacing, late and split replies, unplugging and closing can be checked without real time.
 * The fixture opens the port, sends VER with key 3 and gathers taken bytes in received, decoding
 * them from the start each time. The plain VER reply is 13 bytes.
 */
#include "sim/sim_serial_port.h"

#include <gtest/gtest.h>

#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;

constexpr std::uint8_t kPortKey = 3;

class SimPortTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(port.open()); }
    void sendVer() {
        port.write(commandBytes("VER", kPortKey));
        port.waitSent();
    }
    std::string decodedSoFar() {
        return unscrambleReply(received, link::LinkOffsetTable[kPortKey]);
    }
    void take() {
        const auto bytes = port.takeAll();
        received.insert(received.end(), bytes.begin(), bytes.end());
    }

    FakeClock clock;
    Debugger debugger;
    // Declared after clock and debugger, so it is built after them and destroyed before them.
    SimSerialPort port{debugger, clock, "sim-3"};
    link::Bytes received;
};

TEST_F(SimPortTest, WithoutWireTimingTheReplyIsThereAtOnce) {
    sendVer();
    EXPECT_EQ(clock.nowMs(), 0);
    // Without pacing the whole reply is waiting at once and the clock has not moved.
    EXPECT_EQ(port.bytesWaiting(), 13u);
    take();
    EXPECT_EQ(payloadOf(decodedSoFar()), "PX27V1.04");
    EXPECT_EQ(port.bytesWaiting(), 0u);
    EXPECT_EQ(port.written(), commandBytes("VER", kPortKey));
    EXPECT_EQ(port.name(), "sim-3");
}

TEST_F(SimPortTest, PacedBytesTakeTheirTimeBothWays) {
    debugger.wire().paced = true;
    debugger.wire().turnaroundMs = 2;
    sendVer();  // 5 bytes at 0.26 ms
    // After waitSent the clock reads 2 ms and no reply byte is in yet, since the reply only starts
    // at 3.30 ms.
    EXPECT_EQ(clock.nowMs(), 2);
    EXPECT_EQ(port.bytesWaiting(), 0u);
    // The reply starts at 1.30 + 2 ms; 13 bytes end at 6.69 ms.
    struct Step {
        int advanceTo;
        std::size_t waiting;
    };
    // At 4 ms the reply has run 0.70 ms, which completes 2 bytes of 0.26 ms; 1.70 ms at 5 gives 6,
    // 2.70 ms at 6 gives 10, and by 7 all 13 are in.
    for (const Step& s : std::vector<Step>{{3, 0}, {4, 2}, {5, 6}, {6, 10}, {7, 13}}) {
        // advance takes a step, not a time, hence the difference.
        clock.advance(s.advanceTo - clock.nowMs());
        EXPECT_EQ(port.bytesWaiting(), s.waiting) << "at " << s.advanceTo << " ms";
    }
}

TEST_F(SimPortTest, WaitForInputMovesTheFakeClockToTheFirstByte) {
    debugger.faults().setRate(Fault::Late, 1.0);
    debugger.faults().lateMs = 600;
    sendVer();
    EXPECT_FALSE(port.waitForInput(500));
    EXPECT_EQ(clock.nowMs(), 500);
    // The second wait stops at 600 ms, when the late first byte arrives, not at the 1000 ms its
    // limit would allow.
    EXPECT_TRUE(port.waitForInput(500));
    EXPECT_EQ(clock.nowMs(), 600);
    take();
    EXPECT_EQ(payloadOf(decodedSoFar()), "PX27V1.04");
    // Nothing more on the way: the whole wait passes.
    EXPECT_FALSE(port.waitForInput(40));
    EXPECT_EQ(clock.nowMs(), 640);
}

TEST_F(SimPortTest, SplitReplyComesInTwoReadsAtTheGap) {
    debugger.faults().setRate(Fault::Split, 1.0);
    debugger.faults().splitAt = {4};
    debugger.faults().splitGapMs = 25;
    sendVer();
    ASSERT_TRUE(port.waitForInput(100));
    EXPECT_EQ(port.takeAll().size(), 4u);
    EXPECT_TRUE(port.waitForInput(100));
    EXPECT_EQ(clock.nowMs(), 25);
    // The 4 bytes before the split and these 9 make up the usual 13.
    EXPECT_EQ(port.takeAll().size(), 9u);
}

TEST_F(SimPortTest, UnpluggedAdapterClosesThePortAndCannotBeOpened) {
    debugger.unplug();
    EXPECT_FALSE(port.isOpen());
    sendVer();
    EXPECT_EQ(port.bytesWaiting(), 0u);
    EXPECT_TRUE(port.takeAll().empty());
    EXPECT_FALSE(port.open());
    debugger.replug();
    // Replugging makes opening possible again but leaves the port closed until open() is called.
    EXPECT_FALSE(port.isOpen()) << "a port does not reopen by itself";
    ASSERT_TRUE(port.open());
    sendVer();
    EXPECT_EQ(port.bytesWaiting(), 13u);
}

TEST_F(SimPortTest, UnplugFaultLosesTheBytesInFlight) {
    debugger.faults().setRate(Fault::Unplug, 1.0);
    sendVer();
    EXPECT_FALSE(port.isOpen());
    // The unplug fault on the send closes the port and drops the bytes still on the way.
    EXPECT_EQ(port.bytesInFlight(), 0u);
}

TEST_F(SimPortTest, ClosedPortReceivesNothingAndReopeningStartsClean) {
    debugger.faults().setRate(Fault::Late, 1.0);
    debugger.faults().lateMs = 100;
    sendVer();
    port.close();
    EXPECT_FALSE(port.isOpen());
    port.write(commandBytes("VER", kPortKey));
    // Only the first VER, sent while the port was open, reached the debugger's log.
    EXPECT_EQ(debugger.log().size(), 1u) << "a closed port sends nothing";
    ASSERT_TRUE(port.open());
    clock.advance(200);
    // Reopening starts clean: 200 ms later the reply due after 100 ms still does not show up.
    EXPECT_EQ(port.bytesWaiting(), 0u) << "the late reply went to the closed port";
}

TEST_F(SimPortTest, PortsTakeTurnsOnOneDebugger) {
    // A second port on the same debugger gets the reply to its own command, and the first port
    // gets nothing.
    SimSerialPort other(debugger, clock, "sim-4");
    ASSERT_TRUE(other.open());
    other.write(commandBytes("VER", kPortKey));
    EXPECT_EQ(other.bytesWaiting(), 13u);
    EXPECT_EQ(port.bytesWaiting(), 0u);
}

}  // namespace
}  // namespace vantor::sim
