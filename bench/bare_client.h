#pragma once
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "link/frame.h"
#include "link/tables.h"
#include "timing_port.h"

// The least a client can do for one exchange on a serial device: write the scrambled command,
// poll the descriptor and decode until the closing brace, nothing else. Its times show what
// the simulator and the pseudo-terminal cost, apart from the serial port adapter and the link.
namespace vantor::bench {

class BareClient {
  public:
    explicit BareClient(const std::string& device) {
        fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return;
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B38400);
        ::cfsetospeed(&tio, B38400);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~BareClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;

    bool ok() const { return fd_ >= 0; }

    // The decoded reply frame, or nullopt on a time-out or a port error; `times` tells when
    // the bytes moved.
    std::optional<std::string> exchange(const std::string& command, int timeoutMs,
                                        ExchangeTimes& times) {
        times = {};
        constexpr std::uint8_t kKey = link::LinkKeyTable[0];
        const auto bytes = link::scrambleCommand(command, kKey);
        if (!bytes) return std::nullopt;
        if (::write(fd_, bytes->data(), bytes->size()) != ssize_t(bytes->size()))
            return std::nullopt;
        times.sent = std::chrono::steady_clock::now();
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::string text;
        unsigned offset = link::LinkOffsetTable[kKey];
        while (text.empty() || text.back() != link::ReplyClose) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() < 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count()) + 1) <= 0) continue;
            if (p.revents & (POLLERR | POLLHUP)) return std::nullopt;
            std::uint8_t buf[256];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) continue;
            const auto now = std::chrono::steady_clock::now();
            if (times.received == 0) times.firstByte = now;
            times.lastByte = now;
            times.received += std::size_t(n);
            for (ssize_t i = 0; i < n; ++i, ++offset)
                text += static_cast<char>((buf[i] + offset) & 0xFF);
        }
        return text;
    }

  private:
    int fd_ = -1;
};

}  // namespace vantor::bench
