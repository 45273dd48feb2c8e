// The whole window against a simulated debugger on a pseudo-terminal, in real time: the trend
// follows the monitor's own timer and the input set as the demo bench sets it.
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineSeries>
#include <QThread>
#include <functional>

#include "support/pty_window.h"
#include "text/number_text.h"
#include "trend/ui/settled_indicator.h"
#include "trend/ui/trend_window.h"

namespace vantor::testing {
namespace {

using trend::Series;

class PtyTrend : public PtyWindow {
  protected:
    static constexpr int kBenchPort = 7;
    PtyTrend() : PtyWindow(kBenchPort) {}

    void SetUp() override {
        trendWindow = window->findChild<ui::TrendWindow*>();
        ASSERT_TRUE(trendWindow);
        host.setInput(25);
        click("Command1_find_com");
        click("Command_read_all");
        ASSERT_EQ(status.status(), "数据读取更新完毕。");
        click("Command_jz_en");
        ASSERT_TRUE(find<QTimer>("Timer_adc")->isActive());
    }
    // Lets the window's timers and jobs run until `done` or the time is up.
    bool runUntil(const std::function<bool()>& done, int ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done()) {
            if (elapsed.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return true;
    }
    const std::deque<trend::Sample>& samples(Series series) const {
        return trendWindow->history().samples(series);
    }
    QString settled() const { return find<QLabel>("Label_settled")->text(); }

    ui::TrendWindow* trendWindow = nullptr;
};

TEST_F(PtyTrend, StepOfTheInputShowsInTheTrendAndSettlesWithinItsHoldTime) {
    ASSERT_TRUE(trendWindow->isVisible());
    ASSERT_TRUE(runUntil([this] { return settled() == QStringLiteral("稳定"); }, 15000));
    const double before = samples(Series::Millivolts).back().value;
    const std::size_t count = samples(Series::Millivolts).size();

    host.setInput(75);
    ASSERT_TRUE(
        runUntil([&] { return samples(Series::Millivolts).back().value > before + 1.0; }, 5000));
    QElapsedTimer sinceStep;
    sinceStep.start();
    EXPECT_EQ(settled(), QStringLiteral("未稳定"));
    EXPECT_GT(samples(Series::Millivolts).size(), count);
    // The chart shows what the history holds.
    auto* line = trendWindow->chartView()->chart()->series().at(0);
    EXPECT_EQ(static_cast<std::size_t>(qobject_cast<QLineSeries*>(line)->count()),
              samples(Series::Millivolts).size());

    const int holdMs = ui::kSteadyInputRule.holdMs;
    ASSERT_TRUE(runUntil([this] { return settled() == QStringLiteral("稳定"); }, holdMs + 5000));
    EXPECT_GE(sinceStep.elapsed(), holdMs - 100);
    // Every reading after the step is the new value: a clean step.
    const auto& signal = samples(Series::Millivolts);
    EXPECT_DOUBLE_EQ(signal.back().value, signal[signal.size() - 2].value);
}

TEST_F(PtyTrend, LoopCurrentReadOutsideCalibrationModeJoinsTheTrend) {
    ASSERT_TRUE(runUntil([this] { return !samples(Series::Millivolts).empty(); }, 5000));
    EXPECT_TRUE(samples(Series::LoopCurrent).empty());
    click("Command_jz_en");
    ASSERT_FALSE(find<QTimer>("Timer_adc")->isActive());
    // The current display's own readings, every interval of its timer.
    ASSERT_TRUE(runUntil([this] { return !samples(Series::LoopCurrent).empty(); }, 10000));
    const double shown = vantor::text::leadingNumberIfAny(text("Text_AMP").toStdString()).value();
    EXPECT_DOUBLE_EQ(samples(Series::LoopCurrent).back().value, shown);
    EXPECT_GT(shown, 3.5);
    EXPECT_LT(shown, 20.5);
}

}  // namespace
}  // namespace vantor::testing
