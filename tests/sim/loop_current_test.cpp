#include <gtest/gtest.h>

#include <cmath>

#include "bench_driver.h"
#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;

constexpr double kSpanMa = 16.0;
constexpr double kTolerance = 0.0005 * kSpanMa;  // 0.05 % of the span

double idealMa(double percent) {
    return 4.0 + kSpanMa * percent / 100.0;
}

TEST(LoopCurrent, DirectDacModeFollowsTheDacLineOnly) {
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    bench.group(kDirectDac);
    struct Case {
        int code;
        double ma;  // 0.98 uA per code + 0.09 mA
    };
    for (const Case& c :
         std::vector<Case>{{4000, 4.01}, {19000, 18.71}, {0, 0.09}, {20000, 19.69}}) {
        bench.group(BenchDriver::dacGroup(c.code));
        for (double input : {0.0, 100.0}) {
            d.board().setInput(input);
            EXPECT_NEAR(d.loopCurrentMa(), c.ma, 1e-9) << "code " << c.code << " input " << input;
        }
    }
    bench.group(BenchDriver::dacGroup(65535));
    EXPECT_DOUBLE_EQ(d.loopCurrentMa(), 24.0);  // the loop cannot carry more
}

TEST(LoopCurrent, DirectModeHoldsTheChainsCodeUntilACodeArrives) {
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    d.board().setInput(50.0);
    const int code = d.board().outputCode();
    bench.group(kDirectDac);
    d.board().setInput(90.0);
    EXPECT_EQ(d.board().outputCode(), code);
    bench.group(BenchDriver::dacGroup(7000));
    bench.group(kDirectDac);  // sent again before the next code: keeps 7000
    EXPECT_EQ(d.board().outputCode(), 7000);
}

TEST(LoopCurrent, DacCodeCommandOutsideDirectModeDoesNotMoveTheOutput) {
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    d.board().setInput(50.0);
    const int code = d.board().outputCode();
    EXPECT_EQ(bench.group(BenchDriver::dacGroup(100)), "OK");
    EXPECT_EQ(d.board().outputCode(), code);
}

TEST(LoopCurrent, UncalibratedDacIsOffAndTheCalibrationCorrectsIt) {
    Debugger d;
    BenchDriver bench(d);
    // A factory board drives 4 and 20 mA targets with codes 4000 and 20000: the DAC line
    // makes that 4.01 and 19.69 mA.
    bench.openBoard();
    bench.group(kDirectDac);
    bench.group(BenchDriver::dacGroup(20000));
    EXPECT_NEAR(d.loopCurrentMa(), 19.69, 1e-9);

    bench.calibrateDac();
    EXPECT_EQ(d.board().active().dacLow, 3990);
    EXPECT_EQ(d.board().active().dacHigh, 20316);
    struct Case {
        int code;
        double ma;
    };
    for (const Case& c : std::vector<Case>{{3990, 4.0}, {20316, 20.0}}) {
        bench.openBoard();
        bench.group(kDirectDac);
        bench.group(BenchDriver::dacGroup(c.code));
        EXPECT_NEAR(d.loopCurrentMa(), c.ma, 0.001) << c.code;
    }
}

TEST(LoopCurrent, LimitingHoldsTheCurrentBetweenTheLimits) {
    Debugger d;
    BenchDriver bench(d);
    bench.calibrateDac();
    struct Case {
        int limitOn;
        double input, ma;
    };
    // The factory table is close to the truth, so well outside the range the limits decide.
    // Without limits the DAC code bottoms out at 0 (the line's 0.09 mA) and the loop tops out
    // at its 24 mA.
    const std::vector<Case> cases = {{1, 150, 20.5}, {1, -30, 3.8}, {0, -30, 0.09}, {0, 150, 24.0}};
    for (const Case& c : cases) {
        bench.openBoard();
        bench.writeBytes(0x17, {c.limitOn});
        bench.group(kComputeEnable);
        d.board().setInput(c.input);
        EXPECT_NEAR(d.loopCurrentMa(), c.ma, 0.001) << c.input << " limit " << c.limitOn;
    }
    // The limits themselves are registers.
    bench.openBoard();
    bench.writeWord(0x7B, 21000);
    bench.group(kComputeEnable);
    d.board().setInput(150);
    EXPECT_NEAR(d.loopCurrentMa(), 21.0, 0.001);
}

