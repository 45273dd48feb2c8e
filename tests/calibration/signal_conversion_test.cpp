/*
 * Tests convertSignal, from text or from numbers: an ADC reading, a reference and a gain give
 * millivolts, a bar value and a percentage. Every case keeps one ratio: the percentage is |mV|
 * over vref / (2 × gain) in mV. For example, 2.4 V and gain 128 give 2400 / 256 = 9.375 mV, so
 * 4.335 mV is 46.2%.
 */
#include "calibration/signal_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::calibration {
namespace {

struct SignalCase {
    std::string adc;
    std::string vref;
    std::string gain;
    std::string millivolts;
    int bar;
    std::string percent;
};

TEST(SignalConversion, ReadingToMillivoltsAndPercentage) {
    // Negative readings give negative millivolts but a positive bar and percentage, which are
    // taken from the magnitude (−10.837 mV over 2000 / 64 = 31.25 mV gives 34.7%).
    const std::vector<SignalCase> cases = {
        {"200000", "2.4", "128", "4.335mV", 46, "46.2%"},
        {"400000", "2.4", "128", "8.67mV", 93, "92.5%"},
        {"100000", "3.0", "64", "5.419mV", 23, "23.1%"},
        {"100000", "3", "64", "5.419mV", 23, "23.1%"},
        {"-150000", "2.0", "32", "-10.837mV", 35, "34.7%"},
        {"0", "2.4", "128", "0mV", 0, "0%"},
        {"ERR", "2.4", "128", "0mV", 0, "0%"},
        {"-1", "2.4", "128", "0mV", 0, "0%"},  // rounds to zero: no "-0mV"
        {"432541", "2.4", "128", "9.375mV", 100, "100%"},
        // Beyond the input range the bar stops at 100 and the label keeps the true share.
        {"500000", "2.4", "128", "10.837mV", 100, "115.6%"},
        {"-500000", "2.4", "128", "-10.837mV", 100, "115.6%"},
        {"200000", "1.5", "1", "346.787mV", 46, "46.2%"},
    };
    for (const auto& c : cases) {
        const auto r = convertSignal(c.adc, c.vref, c.gain);
        ASSERT_TRUE(r.has_value()) << c.adc;
        EXPECT_EQ(r->millivoltText, c.millivolts) << c.adc << " " << c.vref << "/" << c.gain;
        EXPECT_EQ(r->barValue, c.bar) << c.adc;
        EXPECT_EQ(r->percentText, c.percent) << c.adc;
    }
}

struct NumericCase {
    double adc;
    double vref;
    double gain;
    std::string millivolts;
    // shownMillivolts holds the value the text shows, not the unrounded result, so the model's
    // signal matches what the user sees.
    double shown;  // the number the text shows, as the model's signal holds it
    std::string percent;
};

TEST(SignalConversion, FromNumbersWithTheNumberShown) {
    const std::vector<NumericCase> cases = {
        {200000, 2.4, 128, "4.335mV", 4.335, "46.2%"},
        {-150000, 2.0, 32, "-10.837mV", -10.837, "34.7%"},
        {-1, 2.4, 128, "0mV", 0, "0%"},
        {200000, 1.5, 1, "346.787mV", 346.787, "46.2%"},
        // Seven significant digits shown, in exponent form from 10^7 on.
        {1e9, 2.4, 1, "2774300mV", 2774300, "231191.6%"},
        {1e10, 2.4, 1, "2.7743E+07mV", 27743000, "2311916%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millivolts);
        const auto r = convertSignal(c.adc, c.vref, c.gain);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->millivoltText, c.millivolts);
        EXPECT_EQ(r->shownMillivolts, c.shown);
        EXPECT_EQ(r->percentText, c.percent);
    }
    // A reference of zero or below, or a gain of zero, gives no result rather than a division.
    const std::vector<std::pair<double, double>> without = {{0, 128}, {2.4, 0}, {-2.4, 128}};
    for (const auto& [vref, gain] : without)
        EXPECT_FALSE(convertSignal(200000.0, vref, gain).has_value()) << vref << "/" << gain;
}

TEST(SignalConversion, NoResultWithoutGainOrReference) {
    // Empty, zero or non-numeric reference or gain text gives no result.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "128"}, {"2.4", ""}, {"", ""}, {"0", "128"}, {"2.4", "x"},
    };
    for (const auto& [vref, gain] : cases)
        EXPECT_FALSE(convertSignal("200000", vref, gain).has_value()) << vref << "/" << gain;
}

}  // namespace
}  // namespace vantor::calibration
