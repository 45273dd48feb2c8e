#include "calibration_bench.h"

namespace vantor::testing {
namespace {

// A whole bench session against the simulated pressure board: DAC calibration, calibration
// mode, normalisation, three linearisation points, write all. The board's loop current must
// then follow its input to within 0.05 % of the 16 mA span.
class FullCalibrationTest : public CalibrationBench {
  protected:
    // Applies the input (percent of the sensor's span) and lets the monitor read it.
    void applyInput(double percent) {
        debugger.board().setInput(percent);
        tick("Timer_adc");
    }
    double loopAt(double percent) {
        debugger.board().setInput(percent);
        return debugger.board().loopCurrentMa();
    }
};

TEST_F(FullCalibrationTest, LoopCurrentFollowsTheInput) {
    readAll();
    click("Command_dac_jz");
    ASSERT_EQ(status.status(), "保存数据。");

    setText("Text_dsl", QStringLiteral("0"));
    setText("Text_dsh", QStringLiteral("100"));
    pick("ComboBox_num", QStringLiteral("3"));
    click("Command_jfd");
    ASSERT_EQ(text("Text_ds(1)"), QStringLiteral("50.000"));

    click("Command_jz_en");
    ASSERT_TRUE(calibrationModeOn());
    setText("Text_gyhdsl", QStringLiteral("0"));
    setText("Text_gyhdsh", QStringLiteral("100000"));
    applyInput(0);
    click("Command_gyh_cjl");
    applyInput(100);
    click("Command_gyh_cjh");

    for (int i = 0; i < 3; ++i) {
        const std::string standard = "Text_ds(" + std::to_string(i) + ")";
        applyInput(text(standard).toDouble());
        click("Command_cj(" + std::to_string(i) + ")");
    }
    prompter.clear();
    click("Command_write_all");
    ASSERT_TRUE(prompter.messages().empty());
    ASSERT_EQ(status.status(), "保存数据。");

    // Also after a power cycle, from the saved copy.
    for (bool powerCycled : {false, true}) {
        if (powerCycled) debugger.board().powerUp();
        for (double percent : {0.0, 10.0, 37.5, 62.5, 100.0}) {
            SCOPED_TRACE(std::to_string(percent) + (powerCycled ? " % after power-up" : " %"));
            EXPECT_NEAR(loopAt(percent), 4.0 + 16.0 * percent / 100.0, 0.008);
        }
    }
}

TEST_F(FullCalibrationTest, FactoryBoardIsOutsideTheTolerance) {
    // The factory calibration does not know the real sensor: the test above has work to do.
    double worst = 0;
    for (double percent : {0.0, 10.0, 37.5, 62.5, 100.0})
        worst = std::max(worst, std::abs(loopAt(percent) - (4.0 + 16.0 * percent / 100.0)));
    EXPECT_GT(worst, 0.008);
}

}  // namespace
}  // namespace vantor::testing
