// The bench session on its own: jobs on the worker thread, what reaches the window and in
// which order, which jobs are dropped or skipped, stopping, the image, closing.
#include "session/bench_session.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "session/board_mode.h"
#include "session/link_texts.h"
#include "sim/debugger.h"
#include "sim/sim_serial_port.h"
#include "support/qt_application.h"
#include "support/scripted_port.h"
#include "support/test_port_provider.h"

namespace vantor::testing {
namespace {

using session::BenchSession;
using session::Job;

// Everything the window is told, in the order it arrived on the window's thread.
class WindowLog final : public StatusSink, public ProgressSink, public Prompter {
  public:
    void setStatus(const std::string& text) override {
        status_ = text;
        log.push_back("status " + text);
    }
    std::string status() const override { return status_; }
    void setRoutineStatus(const std::string& text) override {
        status_ = text;
        log.push_back("routine " + text);
    }
    void setMaximum(int maximum) override { log.push_back("maximum " + std::to_string(maximum)); }
    void setValue(int value) override { log.push_back("progress " + std::to_string(value)); }
    void message(const std::string& text) override { log.push_back("message " + text); }
    bool ask(const std::string& question) override {
        log.push_back("ask " + question);
        return true;
    }
    void beep(int hz, int ms) override {
        log.push_back("beep " + std::to_string(hz) + "/" + std::to_string(ms));
    }
    std::vector<std::string> log;

  private:
    std::string status_;
};

// Holds a job on the worker until the test lets it go on.
class Gate {
  public:
    void pass() { open_.acquire(); }
    void release() { open_.release(); }

  private:
    std::binary_semaphore open_{0};
};

class BenchSessionTest : public ::testing::Test {
  protected:
    BenchSessionTest() {
        application();
        ports.set(1, [this] { return std::make_unique<sim::SimSerialPort>(debugger, clock); });
        session = std::make_unique<BenchSession>(clock, random, ports, window, window, window);
    }
    ~BenchSessionTest() override { session.reset(); }

    bool idle() { return session->waitUntilIdle(10000); }
    // Puts port 1 (the simulated debugger) in use, open, and asks for its version.
    void connect() {
        session->start([](Job& job) {
            job.usePort(job.ports().create(1));
            job.port()->open();
            job.link().send("VER", 400);
        });
        ASSERT_TRUE(idle());
    }

