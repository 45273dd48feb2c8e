#pragma once
#include <cstdint>
#include <deque>

namespace vantor::measurement {

// How long the readings must hold within the band unless a rule says otherwise.
inline constexpr int kDefaultHoldMs = 2000;

// The settling rule: readings of one value settle once those of the last holdMs (at least two)
// all lie within the band.
struct SettleRule {
    double band = 0;
    int holdMs = kDefaultHoldMs;
};

// The rule applied to timed readings as they come. The verification run applies it to the loop
// current, the calibration trend to the input signal.
class SettleWindow {
  public:
    explicit SettleWindow(SettleRule rule) : rule_(rule) {}
    // Adds a reading; true when the value has settled with it.
    bool add(std::int64_t atMs, double value);
    // Whether the readings so far have settled.
    bool settled() const;
    // Forgets the readings: not settled until they have held again.
    void reset() { readings_.clear(); }
    const SettleRule& rule() const { return rule_; }

  private:
    struct Reading {
        std::int64_t atMs;
        double value;
    };
    SettleRule rule_;
    std::deque<Reading> readings_;
};

}  // namespace vantor::measurement
