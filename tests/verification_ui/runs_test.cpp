/*
 * Tests runs of the verification window against the simulated board: what a run measures and
 * decides, what it shows and what it refuses. Each test prepares the board with calibrate or
 * readAll and starts a run through the bench's run helper. It then reads the kept results, the
 * table rows, the run lines, the status and the commands sent. Inputs come from a swappable input
 * applier: a simulated one setting the board, one offsetting the reference, or one asking through
 * the prompter. Settings are checked through a second window built on the same settings file.
 */
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "calibration/pt100.h"
#include "verification/ui/verification_table.h"
#include "verification_bench.h"

namespace vantor::testing {
namespace {

using verification::RunEnd;
using verification::RunKind;

class Runs : public VerificationBench {};

TEST_F(Runs, CalibratedBoardPassesAsFoundWithOnlyAmmeterReads) {
    calibrate();
    const auto& run = this->run(RunKind::AsFound);

    EXPECT_EQ(run.end, RunEnd::Completed);
    EXPECT_TRUE(run.pass());
    EXPECT_EQ(run.kind, RunKind::AsFound);
    // Defaults: a tolerance of 0.1 % of span, five points and simple acceptance.
    EXPECT_EQ(run.tolerancePercent, 0.1);
    ASSERT_EQ(run.points.size(), 5u);
    EXPECT_EQ(run.rule, uncertainty::DecisionRule::Simple);
    for (std::size_t i = 0; i < run.points.size(); ++i) {
        const auto& p = run.points[i];
        SCOPED_TRACE(p.input);
        ASSERT_TRUE(p.measuredMa);
        // On the 4 to 20 mA range, 0.1 % of the 16 mA span is 0.016 mA.
        EXPECT_LE(std::abs(p.errorPercentSpan), 0.1);
        EXPECT_TRUE(p.pass);
        // Each point has its budget: nothing registered, so the reading's resolution and the
        // scatter of the averaged readings alone, and is decided by the simple rule.
        ASSERT_TRUE(p.budget);
        EXPECT_EQ(p.decision, uncertainty::Decision::Pass);
        EXPECT_FALSE(p.budget->referenceMa);
        EXPECT_FALSE(p.budget->meterMa);
        // A 0.0001 mA reading step taken as uniform: 0.0001/√12 ≈ 0.000029 mA.
        EXPECT_DOUBLE_EQ(p.budget->resolutionMa, 0.0001 / std::sqrt(12.0));
        ASSERT_TRUE(p.budget->repeatabilityMa);
        // Expanded with a coverage factor of 2 over these two components alone.
        EXPECT_NEAR(p.budget->expandedMa,
                    2 * std::hypot(p.budget->resolutionMa, *p.budget->repeatabilityMa), 1e-15);
        const QStringList row = tableRow(static_cast<int>(i));
        ASSERT_EQ(row.size(), 9);
        // Column 7 shows U to four decimals, and column 8 states how the reading compares with the
        // tolerance.
        EXPECT_EQ(row[7], QString::number(p.budget->expandedMa, 'f', 4));
        EXPECT_EQ(row[8], QStringLiteral("≤允差"));
    }
    // Without the reference's and the meter's uncertainty there is no ratio to give.
    EXPECT_FALSE(run.testUncertaintyRatio);
    EXPECT_EQ(find<QLabel>("Label_verify_tur")->text(),
              QStringLiteral("判定规则：简单接受；TUR —（参考源或电流表的不确定度未登记）"));
    // Nothing but the ammeter: no write, no read of the board.
    EXPECT_GT(count("A_ADP"), 5 * 5);
    // Over 25 ammeter reads for five points, because each point averages several readings; no
    // other command is sent.
    EXPECT_EQ(commandsOtherThan("A_ADP"), 0);
    EXPECT_EQ(tableRow(4)[ui::kResultColumn], QStringLiteral("合格"));
    EXPECT_TRUE(runLine(0).endsWith(QStringLiteral("合格")));
    EXPECT_EQ(status.status(), "来料校验完成：合格。");
}

// Guarded acceptance with the registered uncertainties: the calibrated board (errors within
// 0.008 mA, tolerance 0.016 mA) passes against a good reference; against a poor one (U above the
// tolerance) every point lies within the guard band, and the run neither passes nor fails.
TEST_F(Runs, GuardedAcceptanceJudgesByTheRegisteredUncertainty) {
    using uncertainty::Decision;
    using uncertainty::StatedAccuracy;
    calibrate();
    pick("Combo_verify_rule", QStringLiteral("保护带接受"));
    const StatedAccuracy meter{0.0001, 0.0005, std::sqrt(3.0)};  // (0.0012 + 0.0005) / √3 at 12 mA
    const struct {
        const char* name;
        StatedAccuracy reference;  // in % of the range: 0.16 mA per %
        Decision decision;
        const char* verdict;
        bool flagged;
    } cases[] = {
        {"good reference: U about 0.002 mA", {0, 0.001, 2}, Decision::Pass, "合格", false},
        {"poor reference: U about 0.16 mA", {0, 1.0, 2}, Decision::Conditional, "待定", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        verification->setAccuracies(c.reference, meter);
        const auto& run = this->run(RunKind::AsFound);
        ASSERT_EQ(run.end, RunEnd::Completed);
        EXPECT_EQ(run.rule, uncertainty::DecisionRule::Guarded);
        // Largest expanded uncertainty of the run, used for the ratio below.
        double largest = 0;
        for (const auto& p : run.points) {
            ASSERT_TRUE(p.budget);
            ASSERT_TRUE(p.budget->referenceMa);
            // The stated absolute in % of range, divided by 2, times 0.16 mA: 0.001 gives 0.00008
            // mA, and 1.0 gives 0.08 mA, so U is about 0.16 mA.
            EXPECT_NEAR(*p.budget->referenceMa, c.reference.absolute / 2 * 0.16, 1e-12);
            ASSERT_TRUE(p.budget->meterMa);
            // At 20 mA the meter gives (0.002 + 0.0005)/√3 ≈ 0.0014 mA.
            EXPECT_NEAR(*p.budget->meterMa, (0.0001 * *p.measuredMa + 0.0005) / std::sqrt(3.0),
                        1e-12);
            EXPECT_EQ(p.decision, c.decision) << p.errorMa << " ± " << p.budget->expandedMa;
            // A conditional decision is not a pass; only Decision::Pass counts.
            EXPECT_EQ(p.pass, c.decision == Decision::Pass);
            largest = std::max(largest, p.budget->expandedMa);
        }
        EXPECT_EQ(run.pass(), c.decision == Decision::Pass);
        ASSERT_TRUE(run.testUncertaintyRatio);
        // TUR is the 0.016 mA tolerance over the run's largest U; with the poor reference it is
        // about 0.016/0.16 = 0.1, below 4:1 and so flagged.
        EXPECT_DOUBLE_EQ(*run.testUncertaintyRatio, 0.016 / largest);
        EXPECT_EQ(uncertainty::belowMinimumRatio(*run.testUncertaintyRatio), c.flagged);
        EXPECT_EQ(find<QLabel>("Label_verify_tur")->text().endsWith(QStringLiteral("（低于 4:1）")),
                  c.flagged);
        // Row 0's result column and the last run's line show the verdict word, 待定 for the
        // conditional run.
        EXPECT_EQ(tableRow(0)[ui::kResultColumn], QString::fromUtf8(c.verdict));
        EXPECT_TRUE(runLine(static_cast<int>(verification->runs().size()) - 1)
                        .endsWith(QString::fromUtf8(c.verdict)));
        EXPECT_EQ(status.status(), "来料校验完成：" + std::string(c.verdict) + "。");
    }
    // The rule is remembered with the other settings.
    ui::VerificationWindow again(*context, *window,
                                 std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
    // A fresh window on the same settings file starts with the guarded rule picked.
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("Combo_verify_rule"))->currentText(),
              QStringLiteral("保护带接受"));
}

TEST_F(Runs, BoardWithWrongDacCodesFailsByItsOwnErrors) {
    calibrate();
    const int low = debugger.board().active().dacLow;
    const int high = debugger.board().active().dacHigh;
    // Codes 40 inward at both ends shrink the output span, giving positive errors at the bottom
    // and negative ones at the top.
    storeDacCodes(low + 40, high - 40);
    // Drops whatever was sent while storing the codes, so the check below counts only the run's
    // commands.
    sent.clear();

    const auto& run = this->run(RunKind::AsFound);

    EXPECT_EQ(run.end, RunEnd::Completed);
    EXPECT_FALSE(run.pass());
    ASSERT_EQ(run.points.size(), 5u);
    // The errors the board really makes, as its loop current shows them: about +0.04 mA at the
    // bottom of the range, -0.04 mA at the top, through zero in the middle.
    for (const auto& p : run.points) {
        SCOPED_TRACE(p.input);
        debugger.board().setInput(p.input);
        // The truth comes from the board itself: its loop current at the point's input minus the
        // expected current.
        const double truth = debugger.board().loopCurrentMa() - p.expectedMa;
        ASSERT_TRUE(p.measuredMa);
        EXPECT_NEAR(p.errorMa, truth, 0.002);
        // Error as % of the 16 mA span: +0.04 mA is 0.25 %, outside 0.1 %.
        EXPECT_NEAR(p.errorPercentSpan, p.errorMa / 16.0 * 100.0, 1e-9);
        EXPECT_EQ(p.pass, std::abs(p.errorPercentSpan) <= 0.1);
    }
    EXPECT_FALSE(run.points.front().pass);
    EXPECT_FALSE(run.points.back().pass);
    // The 50 % point, where the error crosses zero, passes.
    EXPECT_TRUE(run.points[2].pass);
    EXPECT_GT(run.points.front().errorMa, 0.03);
    EXPECT_LT(run.points.back().errorMa, -0.03);
    EXPECT_EQ(commandsOtherThan("A_ADP"), 0);
    EXPECT_TRUE(runLine(0).endsWith(QStringLiteral("不合格")));
}

TEST_F(Runs, EveryRunOfTheEventIsKeptAndShown) {
    readAll();
    const auto& found = run(RunKind::AsFound);
    EXPECT_FALSE(found.pass());  // the factory board does not know its sensor
    calibrate();
    run(RunKind::AsLeft);
    run(RunKind::AsLeft);

    const auto& runs = verification->runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].kind, RunKind::AsFound);
    EXPECT_EQ(runs[1].kind, RunKind::AsLeft);
    EXPECT_TRUE(runs[1].pass());
    EXPECT_TRUE(runs[2].pass());
    // Start times are kept in order and in UTC.
    EXPECT_LE(runs[0].startedUtc, runs[1].startedUtc);
    EXPECT_EQ(runs[0].startedUtc.offsetFromUtc(), 0);
    EXPECT_TRUE(runLine(0).contains(QStringLiteral("来料校验")));
    EXPECT_TRUE(runLine(0).endsWith(QStringLiteral("不合格")));
    EXPECT_TRUE(runLine(1).contains(QStringLiteral("出厂校验")));
    EXPECT_TRUE(runLine(1).endsWith(QStringLiteral("合格")));

