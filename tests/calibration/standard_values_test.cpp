/*
 * Tests spreadStandardValues, which gives five standard texts from the range ends, a point-count
 * position n (points − 1) and the product type, and resistanceTooltip. Pressure boards step by
 * (high − low) / n and keep stepping past the high end: 0..10 with n = 2 steps by 5, giving 0, 5,
 * 10, 15, 20. Temperature boards give the temperatures of round resistances instead.
 */
#include "calibration/standard_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calibration/pt100.h"

namespace vantor::calibration {
namespace {

// Product type positions as passed to the functions; −1 means none chosen.
constexpr int kPressure = 0;
constexpr int kTemperature = 1;

struct DistributionCase {
    std::string dsl;
    std::string dsh;
    int n;  // chosen point-count position: points − 1
    int type;
    StandardTexts expected;
};

TEST(StandardValues, DistributionOverTheRange) {
    const std::vector<DistributionCase> cases = {
        {"0", "10", 4, kPressure, {"0.000", "2.500", "5.000", "7.500", "10.000"}},
        {"0", "10", 2, kPressure, {"0.000", "5.000", "10.000", "15.000", "20.000"}},
        {"0", "1", 2, kPressure, {"0.000", "0.500", "1.000", "1.500", "2.000"}},
        {"10", "0", 1, kPressure, {"10.000", "0.000", "-10.000", "-20.000", "-30.000"}},
        {"0", "2", 3, kPressure, {"0.000", "0.667", "1.333", "2.000", "2.667"}},
        {"abc", "4.5kPa", 1, kPressure, {"0.000", "4.500", "9.000", "13.500", "18.000"}},
        // No product type chosen yet behaves as a pressure board.
        {"0", "100", 2, -1, {"0.000", "50.000", "100.000", "150.000", "200.000"}},
        // Temperature boards: round resistances, 10 ohm multiples plus 0.01.
        {"0", "100", 2, kTemperature, {"0.0256", "51.592", "103.9691", "157.1963", "211.3164"}},
        {"0", "100", 4, kTemperature, {"0.0256", "25.7098", "51.592", "77.6769", "103.9691"}},
        {"-40", "85", 2, kTemperature, {"-50.746", "25.7098", "103.9691", "184.142", "266.376"}},
        // A step below about 2.5 ohms keeps the evenly divided temperatures.
        {"20", "25", 1, kTemperature, {"20.000", "25.000", "30.000", "35.000", "40.000"}},
        // A falling range steps down; resistances below the sensor show the marker.
        {"-150",
         "-200",
         1,
         kTemperature,
         {"-149.3114", "-173.134", "-196.5488", kPtOutOfRange, kPtOutOfRange}},
    };
    for (const auto& c : cases) {
        const auto got = spreadStandardValues(c.dsl, c.dsh, c.n, c.type);
        ASSERT_TRUE(got.has_value()) << c.dsl << ".." << c.dsh << " n=" << c.n;
        EXPECT_EQ(*got, c.expected) << c.dsl << ".." << c.dsh << " n=" << c.n << " type=" << c.type;
    }
}

TEST(StandardValues, NoDistributionWithoutAPointCount) {
    // Only positions 1 to 4 give values; −1, 0 and 5 give none for either product.
    for (int n : {-1, 0, 5}) {
        EXPECT_FALSE(spreadStandardValues("0", "10", n, kPressure).has_value()) << n;
        EXPECT_FALSE(spreadStandardValues("0", "100", n, kTemperature).has_value()) << n;
    }
}

struct TooltipCase {
    std::string text;
    int type;
    std::optional<std::string> tooltip;
};

TEST(StandardValues, ResistanceTooltip) {
    // Four decimals of the resistance for temperature boards. Temperatures outside the range and
    // the out-of-range marker show 0.0000. Pressure boards, and boards with no type chosen, get no
    // tooltip.
    const std::vector<TooltipCase> cases = {
        {"100", kTemperature, "138.5055"}, {"100.000", kTemperature, "138.5055"},
        {"0", kTemperature, "100.0000"},   {"-40", kTemperature, "84.2707"},
        {"-200", kTemperature, "18.5201"}, {"851", kTemperature, "0.0000"},
        {"-201", kTemperature, "0.0000"},  {kPtOutOfRange, kTemperature, "0.0000"},
        {"100", kPressure, std::nullopt},  {"100", -1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(resistanceTooltip(c.text, c.type), c.tooltip) << c.text;
}

}  // namespace
}  // namespace vantor::calibration