TEST(LoopCurrent, ReleasedBoardDrivesTheLoopFromItsCalibratedValue) {
    Debugger d;
    BenchDriver bench(d);
    bench.calibrateDac();
    bench.group(kRelease);
    ASSERT_EQ(d.board().mode(), BoardMode::Running);
    d.board().setInput(20.0);
    const double low = d.loopCurrentMa();
    d.board().setInput(80.0);
    EXPECT_NEAR(d.loopCurrentMa() - low, 0.6 * kSpanMa, 0.1);
}

TEST(LoopCurrent, FactoryPressureBoardIsVisiblyOffBeforeCalibration) {
    Debugger d;
    d.board().setInput(0.0);
    // 0.8 mV bridge offset on a 25 mV span: about 3 % high, plus the DAC line.
    EXPECT_GT(std::fabs(d.loopCurrentMa() - idealMa(0)), 0.3);
}

TEST(LoopCurrent, CalibratedPressureBoardFollowsTheInputWithinFiveHundredthsOfAPercentOfSpan) {
    Debugger d;
    BenchDriver bench(d);
    bench.calibrateDac();
    bench.normalise(0.0, 100.0, 0.0f, 100000.0f);
    const std::vector<double> points = {0, 50, 100};
    for (std::size_t i = 0; i < points.size(); ++i) bench.acquirePoint(int(i), points[i]);
    bench.writeTable(points, 0.0f, 100.0f);
    bench.group(kRelease);

    for (double input : {0.0, 10.0, 25.0, 37.5, 50.0, 62.5, 75.0, 90.0, 100.0}) {
        d.board().setInput(input);
        EXPECT_NEAR(d.loopCurrentMa(), idealMa(input), kTolerance) << input << " %";
        EXPECT_NEAR(bench.ammeterMa(), idealMa(input), kTolerance + 0.0005) << input << " %";
    }
    // A power cycle keeps it: everything was saved.
    d.execute("POWER_OFF!");
    d.board().setInput(33.0);
    EXPECT_NEAR(d.loopCurrentMa(), idealMa(33.0), kTolerance);
}

TEST(LoopCurrent, CalibratedTemperatureBoardFollowsTheInputWithinFiveHundredthsOfAPercentOfSpan) {
    Debugger d(SensorKind::Temperature);
    BenchDriver bench(d);
    bench.calibrateDac();
    bench.openBoard();
    // Five points at round PT100 resistances over 0..100 degrees C.
    const std::vector<double> points = {0.0256, 25.7098, 51.592, 77.6769, 103.9691};
    for (std::size_t i = 0; i < points.size(); ++i) bench.acquirePoint(int(i), points[i]);
    bench.writeTable(points, 0.0f, 100.0f);

    for (double celsius : {0.0, 12.0, 25.0, 50.0, 66.6, 80.0, 100.0}) {
        d.board().setInput(celsius);
        EXPECT_NEAR(d.loopCurrentMa(), idealMa(celsius), kTolerance) << celsius << " C";
    }
}

TEST(LoopCurrent, TwoPointsLeaveTheBridgeBowVisible) {
    // The bridge is not a straight line: two points are not enough for 0.05 %.
    Debugger d;
    BenchDriver bench(d);
    bench.calibrateDac();
    bench.openBoard();
    bench.acquirePoint(0, 0.0);
    bench.acquirePoint(1, 100.0);
    bench.writeTable({0.0, 100.0}, 0.0f, 100.0f);
    d.board().setInput(50.0);
    EXPECT_GT(std::fabs(d.loopCurrentMa() - idealMa(50.0)), kTolerance);
}

}  // namespace
}  // namespace vantor::sim
