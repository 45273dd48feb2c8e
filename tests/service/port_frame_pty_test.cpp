// The port frame end to end: real serial ports from the port catalogue, a simulated debugger
// on a pseudo-terminal pinned to a port number, the whole window, real time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "link/link.h"
#include "link/tables.h"
#include "session/link_texts.h"
#include "shell/window_controls.h"
#include "support/looks.h"
#include "support/pty_window.h"

namespace vantor::testing {
namespace {

// The pseudo-terminal is pinned to this number, so the status texts and the Com entry below expect
// port 4.
constexpr int kBenchPort = 4;

class PortFramePtyTest : public PtyWindow {
  protected:
    PortFramePtyTest() : PtyWindow(kBenchPort) {}

    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    // Searches the whole status history, because later texts may already have replaced the one
    // looked for.
    bool statusShown(const std::string& text) const {
        const auto& h = status.history();
        return std::find(h.begin(), h.end(), text) != h.end();
    }
    // The window claims no connection any more.
    void expectShownAsLost(const char* when) {
        // A lost link means: the title has lost the connected suffix, neither button is green, the
        // lost text appeared at some point, and the ammeter timer has stopped.
        EXPECT_EQ(window->windowTitle().endsWith(QStringLiteral("/已建立连接!")), false) << when;
        EXPECT_FALSE(isGreen(button("Command1_find_com"))) << when;
        EXPECT_FALSE(isGreen(button("Command_LJ_EVM"))) << when;
        EXPECT_TRUE(statusShown(session::kStatusDebuggerLost.toStdString())) << when;
        EXPECT_FALSE(shell::namedControl<QTimer>(*window, QStringLiteral("Timer_amp"))->isActive())
            << when;
    }

    const std::string kReadDone = "数据读取更新完毕。";
};

TEST_F(PortFramePtyTest, ScanFindsTheBenchAndTheConsoleTalksToIt) {
    ASSERT_TRUE(host.running());

    click("Command1_find_com");

    EXPECT_EQ(status.status(), "当前端口4与调试器连接成功！请继续点击 全部读取更新 ");
    EXPECT_EQ(shell::namedControl<QComboBox>(*window, QStringLiteral("Com"))->currentText(), "4");
    bool open = false;
    // Runs a job on the session worker to see the link's port open; waitUntilIdle allows up to 60
    // s because this bench runs in real time.
    session->start([&open](session::Job& job) { open = job.port() && job.port()->isOpen(); });
    ASSERT_TRUE(session->waitUntilIdle(60000));
    EXPECT_TRUE(open);
    EXPECT_NE(text("Text_A_ADP"), "Err");
    // The live ammeter reading must match the host's loop current within 0.01.
    EXPECT_NEAR(text("Text_A_ADP").toDouble(), host.status().loopMa, 0.01);

    click("Command_D_SEND");
    EXPECT_EQ(text("Text_d_recv"), "PX27V1.04");
}

TEST_F(PortFramePtyTest, UnpluggedBenchIsShownLostAndFoundAgainAfterReplugging) {
    // Several rounds: a replug must work every time, not only the first.
    for (int round = 0; round < 3; ++round) {
        const std::string when = "round " + std::to_string(round);
        click("Command1_find_com");
        ASSERT_TRUE(isGreen(button("Command_LJ_EVM"))) << when;
        click("Command_read_all");
        ASSERT_EQ(status.status(), kReadDone) << when;

        // Status is cleared after unplugging, so the lost text can only come from the failed
        // console send that follows.
        host.unplug();
        status.clear();
        click("Command_D_SEND");
        EXPECT_EQ(text("Text_d_recv"), "Err") << when;
        expectShownAsLost(when.c_str());
        click("Command_read_all");
        // Read all after the loss must not report completion.
        EXPECT_NE(status.status(), kReadDone) << when;

        std::string error;
        // replug reports any failure through error, which the assertion prints.
        ASSERT_TRUE(host.replug(error)) << error;
        click("Command1_find_com");
        EXPECT_EQ(status.status(), "当前端口4与调试器连接成功！请继续点击 全部读取更新 ") << when;
        EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("/已建立连接!"))) << when;
        click("Command_read_all");
        EXPECT_EQ(status.status(), kReadDone) << when;
    }
}

