// The trend of calibration mode against the in-process simulated board on the fake clock.
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "i18n/language.h"
#include "trend_bench.h"

namespace vantor::testing {
namespace {

using trend::Series;

const QString kSteady = QStringLiteral("稳定");
const QString kMoving = QStringLiteral("未稳定");

class TrendWindowTest : public TrendBench {};

TEST_F(TrendWindowTest, ShownWhenCalibrationModeStartsAndFromItsButton) {
    EXPECT_TRUE(trend->isVisible());
    trend->close();
    click("Command_trend");
    EXPECT_TRUE(trend->isVisible());
    EXPECT_TRUE(sent.empty()) << "showing the trend talks to the board";
}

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
            EXPECT_GE(signal[i].x() - signal[i - 1].x(), kTickMs / 1000.0);
        }
    }
    // Flat, one step up, flat again.
    const auto signal = points(Series::Millivolts);
    for (int i = 1; i < 8; ++i) {
        if (i == 4) {
            EXPECT_GT(signal[i].y() - signal[i - 1].y(), 1.0);
        } else {
            EXPECT_DOUBLE_EQ(signal[i].y(), signal[i - 1].y()) << i;
        }
    }
    EXPECT_TRUE(points(Series::LoopCurrent).isEmpty()) << "calibration mode reads no current";
}

TEST_F(TrendWindowTest, SettledTurnsOnWithinItsHoldTimeAfterAStep) {
    const int holdMs = trend::SteadyRule{}.holdMs;
    debugger.board().setInput(30);
    EXPECT_EQ(settled(), QString()) << "judged before any reading";
    for (int i = 0; i <= holdMs / kTickMs; ++i) monitorTick();
    ASSERT_EQ(settled(), kSteady);

    debugger.board().setInput(60);
    monitorTick();
    const std::int64_t stepAt = clock.nowMs();
    EXPECT_EQ(settled(), kMoving) << "steady right after the step";
    while (clock.nowMs() - stepAt < holdMs + 2 * kTickMs) {
        monitorTick();
        SCOPED_TRACE(clock.nowMs() - stepAt);
        EXPECT_EQ(settled(), clock.nowMs() - stepAt >= holdMs ? kSteady : kMoving);
    }

    click("Command_jz_en");
    ASSERT_FALSE(calibrationModeOn());
    EXPECT_EQ(settled(), QString()) << "still judged with the monitor stopped";
}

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

TEST_F(TrendWindowTest, CsvExportHoldsEveryReadingOfTheTrend) {
    QTemporaryDir dir;
    std::vector<std::string> expected = {"time_s,signal_mv,calibrated,loop_current_ma"};
    std::int64_t origin = -1;
    for (double input : {10.0, 10.0, 75.0}) {
        debugger.board().setInput(input);
        monitorTick();
        if (origin < 0) origin = clock.nowMs();
        char line[96];
        std::snprintf(line, sizeof line, "%.3f,%.7g,%.7g,",
                      static_cast<double>(clock.nowMs() - origin) / 1000.0, shownNumber("Text_mv"),
                      shownNumber("Text_dsp"));
        expected.push_back(line);
    }
    clock.advance(100);
    setText("Text_AMP", QStringLiteral("15.250"));
    char line[64];
    std::snprintf(line, sizeof line, "%.3f,,,15.25",
                  static_cast<double>(clock.nowMs() - origin) / 1000.0);
    expected.push_back(line);

    // The suffix typed gives way to the export's own.
    setText("Text_trend_file", dir.filePath(QStringLiteral("bench.png")));
    click("Command_trend_csv");
    QFile file(dir.filePath(QStringLiteral("bench.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size()) + 1);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[static_cast<qsizetype>(i)].toStdString(), expected[i]);
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_TRUE(prompter.messages().empty());
    EXPECT_NE(status.status().find("bench.csv"), std::string::npos);
}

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
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        prompter.clear();
        setText("Text_trend_file", link);
        click(button.c_str());
        EXPECT_TRUE(prompter.messages().empty());
        EXPECT_FALSE(QFileInfo(link).isSymLink());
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

TEST_F(TrendWindowTest, LanguageSwitchesTheRunningTrendAndTheIndicator) {
    for (int i = 0; i <= trend::SteadyRule{}.holdMs / kTickMs; ++i) monitorTick();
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
