// A verification measures the board running as it will on its own: released, out of direct DAC
// output and out of calibration mode. A board that operations left otherwise is powered off and
// on first; calibration mode, whose captures are not written yet, refuses the run.
#include <algorithm>
#include <functional>

#include "verification_bench.h"

namespace vantor::testing {
namespace {

using verification::RunEnd;
using verification::RunKind;

// Status text added when the board was powered off and on before the run; it ends the final status
// and stays in the history.
const std::string kRestarted = "校验前板卡已重新上电，以正常运行状态（保存的参数）测量。";

class RunningState : public VerificationBench {
  protected:
    // Searches the whole status history, not only the status shown last.
    bool statusShown(const std::string& text) const {
        const auto& history = status.history();
        return std::find(history.begin(), history.end(), text) != history.end();
    }
    // The run measured what the board gives for each input when it runs on its own.
    void expectCurrentsOfTheRunningBoard(const verification::RunResult& run) {
        ASSERT_EQ(debugger.board().mode(), sim::BoardMode::Running);
        for (const auto& p : run.points) {
            SCOPED_TRACE(p.input);
            ASSERT_TRUE(p.measuredMa);
            // Sets the simulated input to each point and compares the reading with the loop
            // current the running board gives there, within 0.002 mA.
            debugger.board().setInput(p.input);
            EXPECT_NEAR(*p.measuredMa, debugger.board().loopCurrentMa(), 0.002);
        }
    }
};

TEST_F(RunningState, ABoardLeftActivatedOrInDirectOutputIsPoweredUpBeforeTheFirstReading) {
    // Each case leaves the board in one mode and states whether the run must power-cycle it and
    // whether it must pass; only the calibrated and written board passes.
    const struct {
        const char* what;
        std::function<void()> leave;
        sim::BoardMode left;
        bool restarted;
        bool passes;
    } cases[] = {
        {"read all releases it", [this] { readAll(); }, sim::BoardMode::Running, false, false},
        {"DAC calibration, calibration mode, write all and save leave it activated",
         [this] { calibrateAndWrite(); }, sim::BoardMode::Configuration, true, true},
        {"the DAC calibration leaves it in direct output",
         [this] {
             readAll();
             click("Command_dac_jz");
         },
         sim::BoardMode::DirectDac, true, false},
        {"the output check drives its DAC",
         [this] {
             readAll();
             click("Command_adach");
         },
         sim::BoardMode::DirectDac, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a factory pressure board, so the previous case's state does not
        // carry over.
        debugger.board().restoreFactory(sim::SensorKind::Pressure);
        c.leave();
        ASSERT_EQ(debugger.board().mode(), c.left);
        forget();

        const auto& run = this->run(RunKind::AsLeft);

        EXPECT_EQ(run.end, RunEnd::Completed);
        EXPECT_EQ(run.pass(), c.passes);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front().command == kPowerOff, c.restarted);
        // A power cycle adds exactly one command besides the ammeter reads; without it there are
        // none.
        EXPECT_EQ(commandsOtherThan("A_ADP"), c.restarted ? 1 : 0);
        expectCurrentsOfTheRunningBoard(run);
        EXPECT_EQ(statusShown(kRestarted), c.restarted);
        const std::string verdict = c.passes ? "合格" : "不合格";
        // For the written board this is "出厂校验完成：合格。" followed by the restart notice.
        EXPECT_EQ(status.status(),
                  "出厂校验完成：" + verdict + "。" + (c.restarted ? kRestarted : std::string()));
        // The session's record of the board mode agrees with the simulated board.
        EXPECT_EQ(session->boardMode(), session::BoardMode::Running);
    }
}

TEST_F(RunningState, ASecondRunOfARunningBoardSendsOnlyAmmeterReads) {
    calibrateAndWrite();
    run(RunKind::AsLeft);
    forget();
    EXPECT_TRUE(run(RunKind::AsLeft).pass());
    // The first run left the board running, so the second needs no power cycle.
    EXPECT_EQ(commandsOtherThan("A_ADP"), 0);
}

TEST_F(RunningState, CalibrationModeRefusesTheRunSayingWhatToDo) {
    readAll();
    startCalibrationMode();
    ASSERT_EQ(debugger.board().mode(), sim::BoardMode::Configuration);

    verification->start(RunKind::AsLeft);
    idle();

    EXPECT_EQ(prompter.messages(),
              std::vector<std::string>{
                  "校准模式还开着，板卡的输出不跟随输入，校验没有开始。请先点击“校准全写并保存”"
                  "写入校准数据（或点击“校准使能”结束校准模式），再开始校验。"});
    // Refused before anything happens: no run is kept, no reading or power-off is sent, and
    // calibration mode stays on.
    EXPECT_TRUE(verification->runs().empty());
    EXPECT_EQ(count("A_ADP"), 0);
    EXPECT_EQ(count(kPowerOff), 0);
    EXPECT_TRUE(calibrationModeOn());
    EXPECT_EQ(debugger.board().mode(), sim::BoardMode::Configuration);
}

TEST_F(RunningState, ADebuggerThatDoesNotAnswerThePowerCycleFailsTheRunBeforeAnyReading) {
    readAll();
    click("Command_dac_jz");
    forget();
    // Only the power-off command goes unanswered; ammeter reads would still be answered.
    silent = [](const std::string& command) { return command == kPowerOff; };

    const auto& run = this->run(RunKind::AsFound);

    EXPECT_EQ(run.end, RunEnd::Failed);
    // The run ends as failed with no point measured.
    EXPECT_TRUE(run.points.empty());
    const std::string message =
        "调试器没有应答重新上电命令，来料校验没有开始。请检查调试器的连接。";
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{message});
    EXPECT_EQ(count("A_ADP"), 0);
}

}  // namespace
}  // namespace vantor::testing
