// The trend of calibration mode against the in-process simulated board on the fake clock.
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QValueAxis>
#include <cmath>

#include "i18n/language.h"
#include "trend_bench.h"

namespace vantor::testing {
namespace {

using trend::Series;

// The indicator's Chinese texts for steady and not steady; the language test below pairs the first
// with "Steady".
const QString kSteady = QStringLiteral("稳定");
const QString kMoving = QStringLiteral("未稳定");

class TrendWindowTest : public TrendBench {};

// Calibration mode, started in SetUp, already shows the window. After closing it, the button must
// reopen it without sending any command to the board.
TEST_F(TrendWindowTest, ShownWhenCalibrationModeStartsAndFromItsButton) {
    EXPECT_TRUE(trend->isVisible());
    trend->close();
    click("Command_trend");
    EXPECT_TRUE(trend->isVisible());
    EXPECT_TRUE(sent.empty()) << "showing the trend talks to the board";
}

// The input steps from 20 to 80 before the fifth tick. Each tick must add exactly one point to the
// signal and calibrated series, matching the numbers their boxes show.
TEST_F(TrendWindowTest, EveryTickAddsAPointAndAStepOfTheInputShowsAsAStep) {
    debugger.board().setInput(20);
    std::vector<double> shown;
    for (int i = 0; i < 8; ++i) {
        if (i == 4) debugger.board().setInput(80);
        monitorTick();
        shown.push_back(shownNumber("Text_mv"));
        const auto signal = points(Series::Millivolts);
        ASSERT_EQ(signal.size(), i + 1);
        EXPECT_EQ(points(Series::Calibrated).size(), i + 1);
        EXPECT_DOUBLE_EQ(signal.last().y(), shown.back());
        EXPECT_DOUBLE_EQ(points(Series::Calibrated).last().y(), shownNumber("Text_dsp"));
        if (i > 0) {
            // Point x values are seconds, so ticks 500 ms apart must be at least 0.5 apart.
            EXPECT_GE(signal[i].x() - signal[i - 1].x(), kTickMs / 1000.0);
        }
    }
    // Flat, one step up, flat again.
    const auto signal = points(Series::Millivolts);
    // Only the change from the fourth to the fifth point rises, by more than 1 mV. Every other
    // neighbouring pair is equal.
    for (int i = 1; i < 8; ++i) {
        if (i == 4) {
            EXPECT_GT(signal[i].y() - signal[i - 1].y(), 1.0);
        } else {
            EXPECT_DOUBLE_EQ(signal[i].y(), signal[i - 1].y()) << i;
        }
    }
    EXPECT_TRUE(points(Series::LoopCurrent).isEmpty()) << "calibration mode reads no current";
}

// holdMs / kTickMs + 1 ticks span that many intervals less one. For a 2000 ms hold with 500 ms
// ticks that is 5 ticks, 2000 ms from first to last.
TEST_F(TrendWindowTest, SettledTurnsOnWithinItsHoldTimeAfterAStep) {
    const int holdMs = ui::kSteadyInputRule.holdMs;
    debugger.board().setInput(30);
    EXPECT_EQ(settled(), QString()) << "judged before any reading";
    for (int i = 0; i <= holdMs / kTickMs; ++i) monitorTick();
    ASSERT_EQ(settled(), kSteady);

    debugger.board().setInput(60);
    monitorTick();
    const std::int64_t stepAt = clock.nowMs();
    EXPECT_EQ(settled(), kMoving) << "steady right after the step";
    // Ticks run to two intervals past the hold after the step. The expected text flips to steady
    // exactly when the time since the step reaches holdMs.
    while (clock.nowMs() - stepAt < holdMs + 2 * kTickMs) {
        monitorTick();
        SCOPED_TRACE(clock.nowMs() - stepAt);
        EXPECT_EQ(settled(), clock.nowMs() - stepAt >= holdMs ? kSteady : kMoving);
    }

    // Leaving calibration mode stops the monitor, and the indicator text must go back to empty.
    click("Command_jz_en");
    ASSERT_FALSE(calibrationModeOn());
    EXPECT_EQ(settled(), QString()) << "still judged with the monitor stopped";
}

// While paused, a tick still reads the board but adds nothing to the history or chart. After
// resume, one tick adds one point. Clearing empties every series, and the next point starts at x =
// 0.
TEST_F(TrendWindowTest, PauseStopsAddingPointsAndClearEmpties) {
    monitorTick();
    monitorTick();
    click("Command_trend_pause");
    EXPECT_TRUE(trend->paused());
    debugger.board().setInput(90);
    monitorTick();
    EXPECT_EQ(points(Series::Millivolts).size(), 2);
    EXPECT_EQ(trend->history().samples(Series::Millivolts).size(), 2u);
    click("Command_trend_pause");
    monitorTick();
    EXPECT_EQ(points(Series::Millivolts).size(), 3);

    click("Command_trend_clear");
    EXPECT_TRUE(trend->history().empty());
    for (Series s : trend::kAllSeries) EXPECT_TRUE(points(s).isEmpty());
    monitorTick();
    ASSERT_EQ(points(Series::Millivolts).size(), 1);
    EXPECT_DOUBLE_EQ(points(Series::Millivolts).first().x(), 0.0) << "time starts again";
}

// "-------" and "ERR" are not numbers and are skipped. Only 12.345 at +100 ms and 4.000 at +400 ms
// are kept.
TEST_F(TrendWindowTest, LoopCurrentShownIsKeptWhenItIsANumberAndHeldUntilTheNext) {
    monitorTick();
    for (const char* shown : {"12.345", "-------", "ERR", "4.000"}) {
        clock.advance(100);
        setText("Text_AMP", QString::fromLatin1(shown));
    }
    const auto& kept = trend->history().samples(Series::LoopCurrent);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_DOUBLE_EQ(kept[0].value, 12.345);
    EXPECT_DOUBLE_EQ(kept[1].value, 4.0);
    monitorTick();
    // Drawn as steps: 12.345 until the 4 mA reading, 4 mA up to the newest tick.
    const double first = points(Series::Millivolts).first().x();
    const double newest = points(Series::Millivolts).last().x();
    EXPECT_EQ(
        points(Series::LoopCurrent),
        (QList<QPointF>{
            {first + 0.1, 12.345}, {first + 0.4, 12.345}, {first + 0.4, 4.0}, {newest, 4.0}}));
}

// Builds each expected line with the formats the export uses: seconds since the first tick to
// three decimals, values to seven significant digits, and an empty loop current column. A last
// line then holds only a loop current.
TEST_F(TrendWindowTest, CsvExportHoldsEveryReadingOfTheTrend) {
    QTemporaryDir dir;
    std::vector<std::string> expected = {"time_s,signal_mv,calibrated,loop_current_ma"};
    std::int64_t origin = -1;
    for (double input : {10.0, 10.0, 75.0}) {
        debugger.board().setInput(input);
        monitorTick();
        // The first tick's time is the CSV's zero.
        if (origin < 0) origin = clock.nowMs();
        char line[96];
        std::snprintf(line, sizeof line, "%.3f,%.7g,%.7g,",
                      static_cast<double>(clock.nowMs() - origin) / 1000.0, shownNumber("Text_mv"),
                      shownNumber("Text_dsp"));
        expected.push_back(line);
    }
    // The shown "15.250" is expected back as 15.25, with the trailing zero dropped.
    clock.advance(100);
    setText("Text_AMP", QStringLiteral("15.250"));
    char line[64];
    std::snprintf(line, sizeof line, "%.3f,,,15.25",
                  static_cast<double>(clock.nowMs() - origin) / 1000.0);
    expected.push_back(line);

    // The suffix typed gives way to the export's own.
    setText("Text_trend_file", dir.filePath(QStringLiteral("bench.png")));
    click("Command_trend_csv");
    // Written as bench.csv although bench.png was typed.
    QFile file(dir.filePath(QStringLiteral("bench.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The file ends with a newline, so splitting gives one empty element after the last line,
    // hence the + 1 and the check below.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size()) + 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[static_cast<qsizetype>(i)].toStdString(), expected[i]);
    EXPECT_TRUE(lines.last().isEmpty());
    // A good export raises no message and names the file in the status line.
    EXPECT_TRUE(prompter.messages().empty());
    EXPECT_NE(status.status().find("bench.csv"), std::string::npos);
}

// Both exports into a folder that does not exist must raise exactly one message each. The message
// names the path with its added suffix (path + "."). The folder must not be created and the chart
// must keep its point.
TEST_F(TrendWindowTest, ExportToAFolderThatIsNotThereSaysSoAndKeepsThePoints) {
    monitorTick();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/trend"));
    setText("Text_trend_file", path);
    for (const char* button : {"Command_trend_csv", "Command_trend_png"}) {
        SCOPED_TRACE(button);
        prompter.clear();
        click(button);
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_NE(prompter.messages()[0].find((path + QStringLiteral(".")).toStdString()),
                  std::string::npos);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(points(Series::Millivolts).size(), 1);
}

// For each export type, a symbolic link is replaced by a regular file of the export, and the file
// it pointed to keeps its text. A FIFO of the same kind is refused with one message naming it and
// is left as it was.
TEST_F(TrendWindowTest, ExportsReplaceALinkAndNeverWriteThroughAFifo) {
    monitorTick();
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    for (const char* suffix : {"csv", "png"}) {
        SCOPED_TRACE(suffix);
        const QString target = at("target.") + QLatin1String(suffix);
        const QString link = at("link.") + QLatin1String(suffix);
        const QString pipe = at("pipe.") + QLatin1String(suffix);
        const std::string button = std::string("Command_trend_") + suffix;
        {
            QFile kept(target);
            ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
            kept.write("the link's target");
        }
        ASSERT_TRUE(QFile::link(target, link));
        // mkfifo gives 0 when the pipe was made, with read and write for the owner only.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        prompter.clear();
        setText("Text_trend_file", link);
        click(button.c_str());
        EXPECT_TRUE(prompter.messages().empty());
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        // More than 20 bytes, longer than the 17-byte target text, so the export's own content was
        // written there.
        EXPECT_GT(QFileInfo(link).size(), 20);
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the link's target"));

        setText("Text_trend_file", pipe);
        click(button.c_str());
        EXPECT_EQ(prompter.messages(),
                  std::vector<std::string>{"“" + pipe.toStdString() +
                                           "”是命名管道（FIFO），不是普通文件，没有写入。"});
        EXPECT_FALSE(QFileInfo(pipe).isFile());
    }
}

// Three ticks so the signal has a line to draw. The saved image must be the view's size in device
// pixels and contain more than 20 pixels of the signal's exact colour.
TEST_F(TrendWindowTest, PngExportIsAnImageOfTheChart) {
    for (double input : {10.0, 50.0, 50.0}) {
        debugger.board().setInput(input);
        monitorTick();
    }
    QTemporaryDir dir;
    setText("Text_trend_file", dir.filePath(QStringLiteral("bench")));
    click("Command_trend_png");
    ASSERT_TRUE(prompter.messages().empty());
    const QImage image(dir.filePath(QStringLiteral("bench.png")));
    ASSERT_FALSE(image.isNull());
    const auto* view = trend->chartView();
    EXPECT_EQ(image.size(), view->size() * view->devicePixelRatio());
    // The chart as drawn: the signal's line in its colour.
    int signalPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            signalPixels += image.pixelColor(x, y) == QColor(0, 90, 200);
    EXPECT_GT(signalPixels, 20);
}

// After settling, a step of the input is made while watching the two boxes a tick fills after the
// signal. Whenever one of them changes while the shown signal is already outside the band, the
// indicator text is recorded. None of those records may say steady.
TEST_F(TrendWindowTest, UnsettledAsSoonAsTheShownSignalLeavesItsBand) {
    debugger.board().setInput(30);
    for (int i = 0; i <= ui::kSteadyInputRule.holdMs / kTickMs; ++i) monitorTick();
    ASSERT_EQ(settled(), kSteady);
    const double steadyMv = shownNumber("Text_mv");
    // The indicator each time the window shows one more value of the tick after the signal.
    QStringList whileMoved;
    for (const char* box : {"Text_dsp", "Text_gyh"})
        QObject::connect(find<QLineEdit>(box), &QLineEdit::textChanged, trend, [&] {
            if (std::abs(shownNumber("Text_mv") - steadyMv) > ui::kSteadyInputRule.band)
                whileMoved << settled();
        });
    debugger.board().setInput(60);
    monitorTick();
    ASSERT_FALSE(whileMoved.isEmpty()) << "the tick showed nothing after the signal";
    EXPECT_FALSE(whileMoved.contains(kSteady)) << whileMoved.join(' ').toStdString();
}

// The ticks of a value axis, from its lowest to its highest.
std::vector<double> ticksOf(const QValueAxis& axis) {
    // Ticks are evenly spaced from min to max over tickCount - 1 intervals.
    std::vector<double> ticks;
    for (int i = 0; i < axis.tickCount(); ++i)
        ticks.push_back(axis.min() + (axis.max() - axis.min()) * i / (axis.tickCount() - 1));
    return ticks;
}

// Whether every tick is a whole multiple of one step of 1, 2 or 5 times a power of ten, and the
// labels show them with as many decimals as that step needs.
::testing::AssertionResult roundTicks(const QValueAxis& axis) {
    const std::vector<double> ticks = ticksOf(axis);
    if (ticks.size() < 2) return ::testing::AssertionFailure() << "fewer than two ticks";
    const double step = ticks[1] - ticks[0];
    // The power of ten at or below the step; the 1e-9 keeps an exact power such as 0.01 from
    // dropping a decade. For step 0.005, log10 is about -2.3, so the power is 0.001 and the
    // mantissa 5.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / power;
    if (std::abs(mantissa - std::round(mantissa)) > 1e-6 ||
        !QList<double>{1, 2, 5}.contains(std::round(mantissa)))
        return ::testing::AssertionFailure() << "step " << step;
    for (const double tick : ticks)
        if (std::abs(tick / step - std::round(tick / step)) > 1e-6)
            return ::testing::AssertionFailure() << "tick " << tick << " of step " << step;
    // Decimals are minus the step's decade, not below zero: step 0.005 needs 3, so the format must
    // be "%.3f"; step 5 needs 0.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    if (axis.labelFormat() != QStringLiteral("%.%1f").arg(decimals))
        return ::testing::AssertionFailure()
               << axis.labelFormat().toStdString() << " for step " << step;
    return ::testing::AssertionSuccess();
}

// Readings with many digits, then flat ones, so each value axis has an awkward range. Every one of
// the four axes must be a value axis whose ticks pass the check above.
TEST_F(TrendWindowTest, AxesTickAtRoundNumbers) {
    // Inputs that give readings with many digits, then flat.
    for (const double input : {31.7, 33.9, 37.3, 37.3, 37.3}) {
        debugger.board().setInput(input);
        monitorTick();
    }
    // Two close loop currents set on the box directly give the loop current axis a narrow range.
    find<QLineEdit>("Text_AMP")->setText(QStringLiteral("13.617"));
    find<QLineEdit>("Text_AMP")->setText(QStringLiteral("13.629"));
    const auto axes = trend->chartView()->chart()->axes();
    ASSERT_EQ(axes.size(), 4);
    for (QAbstractAxis* axis : axes) {
        const auto* values = qobject_cast<QValueAxis*>(axis);
        ASSERT_TRUE(values);
        EXPECT_TRUE(roundTicks(*values))
            << axis->titleText().toStdString() << " " << values->min() << " … " << values->max();
    }
}

TEST_F(TrendWindowTest, TheTimeGridIsDrawnAtItsTicksAlsoWhenTheirNumberChanges) {
    // Past 30 s the time axis goes from three steps of 10 s to four, while it is shown.
    QChartView* view = trend->chartView();
    // Sixty-one ticks put the newest point at 30 s (60 intervals of 0.5 s). Three more reach 31.5
    // s, where the axis needs 0 to 40 in steps of 10, five ticks.
    for (int i = 0; i < 61; ++i) monitorTick();
    // Painting once here makes the later grab follow a change of tick count on a chart already
    // drawn.
    view->grab();  // drawn with three steps
    for (int i = 0; i < 3; ++i) monitorTick();
    QApplication::processEvents();
    QChart* chart = view->chart();
    auto* time = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
    ASSERT_EQ(time->tickCount(), 5);
    // The columns of the plot that are grey from top to bottom (the grid's lines are drawn
    // smoothed, in shades of their colour).
    const QImage image = view->grab().toImage();
    // The plot area mapped from chart to scene to view pixels, the coordinates of the grabbed
    // image.
    const QRect plot = view->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect();
    std::vector<int> drawn;  // inside the plot's edges, which have lines of their own
    for (int x = plot.left() + 3; x <= plot.right() - 3; ++x) {
        int grid = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            grid += image.pixelColor(x, y).lightness() < 248;
        // A column counts as grid when more than half the plot's height is darker than lightness
        // 248. Columns within 2 px of the last one found are one smoothed line.
        if (grid > plot.height() / 2 && (drawn.empty() || x - drawn.back() > 2)) drawn.push_back(x);
    }
    // Where the ticks are.
    std::vector<int> ticks;
    // Each tick's x position in view pixels, mapped through the first series.
    for (const double t : ticksOf(*time)) {
        const QPointF inChart = chart->mapToPosition({t, 0}, chart->series().at(0));
        ticks.push_back(view->mapFromScene(chart->mapToScene(inChart)).x());
    }
    // The first and last ticks sit on the plot's edges, which were skipped. So the drawn lines
    // must match the inner ticks, each within 2 px.
    ASSERT_EQ(drawn.size(), ticks.size() - 2) << "the inner grid lines";
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], ticks[i + 1], 2);
}

// Thirty flat readings are fed straight to the window. Both lines must sit at the same height, and
// the signal's colour must still show in the plot, not hidden under the calibrated line.
TEST_F(TrendWindowTest, TheSignalShowsWhereItsLineAndTheCalibratedOneCoincide) {
    // Flat readings of round values: each line in the middle of its own axis, at one height.
    for (int i = 0; i < 30; ++i) {
        clock.advance(kTickMs);
        trend->addMonitorReading(5.0, 12.0, clock.nowMs());
    }
    const auto signal = points(Series::Millivolts), calibrated = points(Series::Calibrated);
    QChartView* view = trend->chartView();
    QChart* chart = view->chart();
    ASSERT_EQ(chart->mapToPosition(signal.last(), chart->series().at(0)).y(),
              chart->mapToPosition(calibrated.last(), chart->series().at(1)).y());
    // Both colours are drawn in the plot (the legend and the axes' labels have them too).
    const QImage image = view->grab().toImage();
    const QRect plot = view->mapFromScene(chart->mapToScene(chart->plotArea())).boundingRect();
    int signalPixels = 0, calibratedPixels = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x) {
            signalPixels += image.pixelColor(x, y) == QColor(0, 90, 200);
            calibratedPixels += image.pixelColor(x, y) == QColor(200, 110, 0);
        }
    EXPECT_GT(signalPixels, 100) << "the signal hidden under the calibrated value";
    EXPECT_GT(calibratedPixels, 100);
}

// The indicator is settled and the trend paused first, so the pause button and the indicator show
// the texts being checked. English is installed, then Chinese again.
TEST_F(TrendWindowTest, LanguageSwitchesTheRunningTrendAndTheIndicator) {
    for (int i = 0; i <= ui::kSteadyInputRule.holdMs / kTickMs; ++i) monitorTick();
    click("Command_trend_pause");
    const std::vector<std::pair<const char*, std::array<const char*, 2>>> texts = {
        {"Command_trend", {"趋势图", "Trend"}},
        {"Command_trend_pause", {"继续", "Resume"}},
        {"Command_trend_csv", {"导出CSV", "Export CSV"}},
        {"Label_settled", {"稳定", "Steady"}},
    };
    for (const auto language : {i18n::Language::English, i18n::Language::Chinese}) {
        i18n::installLanguage(language);
        // The change reaches every widget, and the texts set after the window's own follow it.
        for (int round = 0; round < 2; ++round) QCoreApplication::processEvents();
        // Index into each pair: 1 for English, 0 for Chinese.
        const std::size_t shown = language == i18n::Language::English ? 1 : 0;
        for (const auto& [name, both] : texts) {
            SCOPED_TRACE(name);
            const QObject* control = find<QWidget>(name);
            const QString text = control->property("text").toString();
            EXPECT_EQ(text, QString::fromUtf8(both[shown]));
        }
        EXPECT_EQ(trend->windowTitle(), shown ? QStringLiteral("Trend") : QStringLiteral("趋势图"));
    }
}

}  // namespace
}  // namespace vantor::testing
