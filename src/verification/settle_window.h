#pragma once
#include <cstdint>
#include <deque>

namespace vantor::verification {

// How long the readings must hold within the band unless a window is told otherwise.
inline constexpr int kDefaultHoldMs = 2000;

// The settling rule over timed readings of one value: settled once the readings of the last
// holdMs (at least two) all lie within the band. The verification run applies it to the loop
// current, the calibration trend to the input signal.
class SettleWindow {
  public:
    SettleWindow(double band, int holdMs) : band_(band), holdMs_(holdMs) {}
    // Adds a reading; true when the value has settled with it.
    bool add(std::int64_t atMs, double value);

  private:
    struct Reading {
        std::int64_t atMs;
        double value;
    };
    double band_;
    int holdMs_;
    std::deque<Reading> readings_;
};

}  // namespace vantor::verification
