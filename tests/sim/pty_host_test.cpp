/*
 * Runs PtyHost on a real pseudo-terminal and talks to it the way the program would, through a raw,
 * non-blocking POSIX file opened on the device or on its symlink. Each PtyHostTest gets its own
 * ports folder named after the process id and the test, removed before and after the test, and
 * TearDown stops the host. The tests cover the optional port link, unplug and replug, the program
 * closing its end, injected unplug, late and split faults, paced turnaround, the board setters,
 * and a rejected port number.
 */
#include "sim/pty_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

// Every command is framed with this key and every reply is unscrambled with its offset.
constexpr std::uint8_t kPtyKey = 8;

// The program's end of the pseudo-terminal, with nothing but POSIX calls.
class Terminal {
  public:
    explicit Terminal(const std::string& path) {
        // O_NOCTTY keeps the pty from becoming the controlling terminal, and O_NONBLOCK lets read
        // return at once. Raw mode stops the line discipline from echoing or translating the
        // framed bytes.
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) {
            termios tio{};
            ::tcgetattr(fd_, &tio);
            ::cfmakeraw(&tio);
            ::tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~Terminal() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    void send(std::string_view command) {
        const auto bytes = commandBytes(command, kPtyKey);
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Reads until `count` bytes have come (or a whole reply frame, when count is 0) or `ms`
    // have passed.
    link::Bytes read(std::size_t count, int ms) {
        link::Bytes out;
        const auto end = WallClock::now() + std::chrono::milliseconds(ms);
        auto done = [&] {
            if (count > 0) return out.size() >= count;
            const std::string text = unscrambleReply(out, link::LinkOffsetTable[kPtyKey]);
            return !text.empty() && text.back() == '}';
        };
        while (!done()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - WallClock::now())
                    .count();
            if (left <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            // If poll times out or fails, the loop goes round again and recomputes the time left.
            // A hang-up or error ends the read with whatever has arrived so far.
            if (::poll(&p, 1, int(left)) <= 0) continue;
            if (p.revents & (POLLHUP | POLLERR)) break;
            std::uint8_t buf[256];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) out.insert(out.end(), buf, buf + n);
            // Records the size of each read, or 0 when nothing came, so a split reply shows up as
            // separate entries.
            chunks.push_back(std::size_t(n > 0 ? n : 0));
        }
        return out;
    }
    std::string ask(std::string_view command, int ms = 2000) {
        send(command);
        return unscrambleReply(read(0, ms), link::LinkOffsetTable[kPtyKey]);
    }
    // True when the other side has gone: poll reports a hang-up and reading gives nothing.
    bool hungUp(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        std::uint8_t byte;
        // A hang-up alone is not enough: the read must also return nothing, so pending reply bytes
        // are not taken for the host going away.
        return (p.revents & POLLHUP) && ::read(fd_, &byte, 1) <= 0;
    }
    std::vector<std::size_t> chunks;

  private:
    int fd_ = -1;
};

class PtyHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Naming the folder by pid and test keeps runs and tests apart. It is cleared first so the
        // link checks start from an empty folder.
        ports_ = fs::temp_directory_path() /
                 ("px27-ports-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(ports_);
    }
    void TearDown() override {
        host.stop();
        fs::remove_all(ports_);
    }
    void start(int port = 0) {
        PtyHostOptions options;
        // Without a port number no link is made, which is why the first test expects an empty
        // linkPath.
        if (port > 0) {
            options.portsDir = ports_.string();
            options.portNumber = port;
        }
        std::string error;
        ASSERT_TRUE(host.start(options, error)) << error;
    }
    PtyHost host;
    fs::path ports_;
};

TEST_F(PtyHostTest, AnswersVersionOverARealPseudoTerminal) {
    start();
    const std::string device = host.devicePath();
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    EXPECT_TRUE(host.linkPath().empty());
    Terminal t(device);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(payloadOf(t.ask("VER")), "PX27V1.04");
    // And again, with the same terminal: the frame receiver is ready for the next one.
    EXPECT_EQ(payloadOf(t.ask("VER")), "PX27V1.04");
}

TEST_F(PtyHostTest, LinkInThePortsFolderPointsAtTheDevice) {
    start(7);
    const fs::path link = ports_ / "com7";
    EXPECT_EQ(host.linkPath(), link.string());
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), host.devicePath());
    Terminal t(link.string());
    EXPECT_EQ(payloadOf(t.ask("VER")), "PX27V1.04");
    host.stop();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the link goes with the host";
}

