#pragma once
#include <cstdint>

namespace vantor {

// Every wait and every time-out of the program goes through a Clock, so that tests can run
// long sequences (a 6.5 s DAC calibration, a 500 ms time-out) without real time passing.
class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale; only differences are meaningful.
    virtual std::int64_t nowMs() = 0;
    virtual void sleepMs(int ms) = 0;
};

// The real clock: std::chrono::steady_clock and a real sleep.
class SteadyClock final : public Clock {
  public:
    std::int64_t nowMs() override;
    void sleepMs(int ms) override;
};

// A clock that only moves when slept on or advanced by hand.
class FakeClock final : public Clock {
  public:
    std::int64_t nowMs() override { return now_; }
    void sleepMs(int ms) override {
        if (ms > 0) now_ += ms;
    }
    void advance(std::int64_t ms) { now_ += ms; }

  private:
    std::int64_t now_ = 0;
};

}  // namespace vantor
