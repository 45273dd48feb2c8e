#pragma once
#include <QChart>
#include <QChartView>
#include <QLineSeries>

#include "calibration_ui/calibration_bench.h"
#include "text/number_text.h"
#include "trend/ui/settled_indicator.h"
#include "trend/ui/trend_window.h"

namespace vantor::testing {

// The calibration frames on the simulated board in calibration mode, on the fake clock: the
// monitor ticks as the window's timer would, every interval.
class TrendBench : public CalibrationBench {
  protected:
    static constexpr int kTickMs = 500;

    void SetUp() override {
        trend = frames.trend;
        ASSERT_TRUE(trend);
        readAll();
        startCalibrationMode();
    }
    // One monitor tick after the timer's interval.
    void monitorTick() {
        clock.advance(kTickMs);
        tick("Timer_adc");
    }
    // The points the chart shows of a series (in the order of trend::kAllSeries).
    QList<QPointF> points(trend::Series series) const {
        const auto all = trend->chartView()->chart()->series();
        return qobject_cast<QLineSeries*>(all.at(static_cast<qsizetype>(series)))->points();
    }
    QString settled() const { return find<QLabel>("Label_settled")->text(); }
    // The number a value box shows ("4.335mV" is 4.335).
    double shownNumber(const std::string& box) const {
        const auto value = vantor::text::leadingNumberIfAny(text(box).toStdString());
        EXPECT_TRUE(value) << box << " shows no number";
        return value.value_or(0);
    }

    ui::TrendWindow* trend = nullptr;
};

}  // namespace vantor::testing