TEST_F(PtyHostTest, UnplugHangsUpAndReplugComesBackUnderTheSameLink) {
    start(3);
    {
        Terminal t(host.linkPath());
        ASSERT_EQ(payloadOf(t.ask("VER")), "PX27V1.04");
        host.unplug();
        // After unplug the old terminal sees a hang-up. The link still exists, but opening it
        // fails.
        EXPECT_TRUE(t.hungUp(1000));
        EXPECT_TRUE(host.devicePath().empty());
        EXPECT_FALSE(host.status().plugged);
        EXPECT_FALSE(Terminal(host.linkPath()).ok()) << "the link now leads nowhere";
    }
    std::string error;
    // Replug creates a new device and points the same link at it.
    ASSERT_TRUE(host.replug(error)) << error;
    EXPECT_FALSE(host.devicePath().empty());
    EXPECT_EQ(fs::read_symlink(host.linkPath()).string(), host.devicePath());
    Terminal again(host.linkPath());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(payloadOf(again.ask("VER")), "PX27V1.04");
}

TEST_F(PtyHostTest, ProgramClosingItsEndDoesNotStopTheHost) {
    start();
    { Terminal(host.devicePath()).ask("VER"); }
    Terminal t(host.devicePath());
    EXPECT_EQ(payloadOf(t.ask("AVS_MA0")), "OK");
}

TEST_F(PtyHostTest, UnplugFaultHangsUpAndTellsTheNotifier) {
    std::atomic<int> notes{0};
    host.setNotifier([&](const std::string&) { ++notes; });
    start();
    Terminal t(host.devicePath());
    host.setFault(Fault::Unplug, 1.0);
    t.send("VER");
    EXPECT_TRUE(t.hungUp(1000));
    const auto deadline = WallClock::now() + std::chrono::seconds(1);
    // The counter is atomic and polled for up to a second, because the notice need not arrive
    // before the hang-up is seen.
    while (notes == 0 && WallClock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(notes, 1);
}

TEST_F(PtyHostTest, LateReplyComesAfterItsDelay) {
    start();
    FaultSettings f;
    f.setRate(Fault::Late, 1.0);
    f.lateMs = 300;
    host.setFaultSettings(f);
    Terminal t(host.devicePath());
    t.send("VER");
    // With a 300 ms delay nothing may arrive in the first 150 ms. The next read then waits for all
    // 13 bytes of the reply.
    EXPECT_TRUE(t.read(1, 150).empty());
    EXPECT_EQ(payloadOf(unscrambleReply(t.read(13, 2000), link::LinkOffsetTable[kPtyKey])),
              "PX27V1.04");
}

TEST_F(PtyHostTest, SplitReplyArrivesInTwoReads) {
    start();
    FaultSettings f;
    f.setRate(Fault::Split, 1.0);
    f.splitAt = {5};
    f.splitGapMs = 150;
    host.setFaultSettings(f);
    Terminal t(host.devicePath());
    t.send("VER");
    const auto bytes = t.read(13, 2000);
    EXPECT_EQ(payloadOf(unscrambleReply(bytes, link::LinkOffsetTable[kPtyKey])), "PX27V1.04");
    ASSERT_GE(t.chunks.size(), 2u);
    // A split at 5 with a 150 ms gap means the first read returns exactly the first five bytes.
    EXPECT_EQ(t.chunks[0], 5u);
}

TEST_F(PtyHostTest, TurnaroundDelaysTheReply) {
    start();
    WireTiming w;
    w.paced = true;
    w.turnaroundMs = 80;
    host.setWireTiming(w);
    Terminal t(host.devicePath());
    const auto t0 = WallClock::now();
    EXPECT_EQ(payloadOf(t.ask("VER")), "PX27V1.04");
    // Checking for 75 ms rather than 80 leaves 5 ms of slack for the clock.
    EXPECT_GE(WallClock::now() - t0, std::chrono::milliseconds(75));
}

TEST_F(PtyHostTest, SettersReachTheServedBoard) {
    start();
    Terminal t(host.devicePath());
    t.ask("POWER_OFF!");
    t.ask("OWIWA=255N=3D=2E=2F=3G=7");
    host.setInput(25.0);
    const auto low = host.status();
    host.setInput(75.0);
    const auto high = host.status();
    EXPECT_EQ(high.mode, BoardMode::Configuration);
    EXPECT_GT(high.dacCode, low.dacCode + 5000);
    // Raising the input from 25 % to 75 % moves the loop by half the 16 mA span scaled by 0.98,
    // with 0.3 mA of slack.
    EXPECT_NEAR(high.loopMa - low.loopMa, 8.0 * 0.98, 0.3);
    host.setBoardConnected(false);
    // With the board disconnected, the read is answered with Err and the loop carries no current.
    EXPECT_EQ(payloadOf(t.ask("OWIRA=0N=3")), "Err");
    EXPECT_EQ(host.status().loopMa, 0.0);
}

TEST_F(PtyHostTest, StartFailsCleanlyOnABadPortNumber) {
    PtyHostOptions options;
    options.portsDir = ports_.string();
    options.portNumber = 256;
    std::string error;
    // Port 256 is rejected: start returns false with a message, and the host is not left running.
    EXPECT_FALSE(host.start(options, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(host.running());
}

}  // namespace
}  // namespace vantor::sim
