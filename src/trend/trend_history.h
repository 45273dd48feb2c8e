#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>

// The live values of calibration mode over the last minutes, as the trend plots them.
namespace vantor::trend {

// The values plotted: the input signal and the calibrated value read by each monitor tick, and
// the loop current whenever it is read.
enum class Series { Millivolts, Calibrated, LoopCurrent };
inline constexpr std::array<Series, 3> kAllSeries = {Series::Millivolts, Series::Calibrated,
                                                     Series::LoopCurrent};

struct Sample {
    std::int64_t atMs;
    double value;
};

// Ten minutes of readings: at the monitor's two readings a second, a few thousand samples.
inline constexpr std::int64_t kKeptMs = 10 * 60 * 1000;

// The samples of each series, oldest first; a sample older than keptMs before the newest of any
// series is dropped.
class TrendHistory {
  public:
    explicit TrendHistory(std::int64_t keptMs = kKeptMs) : keptMs_(keptMs) {}

    void add(Series series, std::int64_t atMs, double value);
    void clear();

    const std::deque<Sample>& samples(Series series) const;
    bool empty() const;
    // Where the time scale starts: the first sample since the history was made or cleared.
    std::optional<std::int64_t> originMs() const { return originMs_; }
    std::optional<std::int64_t> newestMs() const { return newestMs_; }

  private:
    std::int64_t keptMs_;
    std::array<std::deque<Sample>, kAllSeries.size()> samples_;
    std::optional<std::int64_t> originMs_;
    std::optional<std::int64_t> newestMs_;
};

}  // namespace vantor::trend
