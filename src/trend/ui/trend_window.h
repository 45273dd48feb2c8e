#pragma once
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

#include "board/board_model.h"
#include "trend/trend_history.h"
#include "uikit/tool_window.h"
#include "uikit/window_context.h"

class QChart;
class QChartView;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QValueAxis;

namespace vantor::ui {

// "趋势图": a tool window of the main window that plots the live values of calibration mode over
// the last minutes: the input signal and the calibrated value of every monitor tick, and the
// loop current whenever its shown reading changes (drawn as held until the next). It adds no
// reading of its own. Pause stops adding points, clear empties it; the kept points go to a CSV
// file, the chart to a PNG image.
class TrendWindow : public ToolWindow {
    Q_OBJECT
  public:
    TrendWindow(WindowContext& context, QWidget& owner);

    // Shows the window above its owner; the first time left of the calibration frame, over steps
    // 1 to 6, clear of the acquisition buttons and the output values. `activate` also gives it
    // the keyboard (a click on "趋势图"; calibration mode starting leaves it with the window).
    void open(bool activate = true);

    // A monitor tick's values at one moment, so that they share a line of the CSV file; a
    // value the window does not show as a number is none and adds no point.
    void addMonitorReading(std::optional<double> millivolts, std::optional<double> calibrated,
                           std::int64_t atMs);
    // The input signal and the calibrated value the board model holds, as a monitor tick has
    // just shown them, at the tick's end.
    void addMonitorTick();
    // The ammeter's reading shown, with the time it was shown.
    void addLoopCurrent(const board::SignalReading& reading);

    void setPaused(bool paused);
    bool paused() const { return paused_; }
    void clear();
    // Writes the kept points as CSV, or the chart as it is shown as PNG; false with a message
    // when the file cannot be written.
    bool exportCsv(const QString& path);
    bool exportPng(const QString& path);

    const trend::TrendHistory& history() const { return history_; }
    QChartView* chartView() const { return view_; }

  private:
    void place() override;
    void retranslate() override;
    // Keeps the value at that moment, unless paused; false when nothing was kept.
    bool add(trend::Series series, std::int64_t atMs, std::optional<double> value);
    void redraw();
    // The file of the path box with this suffix, or one asked for; empty when none is given.
    QString exportPath(const QString& suffix, const QString& filter);

    WindowContext& context_;
    bool paused_ = false;
    trend::TrendHistory history_;

    QChart* chart_;
    QChartView* view_;
    std::array<QLineSeries*, trend::kAllSeries.size()> series_;
    QValueAxis* timeAxis_;
    std::array<QValueAxis*, trend::kAllSeries.size()> valueAxes_;
    QPushButton* pause_;
    QPushButton* clear_;
    QPushButton* csv_;
    QPushButton* png_;
    QLineEdit* file_;
};

}  // namespace vantor::ui
