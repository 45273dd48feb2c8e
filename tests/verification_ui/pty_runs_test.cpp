// The whole window against a simulated debugger on a pseudo-terminal, in real time: verification
// runs from the button on the main page, the board's input set as the demo bench sets it.
#include <QListWidget>
#include <QPushButton>

#include "config_ui/config_bench.h"
#include "sim/register_file.h"
#include "verification/ui/verification_window.h"

namespace vantor::testing {
namespace {

using verification::RunEnd;
using verification::RunKind;

class PtyRuns : public ConfigBench {
  protected:
    void SetUp() override {
        // An ideal sensor and output stage: the factory calibration is then exact.
        host.withDebugger([](sim::Debugger& d) {
            sim::Sensor sensor = d.board().sensor();
            sensor.bridge.zeroMv = 0;
            sensor.bridge.bowPercent = 0;
            d.board().setSensor(sensor);
            d.board().setDacLine({0.001, 0.0, 24.0});
        });
        verification = window->findChild<ui::VerificationWindow*>();
        ASSERT_TRUE(verification);
        verification->setInputApplier(std::make_unique<verification::SimulatedInputApplier>(
            [this](double input) { host.setInput(input); }));
        readAll();
        click("Command_verify");
        ASSERT_TRUE(verification->isVisible());
        type("Text_verify_points", QStringLiteral("0, 50, 100"));
        type("Text_verify_settle", QStringLiteral("0.3"));
    }
    std::vector<std::string> commandsDuring(const char* button) {
        host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
        click(button);
        std::vector<std::string> out;
        host.withDebugger([&](sim::Debugger& d) {
            for (const auto& r : d.log()) out.push_back(r.command);
        });
        return out;
    }

    sim::BoardMode boardMode() {
        sim::BoardMode mode{};
        host.withDebugger([&mode](sim::Debugger& d) { mode = d.board().mode(); });
        return mode;
    }

    ui::VerificationWindow* verification = nullptr;
};

TEST_F(PtyRuns, RightBoardPassesWrongCodesFailWithOnlyAmmeterReads) {
    const auto passing = commandsDuring("Command_verify_as_found");
    ASSERT_EQ(verification->runs().size(), 1u);
    const auto& found = verification->runs().back();
    EXPECT_EQ(found.end, RunEnd::Completed);
    EXPECT_TRUE(found.pass());
    for (const auto& p : found.points) EXPECT_NEAR(p.errorMa, 0.0, 0.002) << p.input;

    // DAC codes 40 above at 4 mA and 20 below at 20 mA: +0.04 mA at the bottom, −0.02 mA at the
    // top.
    storeOnBoard(sim::reg::DacLow, {0x0F, 0xC8});   // 4040
    storeOnBoard(sim::reg::DacHigh, {0x4E, 0x0C});  // 19980
    const auto failing = commandsDuring("Command_verify_as_left");
    const auto& left = verification->runs().back();
    EXPECT_EQ(left.kind, RunKind::AsLeft);
    EXPECT_FALSE(left.pass());
    ASSERT_EQ(left.points.size(), 3u);
    EXPECT_NEAR(left.points[0].errorMa, 0.040, 0.002);
    EXPECT_NEAR(left.points[1].errorMa, 0.010, 0.002);
    EXPECT_NEAR(left.points[2].errorMa, -0.020, 0.002);
    EXPECT_FALSE(left.points[0].pass);
    EXPECT_TRUE(left.points[1].pass);
    EXPECT_FALSE(left.points[2].pass);

    for (const auto* commands : {&passing, &failing}) {
        EXPECT_FALSE(commands->empty());
        for (const auto& c : *commands) EXPECT_EQ(c, "A_ADP");
    }
    auto* list = find<QListWidget>("List_verify_runs");
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("合格")));
    EXPECT_TRUE(list->item(1)->text().endsWith(QStringLiteral("不合格")));
}

// DAC calibration, calibration mode, write all and its save leave the board activated, the
// DAC calibration alone in direct output: the run powers it off and on first and passes.
TEST_F(PtyRuns, AfterDacCalibrationAndWriteAllTheBoardIsMeasuredRunning) {
    click("Command_dac_jz");
    ASSERT_EQ(boardMode(), sim::BoardMode::DirectDac);
    click("Command_jz_en");
    click("Command_write_all");
    ASSERT_EQ(boardMode(), sim::BoardMode::Configuration);

    const auto commands = commandsDuring("Command_verify_as_left");
    ASSERT_EQ(verification->runs().size(), 1u);
    const auto& left = verification->runs().back();
    EXPECT_EQ(left.end, RunEnd::Completed);
    EXPECT_TRUE(left.pass());
    for (const auto& p : left.points) EXPECT_NEAR(p.errorMa, 0.0, 0.002) << p.input;
    EXPECT_EQ(boardMode(), sim::BoardMode::Running);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), "POWER_OFF!");
    for (std::size_t i = 1; i < commands.size(); ++i) EXPECT_EQ(commands[i], "A_ADP");
}

}  // namespace
}  // namespace vantor::testing
