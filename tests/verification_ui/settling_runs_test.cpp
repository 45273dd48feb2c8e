// Settling as a run sees it on the fake clock: the run's waits go through the job's clock, and
// the test's ammeter answers by the time each reading is asked for.
#include <cstdio>

#include "verification_bench.h"

namespace vantor::testing {
namespace {

using verification::RunEnd;
using verification::RunKind;

std::string reading(double ma) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", ma);
    return text;
}

class SettlingRuns : public VerificationBench {
  protected:
    void SetUp() override {
        readAll();
        forget();
    }
    // The ammeter's readings as a function of the time since the run's first one.
    void ammeterBy(std::function<double(std::int64_t sinceFirstMs)> current) {
        replyOverride = [this, current](const std::string& command) -> std::optional<std::string> {
            if (command != "A_ADP") return std::nullopt;
            if (!firstMs) firstMs = clock.nowMs();
            return reading(current(clock.nowMs() - *firstMs));
        };
    }
    std::vector<std::int64_t> readingTimes() const {
        std::vector<std::int64_t> out;
        for (const auto& c : sent)
            if (c.command == "A_ADP") out.push_back(c.atMs - *firstMs);
        return out;
    }
    std::optional<std::int64_t> firstMs;
};

TEST_F(SettlingRuns, DriftThatHoldsSettlesAfterTheHoldTime) {
    // 0.01 mA a reading towards 12 mA for 5 s, then steady.
    constexpr std::int64_t kDriftMs = 5000;
    ammeterBy([](std::int64_t t) {
        return 12.0 - 0.002 * double(std::max<std::int64_t>(0, kDriftMs - t)) / 50;
    });
    setText("Text_verify_points", QStringLiteral("50"));

    const auto& run = this->run(RunKind::AsFound);

    ASSERT_EQ(run.points.size(), 1u);
    ASSERT_TRUE(run.points[0].measuredMa);
    EXPECT_DOUBLE_EQ(*run.points[0].measuredMa, 12.0);  // only settled readings are averaged
    EXPECT_TRUE(run.pass());
    const auto times = readingTimes();
    ASSERT_GE(times.size(), 5u);
    // The five averaged readings come after the drift ended and held for 2 s.
    EXPECT_GE(times[times.size() - 5], kDriftMs + 2000 - 250);
    EXPECT_LE(times.back(), kDriftMs + 2000 + 6 * 250 + 250);
}

TEST_F(SettlingRuns, CurrentThatNeverSettlesFailsThePointAtTheLimit) {
    // Below mid-range the loop swings by 3 µA from reading to reading; above it is steady.
    std::vector<std::int64_t> swinging;
    ammeterBy([&](std::int64_t t) {
        const double input = debugger.board().input();
        if (input >= 50) return 4.0 + 16.0 * input / 100.0;
        swinging.push_back(t);
        return 8.0 + 0.003 * double(swinging.size() % 2);
    });
    setText("Text_verify_points", QStringLiteral("25, 75"));

    const auto& run = this->run(RunKind::AsFound);

    ASSERT_EQ(run.points.size(), 2u);
    EXPECT_EQ(run.end, RunEnd::Completed);
    EXPECT_FALSE(run.points[0].measuredMa);
    EXPECT_FALSE(run.points[0].pass);
    EXPECT_EQ(run.points[0].reason, QStringLiteral("电流20秒内没有稳定在0.002 mA以内"));
    EXPECT_TRUE(run.points[1].pass);
    EXPECT_FALSE(run.pass());
    // The measured cell says why there is no measurement nor error; the result is a fail.
    // It has no U, and its decision column says why.
    EXPECT_EQ(tableRow(0).mid(3), (QStringList{QStringLiteral("未稳定"), QStringLiteral("—"),
                                               QStringLiteral("—"), QStringLiteral("不合格"),
                                               QStringLiteral("—"), QStringLiteral("未稳定")}));
    EXPECT_FALSE(run.points[0].budget);
    EXPECT_EQ(run.points[0].decision, uncertainty::Decision::Fail);
    EXPECT_TRUE(run.points[1].budget);
    EXPECT_EQ(find<QTableWidget>("Table_verify_points")->item(0, 3)->toolTip(),
              run.points[0].reason);
    // The first point read every 250 ms and gave up at the limit, not before and not after.
    ASSERT_FALSE(swinging.empty());
    EXPECT_EQ(swinging.back(), 20000);
    EXPECT_EQ(swinging.size(), 20000u / 250 + 1);
    EXPECT_TRUE(runLine(0).endsWith(QStringLiteral("不合格")));
}

TEST_F(SettlingRuns, SilentAmmeterStopsTheRunWithAMessage) {
    silent = [](const std::string& command) { return command == "A_ADP"; };
    const auto& run = this->run(RunKind::AsLeft);
    EXPECT_EQ(run.end, RunEnd::Failed);
    EXPECT_TRUE(run.points.empty());
    const std::string message = "调试器的电流表没有应答，出厂校验停止。请检查调试器的连接。";
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{message});
    EXPECT_EQ(count("A_ADP"), verification::kAmmeterAttempts);
    EXPECT_EQ(commandsOtherThan("A_ADP"), 0);
    EXPECT_TRUE(runLine(0).endsWith(QStringLiteral("失败")));
}

TEST_F(SettlingRuns, OneAnswerInAFewKeepsTheRunGoing) {
    int n = 0;
    silent = [&n](const std::string& command) { return command == "A_ADP" && ++n % 3 == 0; };
    setText("Text_verify_points", QStringLiteral("50"));
    const auto& run = this->run(RunKind::AsFound);
    EXPECT_EQ(run.end, RunEnd::Completed);
    ASSERT_EQ(run.points.size(), 1u);
    EXPECT_TRUE(run.points[0].measuredMa);
}

}  // namespace
}  // namespace vantor::testing
