#pragma once
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "link/tables.h"

namespace vantor::link::testing {

// The master side of a pseudo-terminal played by a thread: it collects each scrambled command
// written to the slave side, and answers it with the payload the handler gives, scrambled as
// the debugger does (no answer for nullopt).
class PtyPeer {
  public:
    using Handler = std::function<std::optional<std::string>(const std::string& command)>;

    PtyPeer() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        slavePath_ = ::ptsname(master_);
        // Raw from the start, so nothing written before the port is opened is echoed back.
        termios tio{};
        ::tcgetattr(master_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(master_, TCSANOW, &tio);
    }
    ~PtyPeer() {
        stop();
        closeMaster();
    }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& slavePath() const { return slavePath_; }

    void start(Handler handler) {
        handler_ = std::move(handler);
        running_ = true;
        thread_ = std::thread([this] { run(); });
    }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    // Hangs up: the slave side then reads an error, as when an adapter is unplugged.
    void closeMaster() {
        stop();
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    // Replies go out in two writes, split `at` bytes in, `gapMs` apart (0: in one write).
    void splitReplies(std::size_t at, int gapMs) {
        splitAt_ = at;
        gapMs_ = gapMs;
    }
    // Raw bytes to the slave side, outside any exchange.
    void send(const Bytes& bytes) {
        if (::write(master_, bytes.data(), bytes.size()) < 0)
            throw std::runtime_error("pty write failed");
    }
    std::vector<std::string> commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }

  private:
    void run() {
        Bytes pending;
        while (running_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            std::uint8_t buf[256];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) {  // slave side not open (yet or any more)
                ::usleep(5000);
                continue;
            }
            pending.insert(pending.end(), buf, buf + n);
            const auto received = unscrambleCommand(pending);
            if (!received) continue;
            pending.clear();
            {
                std::lock_guard lock(mutex_);
                commands_.push_back(received->command);
            }
            if (const auto payload = handler_(received->command))
                reply(scrambleReply(*payload, LinkOffsetTable[received->key]));
        }
    }

    void reply(const Bytes& bytes) {
        const std::size_t at = splitAt_;
        if (at == 0 || at >= bytes.size()) return send(bytes);
        send(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at)));
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs_.load()));
        send(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end()));
    }

    int master_ = -1;
    std::atomic<std::size_t> splitAt_{0};
    std::atomic<int> gapMs_{0};
    std::string slavePath_;
    Handler handler_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
};

}  // namespace vantor::link::testing