    FakeClock clock;
    SequenceRandomSource random{{0, 1, 2, 3}};
    TestPortProvider ports;
    WindowLog window;
    sim::Debugger debugger;
    std::unique_ptr<BenchSession> session;
};

// The debugger's version is what the debugger on the port answered, whichever that is; an
// exchange that failed leaves the last one.
TEST_F(BenchSessionTest, KnowsTheVersionTheDebuggerAnswered) {
    const auto answering = [this](std::optional<std::string> version) {
        return [this, version] {
            return std::make_unique<ScriptedPort>(
                clock,
                [version](const std::string& command) {
                    return command == "VER" ? version : std::nullopt;
                },
                nullptr);
        };
    };
    ports.set(2, answering("PX27V2.00"));
    ports.set(3, answering(std::nullopt));
    const auto askVersion = [this](int port) {
        session->start([port](Job& job) {
            job.usePort(job.ports().create(port));
            job.port()->open();
            job.link().send("VER", 400);
        });
        return idle();
    };
    EXPECT_EQ(session->debuggerVersion(), QString());
    ASSERT_TRUE(askVersion(3));
    EXPECT_EQ(session->debuggerVersion(), QString()) << "a silent port answered";
    ASSERT_TRUE(askVersion(1));
    EXPECT_EQ(session->debuggerVersion().toStdString(), sim::kVersionReply);
    ASSERT_TRUE(askVersion(2));
    EXPECT_EQ(session->debuggerVersion(), QStringLiteral("PX27V2.00"));
    ASSERT_TRUE(askVersion(3));
    EXPECT_EQ(session->debuggerVersion(), QStringLiteral("PX27V2.00"));
}

// A job that waits on something other than the clock (an answer from the window) hears of a
// stop when it is asked for, also of one asked for before it began to listen, and of the
// session's end.
TEST_F(BenchSessionTest, AJobWaitingOnTheWindowHearsOfAStop) {
    enum class Stop { WhileListening, BeforeListening, SessionEnds };
    for (const Stop stop : {Stop::WhileListening, Stop::BeforeListening, Stop::SessionEnds}) {
        SCOPED_TRACE(static_cast<int>(stop));
        Gate listen, listening;
        bool heard = false;  // on the worker, read once it ended
        ASSERT_TRUE(session->start([&](Job& job) {
            listen.pass();
            auto told = std::make_shared<std::atomic_flag>();
            std::promise<void> stopped;
            std::future<void> stoppedFuture = stopped.get_future();
            job.onStop([told, &stopped] {
                if (!told->test_and_set()) stopped.set_value();
            });
            listening.release();
            stoppedFuture.wait();
            job.onStop({});
            heard = job.cancelRequested();
        }));
        if (stop == Stop::BeforeListening) session->cancel();
        listen.release();
        listening.pass();
        if (stop == Stop::WhileListening) session->cancel();
        if (stop == Stop::SessionEnds) {
            session.reset();
            EXPECT_TRUE(heard);
            session = std::make_unique<BenchSession>(clock, random, ports, window, window, window);
            continue;
        }
        ASSERT_TRUE(idle());
        EXPECT_TRUE(heard);
    }
}

TEST_F(BenchSessionTest, WhatAJobTellsReachesTheWindowInOrderAndItsEndComesLast) {
    std::vector<bool> busyChanges;
    QObject::connect(session.get(), &BenchSession::busyChanged,
                     [&](bool busy) { busyChanges.push_back(busy); });
    ASSERT_TRUE(session->start(
        [](Job& job) {
            job.showStatus(literalText("one"));
            job.setProgressMaximum(140);
            job.setProgress(8);
            job.onWindow([] {});
            job.message(QStringLiteral("two"));
            job.beep(600, 50);
            job.showStatus(joinedText(job.status(), literalText(" three")));
        },
        [this] { window.log.push_back("done"); }));
    // Nothing is shown before the window's thread runs its events.
    EXPECT_TRUE(window.log.empty());
    EXPECT_TRUE(session->busy());
    ASSERT_TRUE(idle());
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"status one", "maximum 140", "progress 8", "message two",
                                        "beep 600/50", "status one three", "done"}));
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(session->busy());
}

TEST_F(BenchSessionTest, AJobAskedForWhileAnotherIsOnItsWayIsDroppedOrWaitsItsTurn) {
    Gate gate;
    std::vector<std::string> ran;  // on the worker, read after the jobs ended
    const auto job = [&](std::string name, bool held) {
        return [&ran, &gate, name, held](Job&) {
            if (held) gate.pass();
            ran.push_back(name);
        };
    };
    // An operation on its way: another operation and a tick are dropped.
    ASSERT_TRUE(session->start(job("operation", true)));
    EXPECT_FALSE(session->start(job("second operation", false)));
    EXPECT_FALSE(session->start(job("tick", false), {}, BenchSession::Kind::Tick));
    gate.release();
    ASSERT_TRUE(idle());
    // A tick on its way: an operation waits for it and runs right after; a second tick is
    // skipped.
    ASSERT_TRUE(session->start(job("tick", true), {}, BenchSession::Kind::Tick));
    EXPECT_FALSE(session->busy()) << "a tick does not make the window busy";
    EXPECT_TRUE(session->start(job("operation after the tick", false)));
    EXPECT_TRUE(session->busy());
    EXPECT_FALSE(session->start(job("second tick", false), {}, BenchSession::Kind::Tick));
    gate.release();
    ASSERT_TRUE(idle());
    EXPECT_EQ(ran, (std::vector<std::string>{"operation", "tick", "operation after the tick"}));
}

TEST_F(BenchSessionTest, WaitingForIdleEndsWithTheOperationEvenWhenATickStartsRightAfter) {
    // A timer that falls due as the operation ends starts its live reading at once; the wait
    // for the operation is over all the same.
    Gate gate;
    ASSERT_TRUE(session->start([&gate](Job&) { gate.pass(); }));
    bool tickStarted = false;
    QTimer::singleShot(0, [&] {
        QObject::connect(session.get(), &BenchSession::jobEnded, [&] {
            if (!tickStarted)
                tickStarted = session->start([](Job&) {}, {}, BenchSession::Kind::Tick);
        });
        gate.release();
    });
    EXPECT_TRUE(session->waitUntilIdle(10000));
    EXPECT_TRUE(tickStarted);
    ASSERT_TRUE(idle());
}

