// A whole bench session over a pseudo-terminal: px27-sim serves a simulated pressure board, the
// program runs in its automation mode with the script fed line by line on its standard input,
// and this driver sets the simulator's input between the steps, as the engineer at the bench
// would set the pressure.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kLineTimeoutMs = 30000;  // the DAC calibration alone waits 6.5 s

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "calibration_e2e";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// A child process spoken to in lines on its standard input and output.
class LineProcess {
  public:
    LineProcess() { process_.setProcessChannelMode(QProcess::SeparateChannels); }
    ~LineProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(3000)) {
                process_.kill();
                process_.waitForFinished(3000);
            }
        }
    }

    bool start(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(env);
        process_.start(program, args);
        return process_.waitForStarted(10000);
    }
    void send(const QString& line) {
        process_.write((line + QLatin1Char('\n')).toUtf8());
        process_.waitForBytesWritten(5000);
    }
    // The next line of standard output; nullopt when none comes in time or the program ended.
    std::optional<QString> line(int timeoutMs = kLineTimeoutMs) {
        for (;;) {
            const qsizetype eol = buffer_.indexOf('\n');
            if (eol >= 0) {
                const QString out = QString::fromUtf8(buffer_.left(eol)).trimmed();
                buffer_.remove(0, eol + 1);
                return out;
            }
            if (process_.state() == QProcess::NotRunning && process_.bytesAvailable() == 0)
                return std::nullopt;
            if (!process_.waitForReadyRead(timeoutMs) && process_.bytesAvailable() == 0)
                return std::nullopt;
            buffer_ += process_.readAllStandardOutput();
        }
    }
    QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }
    QProcess& process() { return process_; }

  private:
    QProcess process_;
    QByteArray buffer_;
};

class CalibrationEndToEnd : public ::testing::Test {
  protected:
    // Further options of the simulator, for fixtures that shape the bench.
    virtual QStringList benchOptions() const { return {}; }

    void SetUp() override {
        application();
        ASSERT_TRUE(ports_.isValid());
        ASSERT_TRUE(sim_.start(QStringLiteral(PX27_SIM_PATH),
                               QStringList{QStringLiteral("--ports"), ports_.path(),
                                           QStringLiteral("--port"), QStringLiteral("1")} +
                                   benchOptions()))
            << "px27-sim did not start";
        const auto device = sim_.line(10000);
        ASSERT_TRUE(device && device->startsWith(QLatin1Char('/'))) << sim_.errors().toStdString();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ASSERT_TRUE(vantor_.start(QStringLiteral(VANTOR_PATH),
                                  {QStringLiteral("--script"), QStringLiteral("-"),
                                   QStringLiteral("--ports"), ports_.path()},
                                  env))
            << "vantor did not start";
    }

    // One line to the simulator's console; its one-line answer.
    QString bench(const QString& command) {
        sim_.send(command);
        const auto answer = sim_.line(10000);
        return answer.value_or(QStringLiteral("(no answer)"));
    }
    void setInput(double percent) {
        ASSERT_EQ(bench(QStringLiteral("input %1").arg(percent)), QStringLiteral("ok"));
    }
    double loopCurrent() {
        const QString status = bench(QStringLiteral("status"));
        const auto m = QRegularExpression(QStringLiteral("loop_ma=([-0-9.]+)")).match(status);
        EXPECT_TRUE(m.hasMatch()) << status.toStdString();
        return m.captured(1).toDouble();
    }

    // Runs script lines, then dumps `names` and waits for the dump to end, so every line has
    // run. Returns the dumped controls by name and the window ("") ; the events met on the way
    // (message boxes, beeps, refusals, errors) are kept in `events`.
    std::map<QString, QJsonObject> run(const QStringList& lines, const QStringList& names) {
        for (const QString& l : lines) vantor_.send(l);
        vantor_.send(QStringLiteral("dump ") + names.join(QLatin1Char(' ')));
        std::map<QString, QJsonObject> out;
        while (const auto l = vantor_.line()) {
            const QJsonObject o = QJsonDocument::fromJson(l->toUtf8()).object();
            const QString event = o.value(QStringLiteral("event")).toString();
            if (event == QLatin1String("control")) {
                out[o.value(QStringLiteral("name")).toString()] = o;
            } else if (event == QLatin1String("window")) {
                out[QString()] = o;
                return out;
            } else {
                events.push_back(o);
            }
        }
        ADD_FAILURE() << "the program stopped answering: " << vantor_.errors().toStdString();
        return out;
    }
    QString textOf(const std::map<QString, QJsonObject>& dump, const QString& name) {
        const auto it = dump.find(name);
        return it == dump.end() ? QString() : it->second.value(QStringLiteral("text")).toString();
    }
    QString statusOf(const std::map<QString, QJsonObject>& dump) {
        return textOf(dump, QStringLiteral("StatusBar1"));
    }
    std::vector<QString> eventsOfKind(const char* kind) const {
        std::vector<QString> out;
        for (const auto& e : events)
            if (e.value(QStringLiteral("event")).toString() == QLatin1String(kind))
                out.push_back(QString::fromUtf8(QJsonDocument(e).toJson(QJsonDocument::Compact)));
        return out;
    }