// Another device on the path the debugger left: a pseudo-terminal of the test's own, which
// records every frame it receives and answers "VER" as told.
class OtherDevice {
  public:
    explicit OtherDevice(std::optional<std::string> versionReply)
        : versionReply_(std::move(versionReply)) {
        // On any failure of posix_openpt, grantpt or unlockpt, slave_ stays empty, which the test
        // asserts against.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slave_ = ::ptsname(master_);
        thread_ = std::thread([this] { serve(); });
    }
    // stop_ is set before join so that serve's poll loop ends; the master is closed only after the
    // thread has stopped reading it.
    ~OtherDevice() {
        stop_ = true;
        thread_.join();
        if (master_ >= 0) ::close(master_);
    }
    const std::string& path() const { return slave_; }
    std::vector<std::string> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    // Bytes pile up until unscrambleCommand yields a whole command. Then the buffer is emptied and
    // the command is recorded under the mutex. Only VER gets an answer: the configured reply,
    // scrambled with the table entry at the command's key. Other commands, and VER without a
    // configured reply, get nothing.
    void serve() {
        link::Bytes buffer;
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            // The 20 ms poll time-out lets the loop see stop_ regularly.
            if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
            std::uint8_t chunk[256];
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0) continue;
            buffer.insert(buffer.end(), chunk, chunk + n);
            const auto command = link::unscrambleCommand(buffer);
            if (!command) continue;
            buffer.clear();
            {
                std::lock_guard lock(mutex_);
                received_.push_back(command->command);
            }
            if (command->command == "VER" && versionReply_) {
                const auto reply =
                    link::scrambleReply(*versionReply_, link::LinkOffsetTable[command->key]);
                (void)!::write(master_, reply.data(), reply.size());
            }
        }
    }

    std::optional<std::string> versionReply_;
    int master_ = -1;
    std::string slave_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> received_;
};

// Each case unplugs the bench and points the com4 link at another device. Whichever button is
// pressed next, only VER may reach that device, and the window must show both the loss and the
// not-the-debugger text.
TEST_F(PortFramePtyTest, ADeviceThatTookTheDebuggersPathGetsNothingButTheVersionQuery) {
    struct Case {
        const char* what;
        std::optional<std::string> versionReply;
        const char* button;  // what the engineer does next
    };
    const std::vector<Case> cases = {
        {"an answering device, read all", "HELLO 2.0", "Command_read_all"},
        {"a silent device, write all", std::nullopt, "Command_write_all"},
    };
    for (const auto& c : cases) {
        click("Command1_find_com");
        click("Command_read_all");
        ASSERT_EQ(status.status(), kReadDone) << c.what;

        host.unplug();
        OtherDevice other(c.versionReply);
        ASSERT_FALSE(other.path().empty());
        namespace fs = std::filesystem;
        // Replacing the com4 link in portsDir makes the window open the other device under the
        // same port name.
        const fs::path comLink = fs::path(portsDir.path().toStdString()) / "com4";
        fs::remove(comLink);
        fs::create_symlink(other.path(), comLink);

        status.clear();
        prompter.clear();
        click(c.button);
        expectShownAsLost(c.what);
        EXPECT_TRUE(statusShown(session::kStatusNotTheDebugger.toStdString())) << c.what;
        // The device must have been sent something, and every command it received must be VER.
        for (const auto& command : other.received())
            EXPECT_EQ(command, "VER") << c.what << ": the other device was sent " << command;
        EXPECT_FALSE(other.received().empty()) << c.what;

        std::string error;
        // Replugging restores the bench for the next case; the other device is destroyed at the
        // end of the iteration.
        ASSERT_TRUE(host.replug(error)) << error;
    }
}

}  // namespace
}  // namespace vantor::testing
