/*
 * Checks the uncertainty budget of one verification point and the rules that judge a point from
 * it. pointBudgetOf reads a RunPlan's product, range and stated accuracies, together with a
 * Measurement's readings and current. It returns each component in mA plus the combined and
 * expanded figures, which are compared with the hand-worked numbers above. The decision rules, the
 * test uncertainty ratio and the storage names of rules and decisions are then tried at their
 * edges.
 */
#include "uncertainty/uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>

#include "uncertainty/decision.h"
#include "verification/verification_run.h"

namespace vantor::uncertainty {
namespace {

// Budgets worked by hand. Pressure board 0..100 %: sensitivity 16 / 100 = 0.16 mA/%.
//   reference 0.02 % of reading + 0.01 %, k = 2, at 50 %: (0.01 + 0.01) / 2 = 0.01 % → 0.0016 mA
//   meter 0.01 % of reading + 0.001 mA, rectangular, at 12.003 mA:
//     (0.0012003 + 0.001) / √3 = 0.00127034379729793 mA
//   resolution 0.0001 mA / √12 = 0.0000288675134594813 mA
//   readings 12.0029, 12.0031, 12.0030 ×3: s = 0.0000707107, s / √5 = 0.0000316227766 mA
//   u_c = √(sum of squares) = 0.00204343013011619 mA, U = 0.00408686026023238 mA
// PT100 board 0..100 °C, decade box 0.01 % of reading + 0.01 Ω, k = 2, at 50 °C:
//   R = 119.397125 Ω, (0.0119397125 + 0.01) / 2 = 0.01096985625 Ω; slope 0.385055 Ω/°C →
//   0.0284890632507 °C; × 0.16 mA/°C = 0.00455825012011271 mA
// PT100 board -100..100 °C (0.08 mA/°C), 0.01 Ω at k = 2, at -100 °C (below 0 the C term):
//   slope 0.4053081 Ω/°C: 0.005 / 0.4053081 × 0.08 = 0.000986903543255119 mA
TEST(Uncertainty, PointBudgetsAsWorkedByHand) {
    // StatedAccuracy reads as fraction of reading, fixed part and divisor: ±(0.01 % of reading +
    // 0.001 mA), taken as limits and so divided by √3.
    const StatedAccuracy rectangular{0.0001, 0.001, std::sqrt(3.0)};
    // The mean of these five readings is 12.003 mA, and their spread gives the repeatability term.
    const std::vector<double> fiveReadings{12.0029, 12.0031, 12.0030, 12.0030, 12.0030};
    // This is 0.0001 mA over √12. Every budget carries this term, so with nothing else known the
    // expanded figure is twice it, 0.0000577350269… mA.
    const double resolution = 0.0000288675134594813;
    // A missing reference or meter accuracy leaves its term unknown, and a single reading leaves
    // repeatability unknown. A PT100 point beyond the sensor's table has no slope, so even a
    // stated reference cannot be turned into mA. In each such case the expanded figure is built
    // only from the known terms.
    const struct {
        const char* name;
        verification::Product product;
        verification::OutputRange range;
        double applied;
        std::optional<StatedAccuracy> reference;
        std::optional<StatedAccuracy> meter;
        std::vector<double> readings;
        std::optional<double> referenceMa, meterMa, repeatabilityMa;
        double expandedMa;
    } cases[] = {
        {"pressure, every component",
         verification::Product::Pressure,
         {0, 100},
         50,
         StatedAccuracy{0.0002, 0.01, 2},
         rectangular,
         fiveReadings,
         0.0016,
         0.00127034379729793,
         0.0000316227766016838,
         0.00408686026023238},
        {"pressure, reversed range: the sensitivity's size counts",
         verification::Product::Pressure,
         {100, 0},
         50,
         StatedAccuracy{0.0002, 0.01, 2},
         std::nullopt,
         {12.003},
         0.0016,
         std::nullopt,
         std::nullopt,
         2 * std::sqrt(0.0016 * 0.0016 + resolution * resolution)},
        {"PT100 at 50 °C, the decade box in Ω",
         verification::Product::Temperature,
         {0, 100},
         50,
         StatedAccuracy{0.0001, 0.01, 2},
         std::nullopt,
         {12.003},
         0.00455825012011271,
         std::nullopt,
         std::nullopt,
         2 * std::sqrt(0.00455825012011271 * 0.00455825012011271 + resolution * resolution)},
        {"PT100 at -100 °C",
         verification::Product::Temperature,
         {-100, 100},
         -100,
         StatedAccuracy{0, 0.01, 2},
         std::nullopt,
         {4.0},
         0.000986903543255119,
         std::nullopt,
         std::nullopt,
         2 * std::sqrt(0.000986903543255119 * 0.000986903543255119 + resolution * resolution)},
        {"nothing registered, one reading: the resolution alone",
         verification::Product::Pressure,
         {0, 100},
         50,
         std::nullopt,
         std::nullopt,
         {12.003},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         0.0000577350269189626},
        {"PT100 beyond the sensor's range: no slope, the reference not known",
         verification::Product::Temperature,
         {0, 1000},
         900,
         StatedAccuracy{0, 0.01, 2},
         std::nullopt,
         {18.4},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         0.0000577350269189626},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        verification::RunPlan plan;
        plan.product = c.product;
        plan.range = c.range;
        plan.referenceAccuracy = c.reference;
        plan.meterAccuracy = c.meter;
        verification::Measurement m;
        m.readings = c.readings;
        m.ma = c.readings.front();
        // With five readings the current is set to their mean, 12.003 mA, which is the value the
        // meter term was worked at. front() alone would give 12.0029.
        if (c.readings.size() == 5) m.ma = 12.003;
        const PointBudget b = verification::pointBudgetOf(plan, c.applied, m);
        ASSERT_EQ(b.referenceMa.has_value(), c.referenceMa.has_value());
        if (c.referenceMa) {
            EXPECT_NEAR(*b.referenceMa, *c.referenceMa, 1e-15);
        }
        ASSERT_EQ(b.meterMa.has_value(), c.meterMa.has_value());
        if (c.meterMa) {
            EXPECT_NEAR(*b.meterMa, *c.meterMa, 1e-15);
        }
        ASSERT_EQ(b.repeatabilityMa.has_value(), c.repeatabilityMa.has_value());
        if (c.repeatabilityMa) {
            EXPECT_NEAR(*b.repeatabilityMa, *c.repeatabilityMa, 1e-12);
        }
        EXPECT_NEAR(b.resolutionMa, resolution, 1e-18);
        EXPECT_NEAR(b.expandedMa, c.expandedMa, 1e-12);
        // The expanded figure is always twice the combined one, the same k = 2 the hand-worked U
        // uses.
        EXPECT_DOUBLE_EQ(b.expandedMa, 2 * b.combinedMa);
        // A budget is complete only when the reference, meter and repeatability terms are all
        // known.
        EXPECT_EQ(b.complete(), c.referenceMa && c.meterMa && c.repeatabilityMa);
    }
}

// Only the size of the reading counts, so −200 gives the same 0.1 as 200 would.
TEST(Uncertainty, StandardUncertaintyOfAStatedFigure) {
    // ±(0.05 % of 200 + 0.1) = ±0.2 at k = 2 → 0.1; as limits (k = √3) → 0.11547…
    EXPECT_DOUBLE_EQ(standardUncertainty({0.0005, 0.1, 2}, -200), 0.1);
    EXPECT_NEAR(standardUncertainty({0.0005, 0.1, std::sqrt(3.0)}, 200), 0.2 / std::sqrt(3.0),
                1e-15);
    // A zero-width range gives a sensitivity of 0 instead of dividing by zero.
    EXPECT_EQ(sensitivityMaPerUnit(5, 5), 0);
}

// The guarded rule at and just beyond the band's edges (T = 0.016 mA, U = 0.004 mA: pass up to
// 0.012, conditional up to 0.020), either sign; the simple rule at the tolerance.
TEST(Uncertainty, DecisionsAtAndBeyondTheBandEdges) {
    // The case at T − U + beyond shows the simple rule still passing where the guarded rule would
    // only give a conditional result.
    constexpr double T = 0.016, U = 0.004, beyond = 1e-7;
    const struct {
        DecisionRule rule;
        double error;
        Decision expected;
    } cases[] = {
        {DecisionRule::Guarded, 0, Decision::Pass},
        {DecisionRule::Guarded, T - U, Decision::Pass},
        {DecisionRule::Guarded, -(T - U), Decision::Pass},
        {DecisionRule::Guarded, T - U + beyond, Decision::Conditional},
        {DecisionRule::Guarded, -(T - U + beyond), Decision::Conditional},
        {DecisionRule::Guarded, T, Decision::Conditional},
        {DecisionRule::Guarded, T + U, Decision::Conditional},
        {DecisionRule::Guarded, -(T + U), Decision::Conditional},
        {DecisionRule::Guarded, T + U + beyond, Decision::Fail},
        {DecisionRule::Guarded, -(T + U + beyond), Decision::Fail},
        {DecisionRule::Simple, T, Decision::Pass},
        {DecisionRule::Simple, -T, Decision::Pass},
        {DecisionRule::Simple, T + beyond, Decision::Fail},
        {DecisionRule::Simple, T - U + beyond, Decision::Pass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << ruleName(c.rule) << " error " << c.error);
        EXPECT_EQ(decide(c.rule, c.error, T, U), c.expected);
    }
    // A U larger than the tolerance leaves nothing to pass.
    EXPECT_EQ(decide(DecisionRule::Guarded, 0, 0.004, 0.005), Decision::Conditional);
}

// The ratio is the tolerance over the largest uncertainty given: 0.016 / 0.005 = 3.2, which is
// flagged as below the minimum, while 0.016 / 0.004 = 4 is not. An empty list, or one holding only
// zero, has no ratio.
TEST(Uncertainty, RatioAtTheLargestUncertaintyAndItsFlag) {
    const auto ratio = testUncertaintyRatio(0.016, {0.001, 0.005, 0.002});
    ASSERT_TRUE(ratio);
    EXPECT_DOUBLE_EQ(*ratio, 3.2);
    EXPECT_TRUE(belowMinimumRatio(*ratio));
    EXPECT_FALSE(belowMinimumRatio(*testUncertaintyRatio(0.016, {0.004})));
    EXPECT_FALSE(testUncertaintyRatio(0.016, {}));
    EXPECT_FALSE(testUncertaintyRatio(0.016, {0.0}));
}

// Rule and decision names round-trip, are lowercase and are matched exactly. A capitalised rule
// name or an empty decision name is therefore not recognised.
TEST(Uncertainty, NamesForStorageComeBack) {
    for (const DecisionRule r : {DecisionRule::Simple, DecisionRule::Guarded})
        EXPECT_EQ(ruleFromName(ruleName(r)), r);
    for (const Decision d : {Decision::Pass, Decision::Fail, Decision::Conditional})
        EXPECT_EQ(decisionFromName(decisionName(d)), d);
    EXPECT_STREQ(ruleName(DecisionRule::Guarded), "guarded");
    EXPECT_STREQ(decisionName(Decision::Conditional), "conditional");
    EXPECT_FALSE(ruleFromName("Guarded"));
    EXPECT_FALSE(decisionFromName(""));
}

}  // namespace
}  // namespace vantor::uncertainty
