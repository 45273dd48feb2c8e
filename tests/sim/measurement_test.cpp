/*
 * Checks the simulated measurement chain one step at a time: converter counts and their
 * saturation, the gain and reference lookups, normalisation, table linearisation, the gain,
 * offset, zero-clear and cut-off adjustment, the target loop current and the DAC code. Most tests
 * call the free functions directly on a hand-built CalibrationSet, so each step is checked on its
 * own. The last test drives the same chain through a Debugger and BenchDriver by writing
 * registers, then reads register values back as the input changes.
 */
#include "sim/measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bench_driver.h"
#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;

// The program's conversion of a converter reading to millivolts.
double programMv(double counts, double vref, double gain) {
    // 524288 is 2^19, half the twenty-bit signed range. Dividing by the gain means a higher gain
    // code gives fewer millivolts per count, so the one-count tolerance below shrinks as the gain
    // grows.
    return counts / 524288.0 * 1.21211 * vref * 1000.0 / gain / 2.0;
}

TEST(Converter, CountsAreTheInverseOfTheProgramsMillivoltConversion) {
    struct Case {
        double mv;
        int gainCode, vrefCode;
        double gain, vref;
    };
    const std::vector<Case> cases = {{25.8, 5, 3, 32, 2.4},  {4.335, 7, 3, 128, 2.4},
                                     {5.419, 6, 4, 64, 3.0}, {-10.837, 5, 2, 32, 2.0},
                                     {50.0, 2, 3, 4, 2.4},   {100.0, 0, 0, 1, 3.0},
                                     {300.0, 1, 1, 2, 1.5},  {0.0, 8, 3, 256, 2.4}};
    for (const Case& c : cases) {
        // Counts must come back whole. The tolerance is the millivolt value of one count at that
        // gain and reference.
        const double counts = converterCounts(c.mv, c.gainCode, c.vrefCode);
        EXPECT_EQ(counts, std::round(counts));
        // One count is the resolution.
        EXPECT_NEAR(programMv(counts, c.vref, c.gain), c.mv, programMv(1, c.vref, c.gain))
            << c.mv << " mV gain code " << c.gainCode;
    }
}

TEST(Converter, SaturatesAtItsTwentyBitRange) {
    // 524287 and -524288 are the ends of the signed twenty-bit range. 10 mV at gain code 7 must
    // stay inside it, so the clamp only acts on overrange input.
    EXPECT_EQ(converterCounts(1000.0, 7, 3), 524287.0);
    EXPECT_EQ(converterCounts(-1000.0, 7, 3), -524288.0);
    EXPECT_LT(converterCounts(10.0, 7, 3), 524287.0);
}

TEST(Converter, CodesBeyondTheListsActAsTheLastEntry) {
    struct Case {
        int code;
        double gain, vref;
    };
    // Gain codes past 8 and reference codes past 4 reuse the last entry, 256 and 3.0 V, so every
    // code up to 255 still gives a defined value.
    const std::vector<Case> cases = {{0, 1, 3.0},  {1, 2, 1.5},   {2, 4, 2.0},   {3, 8, 2.4},
                                     {4, 16, 3.0}, {8, 256, 3.0}, {9, 256, 3.0}, {255, 256, 3.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(gainForCode(c.code), c.gain) << c.code;
        EXPECT_EQ(vrefForCode(c.code), c.vref) << c.code;
    }
}

// Sets pointCount to the number of pairs. The acquired and standard arrays must have room for
// every pair given, since nothing here checks their size.
CalibrationSet tableOf(std::vector<std::pair<double, double>> points) {
    CalibrationSet c;
    c.pointCount = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        c.acquired[i] = points[i].first;
        c.standard[i] = points[i].second;
    }
    return c;
}

TEST(Chain, NormalisationMapsTheTwoAcquisitionsToTheirStandardValues) {
    CalibrationSet c;
    c.normAcqLow = 20000;
    c.normAcqHigh = 320000;
    c.normStdLow = 0;
    c.normStdHigh = 100000;
    struct Case {
        double counts, normalised;
    };
    // The map is a straight line through the two acquisitions. 170000 is halfway from 20000 to
    // 320000, so it gives 50000. -10000 and 350000 show that the line is extended, not clamped.
    for (const Case& k : std::vector<Case>{
             {20000, 0}, {320000, 100000}, {170000, 50000}, {-10000, -10000}, {350000, 110000}})
        EXPECT_DOUBLE_EQ(normalise(k.counts, c), k.normalised) << k.counts;
    c.normAcqHigh = c.normAcqLow;  // both acquisitions equal: identity
    EXPECT_DOUBLE_EQ(normalise(123456, c), 123456);
}