    QTemporaryDir ports_;
    LineProcess sim_;
    LineProcess vantor_;
    std::vector<QJsonObject> events;
};

TEST_F(CalibrationEndToEnd, CalibratedPressureBoardFollowsItsInput) {
    // As it comes from the factory the board misses by far more than the tolerance.
    setInput(100);
    ASSERT_GT(std::abs(loopCurrent() - 20.0), 0.1);

    // Connect and read the board.
    auto d = run(
        {QStringLiteral("click Command1_find_com"), QStringLiteral("click Command_read_all")},
        {QStringLiteral("StatusBar1"), QStringLiteral("Text_dbsl"), QStringLiteral("Text_dbsh")});
    ASSERT_EQ(statusOf(d), QStringLiteral("数据读取更新完毕。"));
    ASSERT_EQ(textOf(d, QStringLiteral("Text_dbsl")), QStringLiteral("4.000"));
    ASSERT_EQ(textOf(d, QStringLiteral("Text_dbsh")), QStringLiteral("20.000"));

    // The DAC output current against the debugger's ammeter (6.5 s of real settling).
    d = run(
        {QStringLiteral("click Command_dac_jz")},
        {QStringLiteral("StatusBar1"), QStringLiteral("Text_ADACL"), QStringLiteral("Text_ADACH")});
    ASSERT_EQ(statusOf(d), QStringLiteral("保存数据。"));
    ASSERT_NE(textOf(d, QStringLiteral("Text_ADACL")), QStringLiteral("4000"))
        << "nothing to correct?";

    // Range 0..100 over three points, then calibration mode.
    d = run({QStringLiteral("type Text_dsl 0"), QStringLiteral("type Text_dsh 100"),
             QStringLiteral("pick ComboBox_num 3"), QStringLiteral("click Command_jfd"),
             QStringLiteral("click Command_jz_en"), QStringLiteral("type Text_gyhdsl 0"),
             QStringLiteral("type Text_gyhdsh 100000")},
            {QStringLiteral("Timer_adc"), QStringLiteral("Text_ds(0)"),
             QStringLiteral("Text_ds(1)"), QStringLiteral("Text_ds(2)")});
    ASSERT_TRUE(d[QStringLiteral("Timer_adc")].value(QStringLiteral("active")).toBool());
    const QStringList standards = {textOf(d, QStringLiteral("Text_ds(0)")),
                                   textOf(d, QStringLiteral("Text_ds(1)")),
                                   textOf(d, QStringLiteral("Text_ds(2)"))};
    ASSERT_EQ(standards, (QStringList{QStringLiteral("0.000"), QStringLiteral("50.000"),
                                      QStringLiteral("100.000")}));

    // Normalisation at the two ends of the range.
    setInput(0);
    run({QStringLiteral("tick Timer_adc"), QStringLiteral("click Command_gyh_cjl")},
        {QStringLiteral("StatusBar1")});
    setInput(100);
    d = run({QStringLiteral("tick Timer_adc"), QStringLiteral("click Command_gyh_cjh")},
            {QStringLiteral("StatusBar1"), QStringLiteral("Text_gyhcjl"),
             QStringLiteral("Text_gyhcjh")});
    ASSERT_EQ(statusOf(d), QStringLiteral("计算使能。"));

    // The three linearisation points, each with the input at its standard value.
    for (int i = 0; i < 3; ++i) {
        setInput(standards[i].toDouble());
        const QString n = QString::number(i);
        d = run({QStringLiteral("tick Timer_adc"), QStringLiteral("click Command_cj(%1)").arg(n)},
                {QStringLiteral("StatusBar1"), QStringLiteral("Text_cj(%1)").arg(n)});
        ASSERT_EQ(statusOf(d), QStringLiteral("计算使能。")) << "point " << i;
    }

    // Everything written and saved.
    d = run({QStringLiteral("click Command_write_all")}, {QStringLiteral("StatusBar1")});
    ASSERT_EQ(statusOf(d), QStringLiteral("保存数据。"));
    EXPECT_TRUE(eventsOfKind("message").empty()) << eventsOfKind("message").front().toStdString();
    EXPECT_TRUE(eventsOfKind("refused").empty()) << eventsOfKind("refused").front().toStdString();
    EXPECT_TRUE(eventsOfKind("error").empty()) << eventsOfKind("error").front().toStdString();

    vantor_.send(QStringLiteral("quit"));
    ASSERT_TRUE(vantor_.process().waitForFinished(10000));
    EXPECT_EQ(vantor_.process().exitCode(), 0);

    // The loop current follows the input within 0.05 % of the 16 mA span, also after the board
    // has been powered off and on and runs from what it saved.
    for (bool powerCycled : {false, true}) {
        if (powerCycled) {
            ASSERT_EQ(bench(QStringLiteral("power-cycle")), QStringLiteral("ok"));
        }
        for (double percent : {0.0, 10.0, 37.5, 62.5, 100.0}) {
            SCOPED_TRACE(std::to_string(percent) + (powerCycled ? " % after power-cycle" : " %"));
            setInput(percent);
            EXPECT_NEAR(loopCurrent(), 4.0 + 16.0 * percent / 100.0, 0.008);
        }
    }
}

