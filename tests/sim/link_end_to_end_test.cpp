/*
 * Runs the program's Link against the simulated bench over two wires chosen by the test parameter.
 * In process, it goes through SimSerialPort on a FakeClock. Over a pseudo-terminal, PtyHost serves
 * the bench and QtSerialPort reads it on the steady clock. The fixture hides the difference:
 * bench() reaches the Debugger directly or through host_, and clock() picks the matching clock.
 * events_ collects every LinkEvent, so tests check both the reply and whether a time-out, a
 * malformed frame or a port loss was signalled.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/clock.h"
#include "core/random_source.h"
#include "link/link.h"
#include "link/qt_serial_port.h"
#include "sim/pty_host.h"
#include "sim/sim_serial_port.h"

// The program's exchange against the simulated bench: in-process on a fake clock, and over a
// real pseudo-terminal with the real serial adapter. Each fault must end the way the link
// promises.
namespace vantor::sim {
namespace {

namespace fs = std::filesystem;

enum class Wire { InProcess, Pty };

std::string wireName(const ::testing::TestParamInfo<Wire>& info) {
    return info.param == Wire::InProcess ? "InProcess" : "Pty";
}

class LinkEndToEnd : public ::testing::TestWithParam<Wire> {
  protected:
    // Creates at most one QCoreApplication for the process. Static storage keeps argc and argv
    // valid for its whole lifetime, as Qt requires.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "sim_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    void SetUp() override {
        if (GetParam() == Wire::InProcess) {
            // In process, the link and SimSerialPort share fakeClock_, so waiting advances
            // simulated time instead of sleeping.
            port_ = std::make_unique<SimSerialPort>(local_, fakeClock_);
            link_ = std::make_unique<link::Link>(fakeClock_, random_, port_.get());
            listen(*link_);
            return;
        }
        // Over the pty, the port directory is unique per process and test, and anything left there
        // is cleared before the host starts.
        ports_ = fs::temp_directory_path() /
                 ("px27-e2e-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(ports_);
        std::string error;
        ASSERT_TRUE(host_.start({ports_.string(), 2}, error)) << error;
        port_ = std::make_unique<link::QtSerialPort>(QString::fromStdString(host_.linkPath()));
        link_ = std::make_unique<link::Link>(steadyClock_, random_, port_.get());
        listen(*link_);
    }

    void TearDown() override {
        // The link holds a raw pointer to port_, so the link is destroyed first, and the host
        // stops only after the port is closed. ports_ stays empty in process, so no directory is
        // removed.
        link_.reset();
        port_.reset();
        host_.stop();
        if (!ports_.empty()) fs::remove_all(ports_);
    }

    // Changes the bench, whichever way it is served.
    void bench(const std::function<void(Debugger&)>& f) {
        if (GetParam() == Wire::InProcess)
            f(local_);
        else
            host_.withDebugger(f);
    }
    std::size_t commandsSeen() {
        std::size_t n = 0;
        // The bench log has one entry per command received, so resends are counted too.
        bench([&](Debugger& d) { n = d.log().size(); });
        return n;
    }
    void fault(Fault f, double rate = 1.0) {
        bench([=](Debugger& d) { d.faults().setRate(f, rate); });
    }
    void sleep(int ms) { clock().sleepMs(ms); }
    Clock& clock() {
        return GetParam() == Wire::InProcess ? static_cast<Clock&>(fakeClock_) : steadyClock_;
    }
    std::string send(const std::string& command, int timeoutMs = 400) {
        return link_->send(command, timeoutMs).shown();
    }
    // A command in the dash form, composed as the program's callers once did.
    std::string sendDash(const std::string& dashForm, int timeoutMs) {
        // composeCommand turns the dash form into the keyed form. The "15 60" read after
        // "OWIW-79-1-F-3C" shows that address and data are hex: 0x79 is 121, and F and 3C are 15
        // and 60.
        return send(link::composeCommand(dashForm), timeoutMs);
    }
    void listen(link::Link& link) {
        link.setEventHandler([this](link::LinkEvent event) { events_.push_back(event); });
    }
    // Sends and gives how long the exchange waited, on a fake clock either way: the bench's
    // own in-process, and over the pty one that moves only while the exchange waits for input.
    std::pair<std::string, std::int64_t> sendTimed(const std::string& command, int timeoutMs) {
        if (GetParam() == Wire::InProcess) {
            const std::int64_t t0 = fakeClock_.nowMs();
            std::string reply = send(command, timeoutMs);
            return {reply, fakeClock_.nowMs() - t0};
        }
        // Over the pty, a separate Link on its own FakeClock shares port_, so the time waited
        // comes from that clock and not from wall time. Its events still go to events_.
        FakeClock waited;
        link::Link timed(waited, random_, port_.get());
        listen(timed);
        std::string reply = timed.send(command, timeoutMs).shown();
        return {reply, waited.nowMs()};
    }

    FakeClock fakeClock_;
    SteadyClock steadyClock_;
    SequenceRandomSource random_{{0, 1, 2, 3}};  // every key the link uses, in turn
    std::vector<link::LinkEvent> events_;
    Debugger local_;
    PtyHost host_;
    fs::path ports_;
    std::unique_ptr<link::SerialPort> port_;
    std::unique_ptr<link::Link> link_;
};

TEST_P(LinkEndToEnd, VersionWithEveryKey) {
    // Each send draws the next value from random_, so the four sends use keys 0..3 once each.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(send("VER"), "PX27V1.04") << "attempt " << i;
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(commandsSeen(), 4u);
}

TEST_P(LinkEndToEnd, RegisterWriteAndReadRoundTrip) {
    // POWER_OFF! gets a longer time-out, and 100 ms pass before the activation group.
    EXPECT_EQ(sendDash("POWER_OFF!", 800), "OK");
    sleep(100);
    EXPECT_EQ(sendDash("OWIW-FF-3-2-2-3-7", 400), "OK");
    EXPECT_EQ(sendDash("OWIR-00-03", 500), "0 1 81 26");  // type 0, id 22092401...
    // 15*256+60 = 3900.
    EXPECT_EQ(sendDash("OWIW-79-1-F-3C", 400), "OK");     // limit low 3.900 mA
    EXPECT_EQ(sendDash("OWIR-79-01", 500), "15 60");
    EXPECT_EQ(sendDash("OWIW-FF-3-5-8-AA-9", 400), "OK");  // save
    EXPECT_EQ(sendDash("POWER_OFF!", 800), "OK");
    sleep(100);
    EXPECT_EQ(sendDash("OWIW-FF-3-2-2-3-7", 400), "OK");
    // The value still reads 15 60 after save, power-off and reactivation, so the saved limit
    // survived.
    EXPECT_EQ(sendDash("OWIR-79-01", 500), "15 60");
}

TEST_P(LinkEndToEnd, MeterCommandsAnswerThroughTheLink) {
    EXPECT_EQ(send("A_DSH"), "20");
    EXPECT_EQ(send("W_V_DSH=31.5"), "31.5");
    EXPECT_EQ(send("A_V_SAVE!"), "OK");
    EXPECT_NEAR(std::stod(send("A_ADP")), 4.5, 1.0);  // a factory board with no input
}

TEST_P(LinkEndToEnd, NoReplyTimesOut) {
    fault(Fault::NoReply);
    EXPECT_EQ(send("VER", 300), "Err");
    EXPECT_EQ(events_.back(), link::LinkEvent::TimedOut);
    EXPECT_EQ(commandsSeen(), 1u) << "a time-out is not sent again";
}

TEST_P(LinkEndToEnd, LateReplyTimesOutAndIsDiscardedByTheNextExchange) {
    bench([](Debugger& d) {
        d.faults().setRate(Fault::Late, 1.0);
        d.faults().lateMs = 500;
    });
    // The 500 ms delay is longer than the 300 ms time-out.
    EXPECT_EQ(send("A_DSL", 300), "Err");
    EXPECT_EQ(events_.back(), link::LinkEvent::TimedOut);
    fault(Fault::Late, 0.0);
    sleep(400);  // the late "4" is in the buffer by now
    // VER must get its own reply, not the stale "4" from A_DSL.
    EXPECT_EQ(send("VER"), "PX27V1.04");
}

TEST_P(LinkEndToEnd, LateReplyWithinTheTimeOutIsFine) {
    bench([](Debugger& d) {
        d.faults().setRate(Fault::Late, 1.0);
        d.faults().lateMs = 150;
    });
    EXPECT_EQ(send("VER", 400), "PX27V1.04");
    EXPECT_TRUE(events_.empty());
}

TEST_P(LinkEndToEnd, CorruptedChecksumFailsAtOnce) {
    fault(Fault::BadChecksum);
    // A checksum failure gives Err at once, with no event and no resend.
    EXPECT_EQ(send("VER"), "Err");
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(commandsSeen(), 1u);
}

TEST_P(LinkEndToEnd, StrayBytesThatKeepTheChecksumAreSentSixTimes) {
    fault(Fault::StrayBytes);
    EXPECT_EQ(send("VER"), "Err");
    EXPECT_EQ(events_.back(), link::LinkEvent::MalformedFrame);
    // Six commands means the first send plus five resends, each with stray bytes ahead of a frame
    // whose checksum still holds; the link then gives up with MalformedFrame.
    EXPECT_EQ(commandsSeen(), 6u);
}

TEST_P(LinkEndToEnd, StrayBytesSometimesRecoverOnTheResend) {
    // Every other reply is clean: the resend gets through.
    bench([](Debugger& d) {
        d.faults().setRate(Fault::StrayBytes, 0.5);
        // Seed 3 fixes which replies carry stray bytes, so the count repeats from run to run.
        d.setSeed(3);
    });
    int ok = 0;
    for (int i = 0; i < 10; ++i) ok += send("VER") == "PX27V1.04";
    // At least 9 of 10 succeed, and more than 10 commands seen proves that some needed a resend.
    EXPECT_GE(ok, 9);
    EXPECT_GT(commandsSeen(), 10u);
}

TEST_P(LinkEndToEnd, OddStrayByteFailsTheChecksum) {
    bench([](Debugger& d) {
        d.faults().setRate(Fault::StrayBytes, 1.0);
        d.faults().strayText = "#";
    });
    EXPECT_EQ(send("VER"), "Err");
    // A single '#' breaks the checksum, so this fails like a bad checksum: one send and no resend.
    EXPECT_EQ(commandsSeen(), 1u);
}

TEST_P(LinkEndToEnd, SplitRepliesDecodeRight) {
    // Each set of cuts splits the 13-byte VER reply into up to six pieces, and the link must join
    // them all.
    const std::vector<std::vector<int>> cuts = {{1}, {3}, {6}, {12}, {2, 5, 9}, {1, 2, 3, 4, 5}};
    for (const auto& at : cuts) {
        bench([&](Debugger& d) {
            d.faults().setRate(Fault::Split, 1.0);
            d.faults().splitAt = at;
            d.faults().splitGapMs = 30;
        });
        EXPECT_EQ(send("VER"), "PX27V1.04") << "cut at " << at[0];
    }
}

TEST_P(LinkEndToEnd, SilentBoardAnswersErr) {
    EXPECT_EQ(sendDash("POWER_OFF!", 800), "OK");
    fault(Fault::BoardSilent);
    // The bench still answers, so a silent board gives an Err reply and no link event.
    EXPECT_EQ(sendDash("OWIW-FF-3-2-2-3-7", 400), "Err");
    EXPECT_EQ(sendDash("OWIR-00-03", 500), "Err");
    EXPECT_EQ(send("VER"), "PX27V1.04");
    EXPECT_TRUE(events_.empty());
}

TEST_P(LinkEndToEnd, PacedWireStillAnswers) {
    bench([](Debugger& d) {
        d.wire().paced = true;
        d.wire().turnaroundMs = 3;
    });
    const auto t0 = clock().nowMs();
    // Each exchange waits at least the 3 ms turnaround, so two take at least 6 ms on either clock.
    EXPECT_EQ(sendDash("OWIW-FF-3-1-2-3-5", 400), "Err");  // a running board
    EXPECT_EQ(send("VER"), "PX27V1.04");
    EXPECT_GE(clock().nowMs() - t0, 2 * 3);
}

TEST_P(LinkEndToEnd, UnpluggedAdapterFailsAtOnceUntilItComesBack) {
    fault(Fault::Unplug);
    const auto [reply, waitedMs] = sendTimed("VER", 2000);
    EXPECT_EQ(reply, "Err");
    // A port loss must end the exchange well before the 2000 ms time-out.
    EXPECT_LT(waitedMs, 100) << "a lost port does not wait for the time-out";
    fault(Fault::Unplug, 0.0);
    // Clearing the rate does not bring the device back, and the link still fails.
    EXPECT_EQ(send("VER", 300), "Err");  // the device is gone
    // The loss is told, and nothing else: no time-out was waited for.
    EXPECT_EQ(events_, std::vector<link::LinkEvent>{link::LinkEvent::PortLost});
    // Replugging differs by wire: the local Debugger, or the host's pty.
    if (GetParam() == Wire::InProcess) {
        local_.replug();
    } else {
        std::string error;
        ASSERT_TRUE(host_.replug(error)) << error;
    }
    EXPECT_EQ(send("VER"), "PX27V1.04");
}

// Every TEST_P runs once per wire, and wireName names each run.
INSTANTIATE_TEST_SUITE_P(Wires, LinkEndToEnd, ::testing::Values(Wire::InProcess, Wire::Pty),
                         wireName);

}  // namespace
}  // namespace vantor::sim
