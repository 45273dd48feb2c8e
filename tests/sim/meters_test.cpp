/*
 * Exercises the debugger's two meter channels through text commands. A_ commands act on the
 * ammeter and V_ commands on the voltmeter. Each channel has a raw count, a scaled reading and two
 * calibration points. The tests cover reply formats, writes of bad or oversized values, saving
 * over a power loss, and a disconnected board.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bench_driver.h"
#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;

TEST(Meters, AmmeterReadsTheTrueLoopCurrentToAThousandthOfAMilliamp) {
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    bench.group(kDirectDac);
    for (int code : {0, 1000, 3990, 4000, 8000, 12000, 16000, 19000, 20316, 22000}) {
        bench.group(BenchDriver::dacGroup(code));
        const double reading = std::stod(d.execute("A_ADP"));
        // Half a thousandth of a milliamp matches the reply's four decimals, so the default points
        // must reproduce the true current for every code from 0 to 22000.
        EXPECT_NEAR(reading, d.loopCurrentMa(), 0.0005) << "code " << code;
    }
}

TEST(Meters, RepliesHaveTheirFormats) {
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    bench.group(kDirectDac);
    bench.group(BenchDriver::dacGroup(4000));  // 4.01 mA
    struct Case {
        std::string command, reply;
    };
    // The reading is the line through (ADL, DSL) and (ADH, DSH): 4 + (40788 − 40689) / (198630 −
    // 40689) × 16 = 4.0100. Ammeter readings carry four decimals and voltmeter readings three.
    const std::vector<Case> cases = {
        {"A_ADP", "4.0100"}, {"A_ADC", "40788"}, {"A_ADL", "40689"},  {"A_ADH", "198630"},
        {"A_DSL", "4"},      {"A_DSH", "20"},    {"V_ADP", "24.000"}, {"V_ADC", "67416"},
        {"V_ADL", "1850"},   {"V_ADH", "83807"}, {"V_DSL", "0"},      {"V_DSH", "30"},
    };
    for (const Case& c : cases) EXPECT_EQ(d.execute(c.command), c.reply) << c.command;
}

TEST(Meters, WritesAnswerWithTheValueStored) {
    Debugger d;
    struct Case {
        std::string command, reply, readBack, read;
    };
    const std::vector<Case> cases = {
        {"W_A_ADL=40000", "40000", "A_ADL", "40000"},
        {"W_A_DSL= 4.5 ", "4.5", "A_DSL", "4.5"},
        {"W_V_DSH=+30.25", "30.25", "V_DSH", "30.25"},
        {"W_A_ADH=0.1", "0.1", "A_ADH", "0.1"},
        {"W_V_ADL=123456789", "1.234568e+08", "V_ADL", "1.234568e+08"},
        // Not a number: the point stays and the reply says so.
        {"W_A_DSH=Err", "20", "A_DSH", "20"},
        {"W_A_DSH=", "20", "A_DSH", "20"},
        {"W_V_ADH=12abc", "83807", "V_ADH", "83807"},
        // Beyond what a single holds: kept as it was, so the readings stay finite.
        {"W_A_DSL=1e300", "4.5", "A_DSL", "4.5"},
        {"W_V_DSH=-1e39", "30.25", "V_DSH", "30.25"},
    };
    // All rows run in order on one debugger, so each row depends on the ones before it. A value
    // that does not parse, or that lies outside the single-precision range, leaves the stored
    // value in place. That is why 1e300 reads back as the 4.5 written earlier.
    for (const Case& c : cases) {
        EXPECT_EQ(d.execute(c.command), c.reply) << c.command;
        EXPECT_EQ(d.execute(c.readBack), c.read) << c.command;
    }
}

TEST(Meters, NewCalibrationPointsChangeTheReading) {
    // Recalibrate the ammeter by capturing raw readings at two known currents.
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    bench.group(kDirectDac);
    bench.group(BenchDriver::dacGroup(5000));
    const double lowMa = d.loopCurrentMa();
    const std::string lowRaw = d.execute("A_ADC");
    bench.group(BenchDriver::dacGroup(15000));
    const double highMa = d.loopCurrentMa();
    const std::string highRaw = d.execute("A_ADC");
    // Display the readings in microamps instead.
    d.execute("W_A_ADL=" + lowRaw);
    d.execute("W_A_ADH=" + highRaw);
    d.execute("W_A_DSL=" + std::to_string(lowMa * 1000));
    d.execute("W_A_DSH=" + std::to_string(highMa * 1000));
    bench.group(BenchDriver::dacGroup(10000));
    EXPECT_NEAR(std::stod(d.execute("A_ADP")), d.loopCurrentMa() * 1000, 0.5);
}

TEST(Meters, EqualCalibrationReadingsShowTheZeroDisplayValue) {
    Debugger d;
    d.execute("W_A_ADH=40689");  // same as ADL
    // With both raw points equal the line has no slope, and the reply falls back to the low
    // display value.
    EXPECT_EQ(d.execute("A_ADP"), "4.0000");
}

TEST(Meters, SaveKeepsTheMeterPointsOverAPowerLoss) {
    Debugger d;
    d.execute("W_A_ADL=11111");
    d.execute("W_V_DSH=33");
    EXPECT_EQ(d.execute("A_V_SAVE!"), "OK");
    d.execute("W_A_ADL=22222");  // not saved
    // The 22222 write was never saved, so unplugging and replugging must bring back the saved
    // 11111.
    d.unplug();
    d.replug();
    EXPECT_EQ(d.execute("A_ADL"), "11111");
    EXPECT_EQ(d.execute("V_DSH"), "33");
}

TEST(Meters, UnpoweredBoardDrawsNothing) {
    Debugger d;
    EXPECT_GT(std::stod(d.execute("A_ADP")), 3.0);
    // Disconnecting the board drops the loop current to zero, while the voltmeter still reads the
    // supply.
    d.setBoardConnected(false);
    EXPECT_NEAR(std::stod(d.execute("A_ADP")), 0.0, 0.0005);
    EXPECT_EQ(d.execute("V_ADP"), "24.000");  // the supply is still there
}

}  // namespace
}  // namespace vantor::sim
