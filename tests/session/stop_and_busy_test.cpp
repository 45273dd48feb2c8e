// The whole window on its bench session: a live reading never slips into an operation, clicks
// while one runs are dropped, and a stop (or closing the window) at any step of write all and
// the DAC calibration leaves the board's saved registers as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <semaphore>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/frames.h"
#include "shell/prompters.h"
#include "shell/script_runner.h"
#include "sim/board.h"
#include "support/window_bench.h"
#include "support/wire_log.h"

namespace vantor::testing {
namespace {

const std::string kReadDone = "数据读取更新完毕。";
const std::string kWriteStopped = "校准全写已停止：板卡已重新上电，保存的参数没有改变。";
const std::string kDacStopped = "DAC校准已停止：板卡已退出DAC直接输出，保存的参数没有改变。";
const std::vector<int> kSaveGroup = {0x05, 0x08, 0xAA, 0x09};

class WholeWindow : public WindowBench {
  protected:
    WholeWindow() {
        shell::installFrames(*context);
        window->setEndAction([this] { ++ends; });
        click("Command_read_all");
        EXPECT_EQ(status.status(), kReadDone);
    }

    bool enabled(const std::string& name) const { return find<QWidget>(name)->isEnabled(); }
    std::size_t count(const std::string& command) const {
        return static_cast<std::size_t>(std::count_if(
            sent.begin(), sent.end(), [&](const SentCommand& c) { return c.command == command; }));
    }
    bool saveSent(std::size_t from = 0) const {
        for (std::size_t i = from; i < sent.size(); ++i)
            if (const auto w = parseWrite(sent[i].command))
                if (w->address == kCommandRegister && w->bytes == kSaveGroup) return true;
        return false;
    }
    // From the worker, when the n-th command from now arrives: runs `f` on the window's thread
    // (with everything told to the window before shown) while the operation waits.
    void atCommand(std::size_t n, std::function<void()> f) {
        const std::size_t at = sent.size() + n;
        port->onCommand = [this, at, f](const std::string&) {
            if (sent.size() == at + 1) seenByWindow(f);
        };
    }
    // The commands of one run of an operation, counted from a click.
    std::vector<std::string> commandsOf(const std::string& button) {
        const std::size_t from = sent.size();
        click(button);
        std::vector<std::string> out;
        for (std::size_t i = from; i < sent.size(); ++i) out.push_back(sent[i].command);
        return out;
    }
    sim::RegisterFile saved() const { return debugger.board().nonVolatile(); }

