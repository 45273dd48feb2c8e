/*
 * Tests the PT100 conversions: temperature text to resistance over −200 to 850 °C, resistance text
 * to temperature, a round trip, the unrounded double overload and the temperature text. Outside
 * the range a resistance of 0 is given. Resistances below the sensor's lowest give no temperature,
 * and those above the top give 850.
 */
#include "calibration/pt100.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "text/number_text.h"

namespace vantor::calibration {
namespace {

struct TToRCase {
    std::string text;
    float ohms;
};

TEST(Pt100, TemperatureToResistance) {
    // Text is read by its leading number ("25 °C" gives 25), and text with no number is taken as 0
    // °C, giving 100 Ω.
    const std::vector<TToRCase> cases = {
        {"0", 100.0f},         {"25", 109.7347f},  {"100", 138.5055f}, {"-40", 84.2707f},
        {"-50", 80.3063f},     {"-200", 18.5201f}, {"850", 390.4811f}, {"0.000", 100.0f},
        {"85.000", 132.8033f}, {"851", 0.0f},      {"-201", 0.0f},     {"850.0001", 0.0f},
        {"25 °C", 109.7347f},  {"abc", 100.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(pt100Resistance(c.text), c.ohms) << c.text;
}

struct RToTCase {
    std::string text;
    std::optional<float> celsius;
};

TEST(Pt100, ResistanceToTemperature) {
    const std::vector<RToTCase> cases =
        {
            {"100", 0.0f},           {"100.01", 0.0256f},
            {"99.99", -0.0256f},  // just below 0 °C takes the negative branch
            {"120.01", 51.592f},     {"138.5055", 100.0f},
            {"80", -50.7711f},       {"80.3063", -50.0f},
            {"18.52", -200.0002f},   {"390.481", 849.9996f},
            {"390.482", 850.0f},     {"1000", 850.0f},
            {"18.51", std::nullopt}, {"10.01", std::nullopt},
            {"0", std::nullopt},     {"-5", std::nullopt},
        };
    for (const auto& c : cases) EXPECT_EQ(pt100Temperature(c.text), c.celsius) << c.text;
}

TEST(Pt100, BackAndForthReturnsTheTemperature) {
    // 43 temperatures 25 °C apart. Each resistance is formatted as text and read back, so any
    // rounding in the shown text must stay within 0.001 °C.
    for (int t = -200; t <= 850; t += 25) {
        const std::string ohms = text::generalText(pt100Resistance(std::to_string(t)));
        const auto back = pt100Temperature(ohms);
        ASSERT_TRUE(back.has_value()) << t;
        EXPECT_NEAR(*back, t, 0.001) << t << " via " << ohms;
    }
}

TEST(Pt100, UnroundedResistanceFollowsTheEquation) {
    struct Case {
        double t;
        double ohms;
    };
    // The double overload rounds nothing and gives 0 even 0.1 °C beyond either end.
    const std::vector<Case> cases = {
        {0.0, 100.0},       {100.0, 138.50550}, {850.0, 390.481125},
        {-200.0, 18.52008}, {-200.1, 0.0},      {850.1, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(pt100Resistance(c.t), c.ohms, 1e-9) << c.t;
}

TEST(Pt100, TemperatureTextShowsTheMarkerOutsideTheRange) {
    // A missing temperature shows kPtOutOfRange, and 850 shows with no trailing zeros.
    const std::vector<std::pair<std::optional<float>, std::string>> cases = {
        {51.592f, "51.592"}, {-50.746f, "-50.746"},         {0.0256f, "0.0256"},
        {850.0f, "850"},     {std::nullopt, kPtOutOfRange},
    };
    for (const auto& [t, shown] : cases) EXPECT_EQ(temperatureText(t), shown);
}

}  // namespace
}  // namespace vantor::calibration