// The bench paced as at 38400 baud, its board's saved registers kept in a file: a running
// operation leaves the automation answering, and a stop ends it within one exchange.
class PacedBench : public CalibrationEndToEnd {
  protected:
    QStringList benchOptions() const override {
        return {QStringLiteral("--wire-timing"), QStringLiteral("--board-file"), boardFile()};
    }
    QString boardFile() const { return ports_.filePath(QStringLiteral("board.hex")); }
    QByteArray savedBoard() const {
        QFile file(boardFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sends the lines, then a dump; how long until the dump's window line came, and the dump.
    std::pair<qint64, std::map<QString, QJsonObject>> timedDump(const QStringList& lines,
                                                                const QStringList& names) {
        QElapsedTimer clock;
        clock.start();
        auto dump = run(lines, names);
        return {clock.elapsed(), dump};
    }
};

TEST_F(PacedBench, ARunningDacCalibrationAnswersAtOnceAndAStopEndsItWithinOneExchange) {
    auto ready =
        run({QStringLiteral("click Command1_find_com"), QStringLiteral("click Command_read_all")},
            {QStringLiteral("Command_read_all")});
    ASSERT_EQ(ready[QString()].value(QStringLiteral("status")).toString(),
              QStringLiteral("数据读取更新完毕。"));
    const QByteArray before = savedBoard();

    const auto [answeredMs, during] =
        timedDump({QStringLiteral("press Command_dac_jz")}, {QStringLiteral("Command_cancel")});
    EXPECT_LT(answeredMs, 100) << "the window answers while the calibration runs";
    EXPECT_TRUE(during.at(QString()).value(QStringLiteral("busy")).toBool());
    EXPECT_TRUE(
        during.at(QStringLiteral("Command_cancel")).value(QStringLiteral("enabled")).toBool());

    // Into the settling wait of the low test code, then the stop.
    run({QStringLiteral("wait 1000")}, {QStringLiteral("Command_dac_jz")});
    EXPECT_NE(bench(QStringLiteral("status")).indexOf(QStringLiteral("mode=direct-dac")), -1);
    const auto [stopMs, after] =
        timedDump({QStringLiteral("press Command_cancel"), QStringLiteral("wait-idle 10000")},
                  {QStringLiteral("Command_cancel")});
    // One exchange at most: the power cycle that takes the board out of direct output.
    EXPECT_LT(stopMs, 800);
    EXPECT_FALSE(after.at(QString()).value(QStringLiteral("busy")).toBool());
    EXPECT_EQ(after.at(QString()).value(QStringLiteral("status")).toString(),
              QStringLiteral("DAC校准已停止：板卡已退出DAC直接输出，保存的参数没有改变。"));
    EXPECT_EQ(bench(QStringLiteral("status")).indexOf(QStringLiteral("mode=direct-dac")), -1);
    EXPECT_EQ(savedBoard(), before) << "nothing was saved";
    for (const auto& e : events)
        EXPECT_NE(e.value(QStringLiteral("event")).toString(), QStringLiteral("error"))
            << QJsonDocument(e).toJson().toStdString();
}

}  // namespace
