/*
 * Checks the choice of a round tick step and of tick ends that enclose a range. A tick count near
 * the aim is chosen, along with the decimals the labels need.
 */
#include "trend/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor::trend {
namespace {

// The aim is a target, not a count. For 0 to 14.5 with aim 6, the step is 5 with ticks 0 to 15, so
// 4 ticks and no decimals. For 4.3151 to 4.3351, the step is 0.005 from 4.315 to 4.34: 6 ticks, 3
// decimals.
TEST(AxisTicks, RoundStepsWithTheEndsOnTicks) {
    const struct {
        double lo, hi;
        int aim;
        AxisTicks expected;
    } cases[] = {
        // A flat signal with its margin: 4.3251 ± 0.01.
        {4.3151, 4.3351, 5, {4.315, 4.34, 0.005, 6, 3}},
        {0.0, 14.5, 6, {0, 15, 5, 4, 0}},
        {0.0, 10.0, 6, {0, 10, 2, 6, 0}},
        {3.987, 20.02, 5, {0, 25, 5, 6, 0}},
        {-0.013, 0.0071, 5, {-0.02, 0.01, 0.01, 4, 2}},
        {11.99, 12.01, 5, {11.99, 12.01, 0.005, 5, 3}},
        {-250.5, 1240.0, 5, {-500, 1500, 500, 5, 0}},
        {7.0, 7.0, 5, {7, 8, 0.5, 3, 1}},  // no span: one unit above
    };
    // Every result must enclose the range, and the last tick must land on max: min + (count - 1) ×
    // step.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + " … " + std::to_string(c.hi));
        const AxisTicks t = roundTicks(c.lo, c.hi, c.aim);
        EXPECT_NEAR(t.min, c.expected.min, 1e-12);
        EXPECT_NEAR(t.max, c.expected.max, 1e-12);
        EXPECT_NEAR(t.step, c.expected.step, 1e-15);
        EXPECT_EQ(t.count, c.expected.count);
        EXPECT_EQ(t.decimals, c.expected.decimals);
        EXPECT_LE(t.min, c.lo);
        EXPECT_GE(t.max, c.hi);
        EXPECT_NEAR(t.min + (t.count - 1) * t.step, t.max, 1e-9);
    }
}

}  // namespace
}  // namespace vantor::trend