TEST(Chain, LinearisationInterpolatesAndExtrapolatesTheTable) {
    const CalibrationSet c = tableOf({{1000, 0}, {2000, 40}, {4000, 100}});
    struct Case {
        double in, out;
    };
    // Between 2000 and 4000 the slope is 60 per 2000 counts, so 3000 gives 40 + 30 = 70. 500 uses
    // the first segment's 40 per 1000 and gives -20.
    const std::vector<Case> cases = {
        {1000, 0},   {1500, 20},  {2000, 40},
        {3000, 70},  {4000, 100}, {500, -20},  // below the first point: the first segment extended
        {5000, 130},                           // above the last: the last segment extended
    };
    for (const Case& k : cases) EXPECT_DOUBLE_EQ(linearise(k.in, c), k.out) << k.in;
}

TEST(Chain, LinearisationUsesOnlyTheActivePointsInAnyOrder) {
    // Points given high to low work the same; the fourth (inactive) point is ignored.
    CalibrationSet c = tableOf({{4000, 100}, {1000, 0}, {2000, 40}, {2500, -999}});
    // Only the first three entries count, and they are given out of order. The answers match the
    // sorted table in the test above.
    c.pointCount = 3;
    EXPECT_DOUBLE_EQ(linearise(3000, c), 70);
    EXPECT_DOUBLE_EQ(linearise(1500, c), 20);
}

TEST(Chain, DegenerateTablesPassTheValueThrough) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        CalibrationSet table;
    };
    CalibrationSet onePoint = tableOf({{1000, 0}, {2000, 50}});
    onePoint.pointCount = 1;
    // None of these tables gives a usable increasing segment, so linearise must return its input
    // unchanged.
    const std::vector<Case> cases = {
        {"one point", onePoint},
        {"equal acquisitions", tableOf({{1000, 0}, {1000, 50}, {3000, 100}})},
        {"not a number", tableOf({{1000, 0}, {nan, 50}})},
        {"all zero", tableOf({{0, 0}, {0, 0}, {0, 0}})},
    };
    for (const Case& k : cases) EXPECT_DOUBLE_EQ(linearise(1234.5, k.table), 1234.5) << k.name;
}

TEST(Chain, AdjustmentsApplyGainOffsetZeroClearAndCutOff) {
    struct Case {
        const char* name;
        double gain, offset, clear, cut, in, out;
    };
    // The cases fix the order. Gain multiplies first, then offset and zero-clear are added, so 2 ×
    // 10 + 1 + 0.5 = 21.5. With the range 0..100 and a cut of 0.01, magnitudes 0.9 and 0.5 become
    // 0 while 1.1 passes.
    const std::vector<Case> cases = {
        {"plain", 1.0, 0, 0, 0, 42.0, 42.0},
        {"gain", 1.5, 0, 0, 0, 40.0, 60.0},
        {"offset", 1.0, 2.5, 0, 0, 40.0, 42.5},
        {"zero-clear", 1.0, 0, -1.0, 0, 40.0, 39.0},
        {"all three", 2.0, 1.0, 0.5, 0, 10.0, 21.5},
        {"inside the cut-off", 1.0, 0, 0, 0.01, 0.9, 0.0},
        {"outside the cut-off", 1.0, 0, 0, 0.01, 1.1, 1.1},
        {"negative inside", 1.0, 0, 0, 0.01, -0.5, 0.0},
    };
    for (const Case& k : cases) {
        CalibrationSet c;
        c.rangeLow = 0;
        c.rangeHigh = 100;
        c.gainCoefficient = k.gain;
        c.offset = k.offset;
        c.zeroClear = k.clear;
        c.smallSignalCut = k.cut;
        EXPECT_DOUBLE_EQ(adjust(k.in, c), k.out) << k.name;
    }
}

