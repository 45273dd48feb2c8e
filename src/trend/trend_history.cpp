/*
 * Keeps one deque per series, trimming every series against the newest time seen in any of them,
 * so a quiet series loses its old samples too.
 */
#include "trend/trend_history.h"

#include <algorithm>

namespace vantor::trend {

void TrendHistory::add(Series series, std::int64_t atMs, double value) {
    if (!originMs_) originMs_ = atMs;
    // The newest time only grows, so a late, older sample never pulls the cutoff back.
    newestMs_ = std::max(newestMs_.value_or(atMs), atMs);
    samples_[static_cast<std::size_t>(series)].push_back({atMs, value});
    // Example: newest 700000 with 600000 kept drops samples before 100000; one at exactly 100000
    // stays.
    const std::int64_t oldest = *newestMs_ - keptMs_;
    for (auto& kept : samples_)
        while (!kept.empty() && kept.front().atMs < oldest) kept.pop_front();
}

void TrendHistory::clear() {
    for (auto& kept : samples_) kept.clear();
    originMs_.reset();
    newestMs_.reset();
}

const std::deque<Sample>& TrendHistory::samples(Series series) const {
    return samples_[static_cast<std::size_t>(series)];
}

bool TrendHistory::empty() const {
    return std::all_of(samples_.begin(), samples_.end(),
                       [](const auto& kept) { return kept.empty(); });
}

}  // namespace vantor::trend
