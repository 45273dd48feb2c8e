/*
 * Checks that the history keeps timestamped samples per series within a time span measured back
 * from the newest sample of any series. It also checks that the CSV export lays those samples out
 * one line per moment, with a column per series.
 */
#include "trend/trend_history.h"

#include <gtest/gtest.h>

#include "trend/trend_csv.h"

namespace vantor::trend {
namespace {

// The sample times of one series in kept order.
std::vector<std::int64_t> timesOf(const TrendHistory& history, Series series) {
    std::vector<std::int64_t> out;
    for (const Sample& s : history.samples(series)) out.push_back(s.atMs);
    return out;
}

// With a 1000 ms span and newest at 1100, the cut is at 100, and the sample at exactly 100 stays.
// With 1401 the cut moves to 401, which drops the millivolts at 100 and the loop current at 400. A
// series is pruned by the newest time of any series, not only its own.
TEST(TrendHistory, KeepsTheLastSpanOfEverySeriesAfterTheNewestSample) {
    TrendHistory history(1000);
    history.add(Series::Millivolts, 100, 1.0);
    history.add(Series::LoopCurrent, 400, 4.0);
    history.add(Series::Millivolts, 900, 2.0);
    // A sample exactly the span before the newest stays; a newer sample of any series drops it.
    history.add(Series::Calibrated, 1100, 3.0);
    EXPECT_EQ(timesOf(history, Series::Millivolts), (std::vector<std::int64_t>{100, 900}));
    EXPECT_EQ(timesOf(history, Series::LoopCurrent), (std::vector<std::int64_t>{400}));
    history.add(Series::Millivolts, 1401, 2.5);
    EXPECT_EQ(timesOf(history, Series::LoopCurrent), (std::vector<std::int64_t>{}));
    EXPECT_EQ(timesOf(history, Series::Millivolts), (std::vector<std::int64_t>{900, 1401}));
    // The time scale still starts where the history did.
    EXPECT_EQ(history.originMs(), 100);
    EXPECT_EQ(history.newestMs(), 1401);

    // Clearing also forgets the origin, so the next sample starts the time scale again.
    history.clear();
    EXPECT_TRUE(history.empty());
    EXPECT_FALSE(history.originMs());
    history.add(Series::Calibrated, 5000, 1.0);
    EXPECT_EQ(history.originMs(), 5000);
}

// Time is in seconds since the first sample, with three decimals. Samples at the same millisecond
// share a line, and series without a sample then are left empty. 1234567.8 is written as 1234568,
// seven significant digits.
TEST(TrendCsv, OneLinePerMomentWithTheSeriesReadThen) {
    struct Case {
        const char* name;
        std::vector<std::tuple<Series, std::int64_t, double>> samples;
        std::string csv;
    };
    const std::string header = "time_s,signal_mv,calibrated,loop_current_ma\n";
    const std::vector<Case> cases = {
        {"empty", {}, header},
        {"a monitor tick shares its line",
         {{Series::Millivolts, 2000, 4.335}, {Series::Calibrated, 2000, 12.5}},
         header + "0.000,4.335,12.5,\n"},
        {"lines in time order, the loop current on its own",
         {{Series::Millivolts, 1000, -10.837},
          {Series::Calibrated, 1000, 0},
          {Series::LoopCurrent, 1250, 12.0004},
          {Series::Millivolts, 1500, 8.67},
          {Series::Calibrated, 1500, 1234567.8}},
         header + "0.000,-10.837,0,\n0.250,,,12.0004\n0.500,8.67,1234568,\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A history with the default span, which holds every sample of these cases.
        TrendHistory history;
        for (const auto& [series, atMs, value] : c.samples) history.add(series, atMs, value);
        EXPECT_EQ(trendCsv(history), c.csv);
    }
}

}  // namespace
}  // namespace vantor::trend