    // Choosing a run in the list shows its points.
    find<QListWidget>("List_verify_runs")->setCurrentRow(0);
    // Row 0 of the first run: input 0, expected 4.0000 mA, the measured current to four decimals,
    // then the result word.
    const QStringList first = tableRow(0);
    EXPECT_EQ(first[0], QStringLiteral("0"));
    EXPECT_EQ(first[2], QStringLiteral("4.0000"));
    EXPECT_EQ(first[3], QString::number(*runs[0].points[0].measuredMa, 'f', 4));
    EXPECT_EQ(first[6], runs[0].points[0].pass ? QStringLiteral("合格") : QStringLiteral("不合格"));
}

TEST_F(Runs, StopEndsTheRunAtTheNextReadingWithNothingWritten) {
    calibrate();
    int readings = 0;
    std::optional<std::size_t> stoppedAfter;
    port->onCommand = [&](const std::string& command) {
        // Counts ammeter reads only; on the 14th it clicks stop as the window would see it and
        // records how many commands had gone out.
        if (command != "A_ADP" || ++readings != 14) return;
        seenByWindow([&] {
            find<QPushButton>("Command_cancel")->click();
            stoppedAfter = sent.size();
        });
    };

    const auto& run = this->run(RunKind::AsFound);
    // Removes the hook so it cannot fire once the locals it captures by reference are gone.
    port->onCommand = nullptr;

    ASSERT_TRUE(stoppedAfter);
    EXPECT_EQ(run.end, RunEnd::Stopped);
    EXPECT_FALSE(run.pass());
    EXPECT_LT(run.points.size(), 5u);
    // At most one command may follow the stop.
    EXPECT_LE(sent.size() - *stoppedAfter, 1u) << "readings went on after the stop";
    EXPECT_EQ(commandsOtherThan("A_ADP"), 0);
    EXPECT_EQ(status.status(), "来料校验已停止，没有写入板卡。");
    EXPECT_TRUE(runLine(0).endsWith(QStringLiteral("已停止")));
    // The as-found button is usable again after the stop.
    EXPECT_TRUE(enabled("Command_verify_as_found"));
}

