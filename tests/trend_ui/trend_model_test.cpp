// The monitor's readings and the loop current as the board model holds them, and the trend and
// the steady indicator fed from there, on the fake clock.
#include <optional>

#include "board/board_model.h"
#include "trend_bench.h"

namespace vantor::testing {
namespace {

using board::Signal;
using trend::Series;

class TrendModelTest : public TrendBench {
  protected:
    board::BoardModel& model() { return session->board(); }
    std::optional<double> value(Signal signal) {
        const auto reading = model().signal(signal);
        return reading ? std::optional<double>(reading->value) : std::nullopt;
    }
};

// Every reading of a tick is in the model as the number its field shows, at the tick's time,
// also when the converter reading is the same as the tick before's.
TEST_F(TrendModelTest, ATickPutsTheNumbersItShowsIntoTheModel) {
    const std::pair<Signal, const char*> shown[] = {
        {Signal::ConverterReading, "Text_adc"},
        {Signal::Millivolts, "Text_mv"},
        {Signal::CalibratedValue, "Text_dsp"},
        {Signal::NormalisedValue, "Text_gyh"},
    };
    debugger.board().setInput(40);
    for (int tick = 0; tick < 2; ++tick) {
        SCOPED_TRACE(tick);
        monitorTick();
        for (const auto& [signal, box] : shown) {
            SCOPED_TRACE(box);
            const auto reading = model().signal(signal);
            ASSERT_TRUE(reading);
            EXPECT_EQ(reading->value, shownNumber(box));
            EXPECT_EQ(reading->atMs, clock.nowMs());
        }
    }
}

// A live value the board does not give shows "ERR": the model holds none, and the trend keeps
// the tick's other value.
TEST_F(TrendModelTest, AFailedLiveReadLeavesNoNumber) {
    monitorTick();
    failRead(0x69);
    monitorTick();
    EXPECT_EQ(text("Text_dsp"), QStringLiteral("ERR"));
    EXPECT_FALSE(model().signal(Signal::CalibratedValue));
    EXPECT_EQ(value(Signal::Millivolts), shownNumber("Text_mv"));
    EXPECT_EQ(trend->history().samples(Series::Millivolts).size(), 2u);
    EXPECT_EQ(trend->history().samples(Series::Calibrated).size(), 1u);
}

// Whatever the loop-current display is given reaches the model, with the time it was shown;
// a display without a number holds none.
TEST_F(TrendModelTest, TheLoopCurrentDisplayIsTheModelsLoopCurrent) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12.345", 12.345},    {"-------", std::nullopt}, {" 4.5mA", 4.5},
        {"ERR", std::nullopt}, {"", std::nullopt},        {"20", 20.0},
    };
    for (const auto& [shown, expected] : cases) {
        SCOPED_TRACE(shown);
        clock.advance(100);
        setText("Text_AMP", QString::fromUtf8(shown));
        EXPECT_EQ(value(Signal::LoopCurrent), expected);
        if (expected) {
            EXPECT_EQ(model().signal(Signal::LoopCurrent)->atMs, clock.nowMs());
        }
    }
    const auto& kept = trend->history().samples(Series::LoopCurrent);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.back().value, 20.0);
    EXPECT_EQ(kept.back().atMs, clock.nowMs());
}

// The indicator judges the signal by the times of its readings, not by when it is told.
TEST_F(TrendModelTest, SteadyByTheTimesOfTheReadings) {
    const int holdMs = ui::kSteadyInputRule.holdMs;
    const double band = ui::kSteadyInputRule.band;
    ui::SettledIndicator& indicator = *frames.settled;
    const std::int64_t start = clock.nowMs() + 100000;  // no moment of the monitor's ticks
    indicator.addReading({4.0, start});
    indicator.addReading({4.0 + band / 2, start + holdMs - 1});
    EXPECT_FALSE(indicator.steady()) << "held for less than the hold time";
    indicator.addReading({4.0, start + holdMs});
    EXPECT_TRUE(indicator.steady());
    EXPECT_EQ(settled(), QStringLiteral("稳定"));
    indicator.addReading({4.0 + 2 * band, start + holdMs + 1});
    EXPECT_FALSE(indicator.steady()) << "left its band";
}

}  // namespace
}  // namespace vantor::testing
