#pragma once
#include <chrono>
#include <string>

#include "link/serial_port.h"

// A serial port that passes every call on and notes when the bytes of the current exchange
// moved: the end of sending, the first and the last received bytes. The benchmark uses it to
// tell the link's own time from the time on the wire.
namespace vantor::bench {

using SteadyTime = std::chrono::steady_clock::time_point;

struct ExchangeTimes {
    SteadyTime sent{};       // waitSent returned
    SteadyTime firstByte{};  // the first reply bytes were taken
    SteadyTime lastByte{};   // the last reply bytes were taken
    std::size_t received = 0;
};

class TimingPort final : public link::SerialPort {
  public:
    explicit TimingPort(link::SerialPort& inner) : inner_(inner) {}

    void startExchange() { times_ = {}; }
    const ExchangeTimes& times() const { return times_; }

    bool open() override { return inner_.open(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    link::Bytes takeAll() override {
        link::Bytes bytes = inner_.takeAll();
        if (!bytes.empty() && times_.sent != SteadyTime{}) {
            const auto now = std::chrono::steady_clock::now();
            if (times_.received == 0) times_.firstByte = now;
            times_.lastByte = now;
            times_.received += bytes.size();
        }
        return bytes;
    }
    void write(const link::Bytes& bytes) override { inner_.write(bytes); }
    void waitSent() override {
        inner_.waitSent();
        times_.sent = std::chrono::steady_clock::now();
    }
    std::size_t bytesWaiting() override { return inner_.bytesWaiting(); }
    bool waitForInput(int maxMs) override { return inner_.waitForInput(maxMs); }
    std::string name() const override { return inner_.name(); }

  private:
    link::SerialPort& inner_;
    ExchangeTimes times_;
};

}  // namespace vantor::bench
