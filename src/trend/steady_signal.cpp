/*
 * Keeps the settle window's verdict on each reading; reset rebuilds the window from the rule,
 * emptying it.
 */
#include "trend/steady_signal.h"

namespace vantor::trend {

bool SteadySignal::add(std::int64_t atMs, double millivolts) {
    steady_ = window_.add(atMs, millivolts);
    return steady_;
}

void SteadySignal::reset() {
    window_ = verification::SettleWindow(rule_.bandMv, rule_.holdMs);
    steady_ = false;
}

}  // namespace vantor::trend