TEST_F(BenchSessionTest, AStopIsSeenByTheRunningOperationOnlyAndCutsItsCancellableWaits) {
    Gate gate;
    std::int64_t waitedPlain = 0, waitedCancellable = 0;
    bool seen = false;
    ASSERT_TRUE(session->start([&](Job& job) {
        gate.pass();
        seen = job.cancelRequested();
        std::int64_t t0 = job.clock().nowMs();
        job.wait(300);
        waitedPlain = job.clock().nowMs() - t0;
        t0 = job.clock().nowMs();
        job.wait(3000, true);
        waitedCancellable = job.clock().nowMs() - t0;
    }));
    session->cancel();
    EXPECT_TRUE(session->cancelRequested());
    gate.release();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(seen);
    EXPECT_EQ(waitedPlain, 300) << "a deliberate wait is not cut short";
    EXPECT_LT(waitedCancellable, 3000);

    bool seenByTheNext = true;
    ASSERT_TRUE(session->start([&](Job& job) { seenByTheNext = job.cancelRequested(); }));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(seenByTheNext);
    // With nothing on its way there is nothing to stop.
    session->cancel();
    EXPECT_FALSE(session->cancelRequested());
}

TEST_F(BenchSessionTest, TheImageStartsClearAndTheWindowsBytesWaitForTheRunningJob) {
    for (int i = 0; i < registers::RegisterImage::kSize; ++i) ASSERT_EQ(session->image()[i], 0);
    session->storeInImage(0, 1);
    EXPECT_EQ(session->image()[0], 1) << "no job on its way: stored at once";

    Gate gate;
    int seenByTheJob = -1;
    ASSERT_TRUE(session->start([&](Job& job) {
        gate.pass();
        seenByTheJob = job.registers().image()[0];
    }));
    session->storeInImage(0, 7);
    gate.release();
    ASSERT_TRUE(idle());
    EXPECT_EQ(seenByTheJob, 1);
    EXPECT_EQ(session->image()[0], 7);
}

// What a timer's tick tells, its own texts and the link's, is routine (a confirmation on show
// may keep its place); what an operation tells is not.
TEST_F(BenchSessionTest, WhatATickTellsIsRoutineAndWhatAnOperationTellsIsNot) {
    connect();
    debugger.faults().setRate(sim::Fault::NoReply, 1.0);
    window.log.clear();
    const auto reading = [](Job& job) {
        job.showStatus(literalText("reading"));
        job.link().send("A_ADP", 400);
    };
    const std::string timeout = session::kStatusTimeout.toStdString();
    ASSERT_TRUE(session->start(reading, {}, BenchSession::Kind::Tick));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(session->start(reading));
    ASSERT_TRUE(idle());
    EXPECT_EQ(window.log, (std::vector<std::string>{"routine reading", "routine " + timeout,
                                                    "status reading", "status " + timeout}));
}

