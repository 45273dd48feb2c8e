/*
 * Tests the px27-sim program end to end by starting it as a child process with piped standard
 * streams, reading its first output line as the pseudo-terminal device it serves, and talking to
 * that device as the program would. SimProcess owns the child and the parent's three pipe ends.
 * Its line(), errorLine() and command() keep one buffer per stream, so a line split across reads
 * is joined, and text after a newline waits for the next call. askDevice opens the device raw,
 * sends one scrambled command and decodes bytes until the reply ends in '}'. Each test gets a
 * temporary ports folder of its own from the fixture.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Runs px27-sim with pipes on its standard input and output.
class SimProcess {
  public:
    explicit SimProcess(std::vector<std::string> args) {
        int in[2], out[2], err[2];
        // When a pipe cannot be made, no child starts and the three stream descriptors stay -1.
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            // After dup2 the child closes every original pipe end so that 0, 1 and 2 are its only
            // copies; keeping the write end of its own input pipe would stop it from ever seeing
            // end of input.
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
            // argv[0] is the program path; the pointers into args stay valid because args lives
            // until execv replaces the process.
            std::vector<char*> argv{const_cast<char*>(PX27_SIM_PATH)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(PX27_SIM_PATH, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        stderr_ = err[0];
    }
    ~SimProcess() {
        // exited_ is set only by wait(), so a child that was never reaped there is killed and
        // reaped here.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {stdin_, stdout_, stderr_})
            if (fd >= 0) ::close(fd);
    }
    // One line of standard output ("" after 5 s or at the end).
    std::string line() { return readLine(stdout_, outBuf_); }
    std::string errorLine() { return readLine(stderr_, errBuf_); }
    std::string command(const std::string& text) {
        const std::string l = text + "\n";
        // A short or failed write gives "" as if no reply came.
        if (::write(stdin_, l.data(), l.size()) != ssize_t(l.size())) return "";
        return line();
    }
    void closeInput() {
        ::close(stdin_);
        // -1 keeps the destructor from closing the descriptor a second time.
        stdin_ = -1;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    // The exit status, or -1 when it does not end within 5 s.
    int wait() {
        // 500 tries 10 ms apart give the 5 s limit. A child ended by a signal reports 128 plus its
        // number, e.g. 143 for SIGTERM, so expecting 0 means the program exited normally.
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(10000);
        }
        return -1;
    }

  private:
    static std::string readLine(int fd, std::string& buf) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polling in 100 ms slices lets the 5 s deadline be checked; end of file or a read error
        // stops early, and only a complete line already buffered is returned.
        while (buf.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char chunk[512];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            buf.append(chunk, std::size_t(n));
        }
        const auto eol = buf.find('\n');
        // An unfinished tail stays in buf and the call gives "".
        if (eol == std::string::npos) return "";
        std::string l = buf.substr(0, eol);
        buf.erase(0, eol + 1);
        return l;
    }
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1, stderr_ = -1;
    std::string outBuf_, errBuf_;
    bool exited_ = false;
};

// The program's side on the device, a whole reply frame at a time.
std::string askDevice(const std::string& path, const std::string& command, std::uint8_t key = 5) {
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps open from waiting.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return "cannot open " + path;
    // Raw mode keeps the terminal layer from echoing or changing the scrambled bytes.
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    const auto bytes = commandBytes(command, key);
    [[maybe_unused]] const auto w = ::write(fd, bytes.data(), bytes.size());
    link::Bytes got;
    std::string text;
    // Up to 200 polls of 10 ms, about 2 s. The whole buffer is decoded again after each read
    // because decoding depends on each byte's position; it stops once the text ends in '}'.
    for (int i = 0; i < 200 && (text.empty() || text.back() != '}'); ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        std::uint8_t buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) got.insert(got.end(), buf, buf + n);
        text = unscrambleReply(got, link::LinkOffsetTable[key]);
    }
    ::close(fd);
    return text;
}

class Px27SimProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name in the folder name keep parallel runs and tests apart;
        // remove_all first clears any leftovers.
        dir_ = fs::temp_directory_path() /
               ("px27-sim-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(Px27SimProgram, PrintsTheDeviceFirstAndServesItUntilQuit) {
    SimProcess sim({"--ports", dir_.string(), "--port", "5", "--input", "50"});
    const std::string device = sim.line();
    // rfind with position 0 equal to 0 means the line starts with the prefix.
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    EXPECT_EQ(fs::read_symlink(at("com5")).string(), device);
    EXPECT_EQ(payloadOf(askDevice(at("com5"), "VER")), "PX27V1.04");
    const std::string status = sim.command("status");
    EXPECT_EQ(status.rfind("mode=running dac=", 0), 0u) << status;
    EXPECT_NE(status.find(" input=50 "), std::string::npos) << status;
    EXPECT_EQ(sim.command("quit"), "bye");
    EXPECT_EQ(sim.wait(), 0);
    // symlink_status looks at the link itself, so even a dangling com5 would count as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("com5"))));
}

TEST_F(Px27SimProgram, EndsCleanlyOnEndOfInputAndOnSignals) {
    struct Case {
        const char* name;
        int signal;  // 0: close standard input
    };
    // Each case starts a fresh simulator in the same folder, after checking that the previous one
    // removed com9.
    for (const Case& c : std::vector<Case>{{"eof", 0}, {"sigint", SIGINT}, {"sigterm", SIGTERM}}) {
        SimProcess sim({"--ports", dir_.string(), "--port", "9"});
        ASSERT_FALSE(sim.line().empty()) << c.name;
        ASSERT_TRUE(fs::is_symlink(at("com9"))) << c.name;
        if (c.signal == 0)
            sim.closeInput();
        else
            sim.signal(c.signal);
        EXPECT_EQ(sim.wait(), 0) << c.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(at("com9")))) << c.name;
    }
}

TEST_F(Px27SimProgram, BoardFileCarriesTheSavedBoardToTheNextRun) {
    const std::string file = at("bench.hex");
    {
        // Without --ports the printed device itself is what askDevice opens.
        SimProcess sim({"--board-file", file});
        const std::string device = sim.line();
        for (const char* cmd : {"POWER_OFF!", "OWIWA=255N=3D=2E=2F=3G=7", "OWIWA=24N=0D=17",
                                "OWIWA=255N=3D=5E=8F=170G=9"})
            EXPECT_EQ(payloadOf(askDevice(device, cmd)), "OK") << cmd;
        EXPECT_EQ(sim.command("quit"), "bye");
        EXPECT_EQ(sim.wait(), 0);
    }
    ASSERT_TRUE(fs::exists(file));
    SimProcess sim({"--board-file", file});
    const std::string device = sim.line();
    askDevice(device, "OWIWA=255N=3D=2E=2F=3G=7");
    // The 17 written at A=24 in the first run can only come back here through the board file.
    EXPECT_EQ(payloadOf(askDevice(device, "OWIRA=24N=0")), "17");
}

TEST_F(Px27SimProgram, FaultOptionReachesTheWire) {
    SimProcess sim({"--fault", "checksum=1"});
    const std::string text = askDevice(sim.line(), "VER");
    // With the checksum fault the frame still starts with the normal payload, but payloadOf
    // rejects it.
    EXPECT_EQ(text.substr(0, 10), "{PX27V1.04");
    EXPECT_FALSE(payloadOf(text).has_value()) << text;
    EXPECT_EQ(sim.command("fault none"), "ok");
}

TEST_F(Px27SimProgram, RefusesBadOptionsAndBadBoardFiles) {
    {
        SimProcess sim({"--type", "gas"});
        // A bad option exits with 2, an unreadable board file with 1, and --help with 0. Reading
        // standard error after wait still works because the pipe keeps what was written before
        // exit.
        EXPECT_EQ(sim.wait(), 2);
        EXPECT_NE(sim.errorLine().find("--type"), std::string::npos);
    }
    {
        // The temporary stream is flushed and closed at the end of this statement, before the
        // simulator starts.
        std::ofstream(at("bad.hex")) << "zz\n";
        SimProcess sim({"--board-file", at("bad.hex")});
        EXPECT_EQ(sim.wait(), 1);
        EXPECT_NE(sim.errorLine().find("bad.hex"), std::string::npos);
    }
    {
        SimProcess sim({"--help"});
        EXPECT_EQ(sim.line().rfind("usage: px27-sim", 0), 0u);
        EXPECT_EQ(sim.wait(), 0);
    }
}

}  // namespace
}  // namespace vantor::sim
