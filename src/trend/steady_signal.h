#pragma once
#include <cstdint>
#include <optional>

#include "verification/settle_window.h"

namespace vantor::trend {

// The input signal counts as steady by the verification's settling rule: its readings of the last
// holdMs all within the band. The band is in millivolts, small against a bridge's span of a few
// millivolts per volt yet wider than the last digit shown.
struct SteadyRule {
    double bandMv = 0.005;
    int holdMs = verification::kDefaultHoldMs;
};

class SteadySignal {
  public:
    explicit SteadySignal(SteadyRule rule = {}) : rule_(rule), window_(rule.bandMv, rule.holdMs) {}

    // Adds a reading of the signal; true while it is steady.
    bool add(std::int64_t atMs, double millivolts);
    // Forgets the readings (the monitor stopped): not steady until it has held again.
    void reset();
    bool steady() const { return steady_; }

  private:
    SteadyRule rule_;
    verification::SettleWindow window_;
    bool steady_ = false;
};

}  // namespace vantor::trend