// Answers each point with a reference reading off the nominal value by `offset`, which the
// board also gets.
class ReferenceReading final : public verification::InputApplier {
  public:
    // Holds the board by reference, so the board must outlive the applier.
    ReferenceReading(sim::Board& board, double offset) : board_(board), offset_(offset) {}
    void request(const verification::InputRequest& request,
                 std::function<void(const verification::InputAnswer&)> answered) override {
        // The board gets the same offset input, so its current follows what the reference reading
        // reports.
        board_.setInput(request.point.input + offset_);
        // Always accepted, reporting the offset value as the one applied.
        answered({true, request.point.input + offset_});
    }

  private:
    sim::Board& board_;
    double offset_;
};

TEST_F(Runs, ExpectedCurrentFollowsTheReadingTyped) {
    calibrate();
    // Every point is applied 0.7 % above nominal.
    verification->setInputApplier(std::make_unique<ReferenceReading>(debugger.board(), 0.7));
    const auto& run = this->run(RunKind::AsLeft);
    ASSERT_EQ(run.points.size(), 5u);
    for (const auto& p : run.points) {
        EXPECT_NEAR(p.applied, p.input + 0.7, 1e-9);
        // The expected current follows the applied value: at 25 %, 25.7 gives 4 + 16 × 0.257 =
        // 8.112 mA.
        EXPECT_NEAR(p.expectedMa, 4.0 + 16.0 * (p.input + 0.7) / 100.0, 1e-9);
        EXPECT_TRUE(p.pass) << p.input;
    }
    // Column 1 of the 25 % row shows the reading actually applied.
    EXPECT_EQ(tableRow(1)[1], QStringLiteral("25.7"));
}