    int ends = 0;
};

TEST_F(WholeWindow, ALiveReadingThatFallsDueDuringReadAllSendsNothing) {
    auto* meterTimer = find<QTimer>("Timer_amp");
    meterTimer->setInterval(300);
    meterTimer->start();
    int ticksTried = 0;
    sent.clear();
    // Halfway through the block, the meter's tick comes due.
    atCommand(20, [&] {
        QMetaObject::invokeMethod(meterTimer, "timeout", Qt::DirectConnection);
        ++ticksTried;
    });
    click("Command_read_all");
    EXPECT_EQ(ticksTried, 1);
    EXPECT_EQ(status.status(), kReadDone);
    EXPECT_EQ(count("A_ADP"), 0u);
    EXPECT_EQ(sent.size(), 39u) << "power-off, activate, 36 reads, release and nothing else";
}

TEST_F(WholeWindow, ClicksWhileAnOperationRunsAreDroppedAndTheWindowShowsItIsBusy) {
    struct Seen {
        bool busy, cancelEnabled, writeAllEnabled, readAllEnabled, endEnabled, busyCursor;
    } seen{};
    sent.clear();
    atCommand(20, [&] {
        seen = {session->busy(),
                enabled("Command_cancel"),
                enabled("Command_write_all"),
                enabled("Command_read_all"),
                enabled("Command_end"),
                QApplication::overrideCursor() &&
                    QApplication::overrideCursor()->shape() == Qt::BusyCursor};
        for (const char* button : {"Command_write_all", "Command_dac_jz", "Command_jz_en",
                                   "Command_yjcs_en", "Command_LJ_EVM"})
            find<QPushButton>(button)->click();
    });
    click("Command_read_all");
    EXPECT_TRUE(seen.busy);
    EXPECT_TRUE(seen.cancelEnabled);
    EXPECT_FALSE(seen.writeAllEnabled);
    EXPECT_FALSE(seen.readAllEnabled);
    EXPECT_TRUE(seen.endEnabled) << "the program can always be closed";
    EXPECT_TRUE(seen.busyCursor);
    // Nothing of those clicks went out, then or afterwards.
    EXPECT_EQ(sent.size(), 39u);
    EXPECT_EQ(status.status(), kReadDone);
    // Idle again: every control has its own state back.
    EXPECT_FALSE(enabled("Command_cancel"));
    EXPECT_TRUE(enabled("Command_write_all"));
    EXPECT_TRUE(enabled("Command_read_all"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WholeWindow, AStopAtAnyStepOfWriteAllLeavesTheSavedRegistersAsTheyWere) {
    const std::vector<std::string> wire = commandsOf("Command_write_all");
    ASSERT_TRUE(prompter.messages().empty());
    // The last parameter write: once it went out, the save follows whatever is asked.
    std::size_t lastWrite = 0;
    for (std::size_t i = 0; i < wire.size(); ++i)
        if (const auto w = parseWrite(wire[i]); w && w->address != kCommandRegister) lastWrite = i;
    for (std::size_t k = 0; k < wire.size(); ++k) {
        SCOPED_TRACE("stop asked at command " + std::to_string(k) + " " + wire[k]);
        // A new value, so that a write all that went through changes the saved registers.
        setText("Text_pianyi", QString::number(0.25 * static_cast<double>(k + 1)));
        const sim::RegisterFile before = saved();
        status.clear();
        atCommand(k, [this] { session->cancel(); });
        const std::size_t from = sent.size();
        click("Command_write_all");
        port->onCommand = nullptr;
        if (k < lastWrite) {
            EXPECT_EQ(status.status(), kWriteStopped);
            EXPECT_EQ(saved(), before);
            EXPECT_FALSE(saveSent(from));
            EXPECT_EQ(sent.back().command, "POWER_OFF!");
            EXPECT_EQ(debugger.board().mode(), sim::BoardMode::Running);
        } else {
            EXPECT_TRUE(saveSent(from));
            EXPECT_NE(saved(), before);
        }
        EXPECT_TRUE(prompter.messages().empty());
    }
}

TEST_F(WholeWindow, AStopAtAnyStepOfTheDacCalibrationLeavesTheBoardAsItWas) {
    const std::vector<std::string> wire = commandsOf("Command_dac_jz");
    ASSERT_TRUE(saveSent());
    // The high reading: once it has come, the codes are written and saved.
    std::size_t highReading = 0;
    for (std::size_t i = 0; i < wire.size(); ++i)
        if (wire[i] == "A_ADP") highReading = i;
    ASSERT_GT(highReading, 0u);
    for (std::size_t k = 0; k < wire.size(); ++k) {
        SCOPED_TRACE("stop asked at command " + std::to_string(k) + " " + wire[k]);
        const sim::RegisterFile before = saved();
        status.clear();
        atCommand(k, [this] { session->cancel(); });
        const std::size_t from = sent.size();
        click("Command_dac_jz");
        port->onCommand = nullptr;
        if (k < highReading) {
            EXPECT_EQ(status.status(), kDacStopped);
            EXPECT_NE(debugger.board().mode(), sim::BoardMode::DirectDac);
            EXPECT_EQ(saved(), before);
            EXPECT_FALSE(saveSent(from));
            EXPECT_EQ(sent.back().command, "POWER_OFF!");
        } else {
            EXPECT_TRUE(saveSent(from));
        }
        EXPECT_TRUE(prompter.messages().empty());
        EXPECT_EQ(isGreen(find<QPushButton>("Command_dac_jz")), k >= highReading);
    }
}

TEST_F(WholeWindow, ClosingTheWindowDuringAnOperationStopsItAndWaitsForIt) {
    const sim::RegisterFile before = saved();
    // While the DAC drives its low test code, the engineer closes the window.
    port->onCommand = [this](const std::string& command) {
        if (command != "OWIWA=255N=3D=15E=160F=172G=18") return;
        QMetaObject::invokeMethod(
            window.get(), [this] { window->close(); }, Qt::QueuedConnection);
        while (!session->cancelRequested()) std::this_thread::yield();
    };
    click("Command_dac_jz");
    port->onCommand = nullptr;
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(session->idle());
    EXPECT_EQ(status.status(), kDacStopped);
    EXPECT_EQ(saved(), before);
    EXPECT_NE(debugger.board().mode(), sim::BoardMode::DirectDac);
    EXPECT_FALSE(session->start([](session::Job&) {})) << "a closed window starts nothing";
}

// The automation mode on the bench session: `press` leaves the job running, the dump says the
// window is busy, `wait-idle` waits for the job (and fails the script when it takes too long),
// `click` returns only once the window is idle again.
TEST_F(WholeWindow, TheAutomationPressesWaitsAndTellsWhetherTheWindowIsBusy) {
    std::ostringstream out;
    shell::JsonLines lines(out);
    shell::ScriptRunner runner(*window, lines, session.get());
    const auto windows = [&out] {
        std::vector<QJsonObject> found;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
            if (o.value(QStringLiteral("event")).toString() == QLatin1String("window"))
                found.push_back(o);
        }
        return found;
    };
    ASSERT_EQ(runner.run(QStringLiteral("press Command_read_all\ndump Command_cancel\n"
                                        "wait-idle 5000\ndump Command_cancel\n"
                                        "click Command_read_all\ndump Command_cancel\n")),
              0);
    const auto seen = windows();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].value(QStringLiteral("busy")).toBool());
    EXPECT_FALSE(seen[1].value(QStringLiteral("busy")).toBool());
    EXPECT_EQ(status.status(), kReadDone);
    EXPECT_FALSE(seen[2].value(QStringLiteral("busy")).toBool());

    // A job that outlasts the wait: the script fails there.
    std::binary_semaphore gate{0};
    port->onCommand = [&gate](const std::string& command) {
        if (command == "POWER_OFF!") gate.acquire();
    };
    out.str({});
    EXPECT_EQ(runner.run(QStringLiteral("press Command_read_all\nwait-idle 50\n")), 1);
    EXPECT_NE(out.str().find("still busy"), std::string::npos) << out.str();
    gate.release();
    idle();
    port->onCommand = nullptr;
}

}  // namespace
}  // namespace vantor::testing
