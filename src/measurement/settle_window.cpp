#include "measurement/settle_window.h"

#include <algorithm>

namespace vantor::measurement {

bool SettleWindow::add(std::int64_t atMs, double value) {
    readings_.push_back({atMs, value});
    // Drop the oldest readings until the rest lie within the band (readings come rounded to
    // their last digit: a spread on the band's edge is within it).
    constexpr double kEdge = 1e-9;
    const auto spread = [this] {
        const auto [lo, hi] = std::minmax_element(
            readings_.begin(), readings_.end(),
            [](const Reading& a, const Reading& b) { return a.value < b.value; });
        return hi->value - lo->value;
    };
    while (readings_.size() > 1 && spread() > rule_.band + kEdge) readings_.pop_front();
    return settled();
}

bool SettleWindow::settled() const {
    return readings_.size() >= 2 && readings_.back().atMs - readings_.front().atMs >= rule_.holdMs;
}

}  // namespace vantor::measurement
