#include "trend/ui/trend_window.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <optional>

#include "files/file_access.h"
#include "trend/axis_ticks.h"
#include "trend/trend_csv.h"
#include "uikit/tool_window.h"

namespace vantor::ui {
namespace {

using trend::Series;

template <class T, class... Args>
T* named(const char* name, Args&&... args) {
    auto* w = new T(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

std::size_t indexOf(Series series) {
    return static_cast<std::size_t>(series);
}

// Each series in its own colour, its value axis' labels in the same.
const std::array<QColor, trend::kAllSeries.size()> kColours = {
    QColor(0, 90, 200), QColor(200, 110, 0), QColor(0, 150, 60)};
// Each series' line width. The signal is added before the calibrated value, so it is drawn below
// it: wider, it shows on both sides of the calibrated line where the two coincide (their own
// axes put two flat lines at the same height).
const std::array<qreal, trend::kAllSeries.size()> kLineWidths = {5.0, 2.0, 2.0};
// An empty time scale still shows this much, so the first points do not fill the width.
constexpr double kShortestSpanS = 10.0;
// Ticks a value axis aims at; round numbers may make it one or two more or fewer.
constexpr int kValueTicks = 5;
constexpr int kTimeTicks = 6;

// Round ticks for the range, and as many decimals in the labels as the step needs.
void tickRound(QValueAxis& axis, double lo, double hi, int aim) {
    const trend::AxisTicks ticks = trend::roundTicks(lo, hi, aim);
    axis.setTickType(QValueAxis::TicksFixed);
    // The chart lays its grid out again for a new range, not for a new count alone: the count
    // goes first, and a count of its own takes a range of its own for a moment.
    if (axis.tickCount() != ticks.count) {
        axis.setTickCount(ticks.count);
        axis.setRange(ticks.min, ticks.max + ticks.step);
    }
    axis.setRange(ticks.min, ticks.max);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(ticks.decimals));
}

}  // namespace

TrendWindow::TrendWindow(WindowContext& context, QWidget& owner)
    : ToolWindow(owner), context_(context) {
    setObjectName(QStringLiteral("TrendWindow"));

    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignTop);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    timeAxis_ = new QValueAxis;
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    const std::array<Qt::Alignment, trend::kAllSeries.size()> sides = {
        Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
    for (std::size_t i = 0; i < series_.size(); ++i) {
        series_[i] = new QLineSeries;
        series_[i]->setPen(QPen(kColours[i], kLineWidths[i]));
        chart_->addSeries(series_[i]);
        valueAxes_[i] = new QValueAxis;
        valueAxes_[i]->setLabelsColor(kColours[i]);
        valueAxes_[i]->setTitleBrush(kColours[i]);
        chart_->addAxis(valueAxes_[i], sides[i]);
        series_[i]->attachAxis(timeAxis_);
        series_[i]->attachAxis(valueAxes_[i]);
    }
    valueAxes_[indexOf(Series::LoopCurrent)]->setRange(4, 20);
    view_ = named<QChartView>("Chart_trend", chart_);
    view_->setRenderHint(QPainter::Antialiasing);

    pause_ = named<QPushButton>("Command_trend_pause");
    pause_->setCheckable(true);
    clear_ = named<QPushButton>("Command_trend_clear");
    file_ = named<QLineEdit>("Text_trend_file");
    csv_ = named<QPushButton>("Command_trend_csv");
    png_ = named<QPushButton>("Command_trend_png");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pause_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(csv_);
    buttons->addWidget(png_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    // The whole width for the export path, which is often long.
    layout->addWidget(file_);
    // Fits beside the calibration frame on the smallest screen (1024 × 768).
    resize(400, 400);
    retranslate();
    redraw();

    connect(pause_, &QPushButton::toggled, this, &TrendWindow::setPaused);
    connect(clear_, &QPushButton::clicked, this, &TrendWindow::clear);
    connect(csv_, &QPushButton::clicked, this, [this] {
        const QString path = exportPath(QStringLiteral("csv"), tr("CSV文件 (*.csv)"));
        if (!path.isEmpty()) exportCsv(path);
    });
    connect(png_, &QPushButton::clicked, this, [this] {
        const QString path = exportPath(QStringLiteral("png"), tr("PNG图像 (*.png)"));
        if (!path.isEmpty()) exportPng(path);
    });
}

void TrendWindow::retranslate() {
    setWindowTitle(tr("趋势图"));
    series_[indexOf(Series::Millivolts)]->setName(tr("信号(mV)"));
    series_[indexOf(Series::Calibrated)]->setName(tr("校准值"));
    series_[indexOf(Series::LoopCurrent)]->setName(tr("回路电流(mA)"));
    timeAxis_->setTitleText(tr("时间(s)"));
    pause_->setText(paused_ ? tr("继续") : tr("暂停"));
    pause_->setToolTip(tr("暂停时不再添加新的点"));
    clear_->setText(tr("清除"));
    csv_->setText(tr("导出CSV"));
    png_->setText(tr("导出PNG"));
    file_->setPlaceholderText(tr("导出文件路径"));
    file_->setToolTip(tr("导出CSV和PNG时使用此路径，扩展名自动添加"));
}

void TrendWindow::open(bool activate) {
    showPlaced(activate);
}

void TrendWindow::place() {
    // Left of the calibration frame, its top right at the frame's top left: the standard values,
    // the acquisition buttons and the output values stay in view.
    const QWidget* calibration = context_.controls().calibration.frame;
    const QSize frame = frameGeometry().size() - geometry().size() + size();
    const QPoint topLeft = calibration->mapToGlobal(QPoint(-frame.width(), 0));
    move(keptOnScreen(topLeft, frame, owner()));
}

void TrendWindow::addMonitorReading(std::optional<double> millivolts,
                                    std::optional<double> calibrated, std::int64_t atMs) {
    const bool added = add(Series::Millivolts, atMs, millivolts);
    if (add(Series::Calibrated, atMs, calibrated) || added) redraw();
}

void TrendWindow::addMonitorTick() {
    const board::BoardModel& board = context_.session().board();
    const auto value = [&board](board::Signal signal) -> std::optional<double> {
        if (const auto reading = board.signal(signal)) return reading->value;
        return std::nullopt;
    };
    addMonitorReading(value(board::Signal::Millivolts), value(board::Signal::CalibratedValue),
                      context_.session().clock().nowMs());
}

void TrendWindow::addLoopCurrent(const board::SignalReading& reading) {
    if (add(Series::LoopCurrent, reading.atMs, reading.value)) redraw();
}

bool TrendWindow::add(Series series, std::int64_t atMs, std::optional<double> value) {
    if (paused_ || !value) return false;
    history_.add(series, atMs, *value);
    return true;
}

void TrendWindow::setPaused(bool paused) {
    paused_ = paused;
    if (pause_->isChecked() != paused) pause_->setChecked(paused);
    retranslate();
}

void TrendWindow::clear() {
    history_.clear();
    redraw();
}

void TrendWindow::redraw() {
    const auto origin = history_.originMs();
    const auto seconds = [&origin](std::int64_t atMs) {
        return static_cast<double>(atMs - origin.value_or(atMs)) / 1000.0;
    };
    std::optional<double> first;
    double last = 0;
    for (Series series : trend::kAllSeries) {
        const auto& samples = history_.samples(series);
        QList<QPointF> points;
        points.reserve(2 * static_cast<qsizetype>(samples.size()) + 1);
        const bool held = series == Series::LoopCurrent;
        for (const trend::Sample& s : samples) {
            // The loop current comes when its reading changes: each holds until the next.
            if (held && !points.isEmpty()) points.append({seconds(s.atMs), points.last().y()});
            points.append({seconds(s.atMs), s.value});
        }
        if (held && !points.isEmpty() && history_.newestMs())
            points.append({seconds(*history_.newestMs()), points.last().y()});
        series_[indexOf(series)]->replace(points);
        if (samples.empty()) continue;
        first = std::min(first.value_or(points.first().x()), points.first().x());
        last = std::max(last, points.last().x());
        const auto [lo, hi] = std::minmax_element(
            samples.begin(), samples.end(),
            [](const trend::Sample& a, const trend::Sample& b) { return a.value < b.value; });
        // A flat line sits in the middle of its axis rather than on its edge.
        const double margin = std::max((hi->value - lo->value) * 0.1, 0.01);
        tickRound(*valueAxes_[indexOf(series)], lo->value - margin, hi->value + margin,
                  kValueTicks);
    }
    // The loop current's axis only while there is one to show (calibration mode reads none).
    const bool current = !history_.samples(Series::LoopCurrent).empty();
    valueAxes_[indexOf(Series::LoopCurrent)]->setVisible(current);
    tickRound(*timeAxis_, first.value_or(0), std::max(last, first.value_or(0) + kShortestSpanS),
              kTimeTicks);
}

QString TrendWindow::exportPath(const QString& suffix, const QString& filter) {
    QString path = file_->text().trimmed();
    if (path.isEmpty())
        return QFileDialog::getSaveFileName(this, tr("导出趋势"), QString(), filter);
    // One path for both exports: a suffix typed into the box gives way to the export's own.
    const QFileInfo info(path);
    const QString typed = info.suffix().toLower();
    if (typed == QLatin1String("csv") || typed == QLatin1String("png"))
        path.chop(info.suffix().size() + 1);
    return path + QLatin1Char('.') + suffix;
}

bool TrendWindow::exportCsv(const QString& path) {
    const QByteArray csv = QByteArray::fromStdString(trend::trendCsv(history_));
    if (const auto written = files::writeFileWhole(path, csv); !written.ok()) {
        context_.message(written.message);
        return false;
    }
    context_.setStatus(tr("趋势已导出到“%1”。").arg(path));
    return true;
}

bool TrendWindow::exportPng(const QString& path) {
    const QPixmap image = view_->grab();
    const auto written =
        files::writeFileWhole(path, [&image](QIODevice& file) { return image.save(&file, "PNG"); });
    if (!written.ok()) {
        context_.message(written.message);
        return false;
    }
    context_.setStatus(tr("趋势图已导出到“%1”。").arg(path));
    return true;
}

}  // namespace vantor::ui
