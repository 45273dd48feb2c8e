/*
 * Builds the trend CSV by merging every series into a map keyed by time, so readings taken at one
 * moment share a line, each cell formatted with snprintf.
 */
#include "trend/trend_csv.h"

#include <cstdio>
#include <map>

namespace vantor::trend {
namespace {

constexpr const char* kHeader = "time_s,signal_mv,calibrated,loop_current_ma\n";

std::string number(const char* format, double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string trendCsv(const TrendHistory& history) {
    std::string out = kHeader;
    // Without an origin there are no samples, so only the header is returned.
    if (!history.originMs()) return out;
    // The monitor reads the signal and the calibrated value in one tick: they share a line.
    std::map<std::int64_t, std::array<std::string, kAllSeries.size()>> lines;
    // A cell a series lacks at some moment stays an empty string, which gives an empty CSV field.
    for (std::size_t s = 0; s < kAllSeries.size(); ++s)
        for (const Sample& sample : history.samples(kAllSeries[s]))
            lines[sample.atMs][s] = number("%.7g", sample.value);
    for (const auto& [atMs, cells] : lines) {
        // Example: a moment 1500 ms after an origin of 1000 ms shows as 0.500.
        out += number("%.3f", static_cast<double>(atMs - *history.originMs()) / 1000.0);
        for (const std::string& cell : cells) out += ',' + cell;
        out += '\n';
    }
    return out;
}

}  // namespace vantor::trend