// The adapter pulled while the bench is idle: the next exchange finds its port gone.
TEST_F(BenchSessionTest, ALostPortIsToldOnTheWindowsThread) {
    connect();
    int lost = 0;
    QObject::connect(session.get(), &BenchSession::debuggerLost, [&] { ++lost; });
    debugger.unplug();
    ASSERT_TRUE(session->start([](Job& job) { job.link().send("VER", 400); }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(window.status(), session::kStatusDebuggerLost.toStdString());
}

// Whoever sends them (an operation, the console), the commands that change the board's mode
// are followed; the debugger lost, the board may have been powered meanwhile.
TEST_F(BenchSessionTest, TheBoardsModeFollowsTheCommandsSentAndIsUnknownAfterALoss) {
    connect();
    EXPECT_EQ(session->boardMode(), session::BoardMode::Unknown);
    const struct {
        std::function<void(Job&)> send;
        session::BoardMode mode;
        sim::BoardMode simulated;
    } steps[] = {
        {[](Job& job) { job.link().send("POWER_OFF!", 800); }, session::BoardMode::Running,
         sim::BoardMode::Running},
        {[](Job& job) { job.registers().activate(); }, session::BoardMode::Activated,
         sim::BoardMode::Configuration},
        {[](Job& job) { job.registers().enableDirectOutput(); }, session::BoardMode::DirectOutput,
         sim::BoardMode::DirectDac},
        {[](Job& job) { job.registers().driveDac(12000); }, session::BoardMode::DirectOutput,
         sim::BoardMode::DirectDac},
        {[](Job& job) { job.registers().release(); }, session::BoardMode::Running,
         sim::BoardMode::Running},
        {[](Job& job) { job.link().send("OWIWA=255N=3D=2E=2F=3G=4", 400); },
         session::BoardMode::Activated, sim::BoardMode::Configuration},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(session->start(step.send));
        ASSERT_TRUE(idle());
        EXPECT_EQ(session->boardMode(), step.mode);
        EXPECT_EQ(debugger.board().mode(), step.simulated);
    }
    debugger.unplug();
    ASSERT_TRUE(session->start([](Job& job) { job.link().send("A_ADP", 400); }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(session->boardMode(), session::BoardMode::Unknown);
}

TEST(BoardModeAfterAnExchange, ChangesOnlyWithACommandThatArrived) {
    using link::Failure;
    using link::Reply;
    using session::BoardMode;
    const std::string activate = "OWIWA=255N=3D=2E=2F=3G=7";
    const std::string release = "OWIWA=255N=3D=1E=2F=3G=5";
    const std::string direct = "OWIWA=255N=3D=1E=2F=3G=6";
    const struct {
        const char* what;
        BoardMode before;
        std::string command;
        Reply reply;
        BoardMode after;
    } cases[] = {
        {"activated", BoardMode::Running, activate, Reply::payload("OK"), BoardMode::Activated},
        {"released", BoardMode::Activated, release, Reply::payload("OK"), BoardMode::Running},
        {"in direct output", BoardMode::Activated, direct, Reply::payload("OK"),
         BoardMode::DirectOutput},
        {"powered off and on, whatever the debugger answers", BoardMode::DirectOutput, "POWER_OFF!",
         Reply::payload("POWER OFF"), BoardMode::Running},
        {"a release the board refused", BoardMode::Activated, release,
         Reply::failed(Failure::DebuggerError), BoardMode::Activated},
        {"an answer other than OK", BoardMode::Activated, release, Reply::payload("?"),
         BoardMode::Activated},
        {"never sent", BoardMode::DirectOutput, "POWER_OFF!", Reply::failed(Failure::NoPort),
         BoardMode::DirectOutput},
        {"no reply: it may have arrived", BoardMode::Activated, release,
         Reply::failed(Failure::TimedOut), BoardMode::Unknown},
        {"the port lost on the way", BoardMode::Running, direct, Reply::failed(Failure::PortLost),
         BoardMode::Unknown},
        {"no reply, but the same mode either way", BoardMode::Running, release,
         Reply::failed(Failure::TimedOut), BoardMode::Running},
        {"a parameter write", BoardMode::Activated, "OWIWA=13N=1D=15E=160", Reply::payload("OK"),
         BoardMode::Activated},
        {"the compute command", BoardMode::Activated, "OWIWA=255N=3D=5E=8F=170G=170",
         Reply::payload("OK"), BoardMode::Activated},
        {"an ammeter reading", BoardMode::DirectOutput, "A_ADP", Reply::payload("12.0000"),
         BoardMode::DirectOutput},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session::modeAfter(c.before, c.command, c.reply), c.after) << c.what;
}

TEST_F(BenchSessionTest, ClosingStopsTheRunningOperationWaitsForItAndStartsNoOther) {
    bool stoppedAtItsSafePoint = false;
    ASSERT_TRUE(session->start([&](Job& job) {
        // Until it is asked to stop: only the close can ask.
        while (!job.cancelRequested()) std::this_thread::yield();
        stoppedAtItsSafePoint = true;
    }));
    session->close();
    EXPECT_TRUE(stoppedAtItsSafePoint);
    EXPECT_TRUE(session->idle());
    EXPECT_FALSE(session->start([](Job&) {}));
    EXPECT_FALSE(session->start([](Job&) {}, {}, BenchSession::Kind::Tick));
}

}  // namespace
}  // namespace vantor::testing