TEST_F(Runs, ReversedRangeRunsDownwards) {
    calibrate();
    click("Command_iulhb");  // 变送反向: the fields now hold 100 … 0
    const auto& run = this->run(RunKind::AsFound);
    ASSERT_EQ(run.points.size(), 5u);
    EXPECT_EQ(run.points.front().input, 100.0);
    EXPECT_EQ(run.points.back().input, 0.0);
    // The board still runs 0 … 100: the fields ask for the other direction, which it fails.
    EXPECT_FALSE(run.pass());
    // At input 100 the board gives about 20 mA, while the reversed range expects 4 mA.
    EXPECT_NEAR(*run.points.front().measuredMa, 20.0, 0.02);
    EXPECT_NEAR(run.points.front().expectedMa, 4.0, 1e-9);
}

TEST_F(Runs, RefusedPlansSendNothing) {
    const struct {
        const char* what;
        bool readFirst;
        const char* field;
        const char* value;
        std::string message;
    } cases[] = {
        {"board not read", false, nullptr, nullptr, "先读取全部数据，在进行本次操作。"},
        {"range without a span", true, "Text_iuh", "0",
         "“变送零位”和“变送满度”都是0：量程为零，无法计算期望电流。请改为两个不同的值，"
         "校验没有开始。"},
        // 100.00001 is 100 as the board keeps it.
        {"range without a span as the board keeps it", true, "Text_iul", "100.00001",
         "“变送零位”和“变送满度”都是100：量程为零，无法计算期望电流。请改为两个不同的值，"
         "校验没有开始。"},
        {"range not a number", true, "Text_iul", "abc",
         "“变送零位”的值“abc”不是有效的数字，校验没有开始。"},
        {"range beyond a single", true, "Text_iuh", "1e39",
         "“变送满度”的值“1e39”超出单精度浮点数范围，校验没有开始。"},
        {"point beyond the range", true, "Text_verify_points", "0, 50, 120",
         "校验点必须是0到100之间的百分数，用逗号分开，校验没有开始。"},
        {"tolerance 0", true, "Text_verify_tolerance", "0",
         "允差必须是大于0的百分数，校验没有开始。"},
        {"band not a number", true, "Text_verify_band", "x",
         "稳定带宽必须是0到1 mA之间的数字，校验没有开始。"},
        {"settle time negative", true, "Text_verify_settle", "-1",
         "稳定时间必须是0到600秒之间的数字，校验没有开始。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the board-not-read case skips readAll.
        if (c.readFirst) readAll();
        forget();
        // The field's text is saved and restored after the case, so each case changes a single
        // field of an otherwise valid plan.
        QString before;
        if (c.field) {
            before = text(c.field);
            setText(c.field, QString::fromUtf8(c.value));
        }
        verification->start(RunKind::AsFound);
        idle();
        // Exactly one message: the refusal for this case.
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(verification->runs().empty());
        if (c.field) setText(c.field, before);
    }
}

TEST_F(Runs, SettingsOfARunAreRemembered) {
    readAll();
    setText("Text_verify_tolerance", QStringLiteral("0.25"));
    setText("Text_verify_band", QStringLiteral("0.004"));
    setText("Text_verify_settle", QStringLiteral("1.5"));
    const auto& run = this->run(RunKind::AsFound);
    EXPECT_EQ(run.tolerancePercent, 0.25);

    // A second window built on the same settings file reads back what the first one stored.
    ui::VerificationWindow again(*context, *window,
                                 std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
    auto value = [&again](const char* name) {
        return again.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(value("Text_verify_tolerance"), QStringLiteral("0.25"));
    EXPECT_EQ(value("Text_verify_band"), QStringLiteral("0.004"));
    EXPECT_EQ(value("Text_verify_settle"), QStringLiteral("1.5"));
    // The points belong to one run, not to the program.
    EXPECT_EQ(value("Text_verify_points"), QStringLiteral("0, 25, 50, 75, 100"));
}

TEST_F(Runs, TemperatureBoardIsAskedForDegreesWithTheResistance) {
    debugger.board().restoreFactory(sim::SensorKind::Temperature);
    debugger.board().setSensorKind(sim::SensorKind::Temperature);
    readAll();
    // Index 1 of the type box is the temperature type.
    ASSERT_EQ(find<QComboBox>("ComboBox_type")->currentIndex(), 1);
    std::vector<double> applied;
    verification->setInputApplier(
        std::make_unique<verification::SimulatedInputApplier>([&](double input) {
            applied.push_back(input);
            debugger.board().setInput(input);
        }));
    setText("Text_verify_points", QStringLiteral("0, 50, 100"));
    const auto& run = this->run(RunKind::AsFound);
    ASSERT_EQ(run.points.size(), 3u);
    const double zero = text("Text_iul").toDouble(), full = text("Text_iuh").toDouble();
    // Inputs are asked in degrees: 0 %, 50 % and 100 % of the range read back from the fields.
    EXPECT_EQ(applied, (std::vector<double>{zero, (zero + full) / 2, full}));
    ASSERT_TRUE(run.points[0].ohms);
    // Each point also carries the PT100 resistance of the degrees applied.
    EXPECT_NEAR(*run.points[0].ohms, calibration::pt100Resistance(zero), 1e-9);
    EXPECT_TRUE(tableRow(0)[0].contains(QStringLiteral("Ω")));
}

// The plan is made from the fields as they stand, edited since read all and not written: the
// type chosen and the range typed.
TEST_F(Runs, ThePlanFollowsTheTypeAndRangeAsEdited) {
    readAll();
    ASSERT_EQ(find<QComboBox>("ComboBox_type")->currentIndex(), 0);
    // The range is edited only in the fields and is not written to the board.
    pick("ComboBox_type", QStringLiteral("温度类型"));
    setText("Text_iul", QStringLiteral("10"));
    setText("Text_iuh", QStringLiteral("50"));
    std::vector<double> applied;
    verification->setInputApplier(
        std::make_unique<verification::SimulatedInputApplier>([&](double input) {
            applied.push_back(input);
            debugger.board().setInput(input);
        }));
    setText("Text_verify_points", QStringLiteral("0, 100"));
    const auto& run = this->run(RunKind::AsFound);
    // 0 % and 100 % of the edited 10 … 50 range.
    EXPECT_EQ(applied, (std::vector<double>{10, 50}));
    ASSERT_EQ(run.points.size(), 2u);
    ASSERT_TRUE(run.points[0].ohms);
    EXPECT_NEAR(*run.points[0].ohms, calibration::pt100Resistance(10), 1e-9);
}

TEST_F(Runs, ScriptsAnswerTheInputAsAQuestion) {
    readAll();
    // Each point becomes a yes/no question to the prompter.
    verification->setInputApplier(std::make_unique<verification::PrompterInputApplier>(prompter));
    setText("Text_verify_points", QStringLiteral("0, 100"));
    forget();
    prompter.setAnswer(true);
    EXPECT_EQ(run(RunKind::AsFound).end, RunEnd::Completed);
    // Answering yes to both points gives one question per point.
    EXPECT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(prompter.questions().front(),
              "来料校验 第1/2点：请施加 0 %。施加好后选“是”开始测量，选“否”停止校验。");

    forget();
    prompter.setAnswer(false);
    EXPECT_EQ(run(RunKind::AsLeft).end, RunEnd::Stopped);
    // Answering no to the first question stops the run with nothing sent.
    EXPECT_EQ(prompter.questions().size(), 1u);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace vantor::testing
