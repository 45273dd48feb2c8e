#pragma once
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

// Summary figures of a series of measurements.
namespace vantor::bench {

struct Summary {
    double mean = 0;
    double median = 0;
    double p95 = 0;
    double max = 0;
};

// Percentiles by the nearest-rank rule: the smallest value with at least p% of the series at
// or below it.
inline double percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

inline Summary summarize(const std::vector<double>& values) {
    Summary s;
    if (values.empty()) return s;
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
    s.median = percentile(values, 50);
    s.p95 = percentile(values, 95);
    s.max = *std::max_element(values.begin(), values.end());
    return s;
}

}  // namespace vantor::bench