TEST(Chain, OutputCurrentFollowsTheOutputRangeAndTheLimits) {
    CalibrationSet c;
    c.outputLow = 0;
    c.outputHigh = 200;
    c.targetLowMa = 4;
    c.targetHighMa = 20;
    c.limitLowMa = 3.8;
    c.limitHighMa = 20.5;
    struct Case {
        bool limit;
        double value, ma;
    };
    // The output range 0..200 maps to 4..20 mA at 0.08 mA per unit. Without limits, 250 gives 24
    // and -50 gives 0. With limits on, these clamp to 20.5 and 3.8, while 205 gives 20.4, which is
    // still inside.
    const std::vector<Case> cases = {{false, 0, 4},     {false, 100, 12}, {false, 200, 20},
                                     {false, 250, 24},  {false, -50, 0},  {true, 100, 12},
                                     {true, 250, 20.5}, {true, -50, 3.8}, {true, 205, 20.4}};
    for (const Case& k : cases) {
        c.limitOn = k.limit;
        EXPECT_NEAR(targetCurrentMa(k.value, c), k.ma, 1e-12) << k.value << " limit " << k.limit;
    }
    c.outputHigh = c.outputLow;  // no span: the low target
    EXPECT_DOUBLE_EQ(targetCurrentMa(50, c), 4.0);
}

TEST(Chain, DacCodeComesFromTheTwoCalibratedCodes) {
    CalibrationSet c;
    c.targetLowMa = 4;
    c.targetHighMa = 20;
    c.dacLow = 3990;
    c.dacHigh = 20316;
    struct Case {
        double ma;
        int code;
    };
    // The code lies on the straight line through (4 mA, 3990) and (20 mA, 20316). 12 mA gives 3990
    // + 8163 = 12153, and 3.8 mA gives 3785.9, rounded to 3786. 0 mA would give -91.5 and is
    // clamped to 0, and 100 mA is clamped to 65535.
    for (const Case& k :
         std::vector<Case>{{4, 3990}, {20, 20316}, {12, 12153}, {0, 0}, {100, 65535}, {3.8, 3786}})
        EXPECT_EQ(dacCodeFor(k.ma, c), k.code) << k.ma;
}

TEST(Chain, KnownLinearisationGivesTheExpectedCalibratedRegister) {
    // Normalisation mapping counts to 0..100000, then a three-point table in percent.
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    d.board().setInput(0.0);
    // The values read at 0 % and 100 % input are written back next to the standard values 0 and
    // 100000. That is why the loop below expects normalised values of exactly 0 and 100000 at
    // those same inputs.
    const float c0 = bench.readFloat(0x65);
    d.board().setInput(100.0);
    const float c100 = bench.readFloat(0x65);
    bench.writeFloat(0x59, c0);
    bench.writeFloat(0x5D, c100);
    bench.writeFloat(0x51, 0.0f);
    bench.writeFloat(0x55, 100000.0f);
    bench.writeFloat(0x35, 0.0f);
    bench.writeFloat(0x39, 40000.0f);
    bench.writeFloat(0x3D, 100000.0f);
    bench.writeFloat(0x21, 0.0f);
    bench.writeFloat(0x25, 50.0f);
    bench.writeFloat(0x29, 100.0f);
    bench.writeBytes(0x15, {2});
    bench.group(kComputeEnable);

    struct Case {
        double input;  // percent of span; the bridge is close to linear
        double normalised;
        double calibrated;
    };
    for (const Case& k : std::vector<Case>{{0, 0, 0}, {100, 100000, 100}}) {
        d.board().setInput(k.input);
        EXPECT_NEAR(bench.readFloat(0x61), k.normalised, 0.5) << k.input;
        EXPECT_NEAR(bench.readFloat(0x69), k.calibrated, 1e-3) << k.input;
    }
    // Between the points the register follows the table exactly from the normalised value.
    d.board().setInput(30.0);
    const double n = bench.readFloat(0x61);
    // Applies the table by hand: normalised 0..40000 maps to 0..50 and 40000..100000 maps to
    // 50..100, so a normalised 30000 would give 37.5.
    const double expected = n <= 40000 ? n / 40000 * 50 : 50 + (n - 40000) / 60000 * 50;
    EXPECT_NEAR(bench.readFloat(0x69), expected, 1e-3);
}

}  // namespace
}  // namespace vantor::sim
