/*
 * Turns a converter count into the signed input millivolts and its share of the input range. Each
 * figure is rounded through a number pattern, so the numbers kept match the texts shown. The text
 * overload only takes each argument's leading number and passes it on.
 */
#include "calibration/signal_conversion.h"

#include <algorithm>
#include <cmath>

#include "text/number_text.h"

namespace vantor::calibration {
namespace {

// Rounds through a number pattern and holds the result as a single; -0 becomes 0 so that a
// tiny negative reading shows "0mV", not "-0mV".
float roundedSingle(double value, std::string_view pattern) {
    return static_cast<float>(text::leadingNumber(text::formatNumber(value, pattern))) + 0.0f;
}

}  // namespace

std::optional<SignalReading> convertSignal(double adcCounts, double vref, double gain) {
    if (!(vref > 0.0) || !(gain > 0.0)) return std::nullopt;

    SignalReading out{};
    // For example, 262144 counts with vref 2.5 and gain 1 gives 0.5 × 1.21211 × 2500 / 2 =
    // 757.56875 before rounding to three decimals.
    out.millivolts =
        roundedSingle(adcCounts / kAdcCounts * kAdcFactor * vref * 1000.0 / gain / 2.0, "0.000");
    const std::string shown = text::generalText(out.millivolts);
    out.millivoltText = shown + "mV";
    out.shownMillivolts = text::leadingNumber(shown);

    // The percentage uses the rounded, unsigned millivolts; in the example, about 757.569 / 1250 ×
    // 100 ≈ 60.6.
    const double magnitude = std::abs(static_cast<double>(out.millivolts));
    const double fullScale = vref / gain * 1000.0 / 2.0;
    out.percent = roundedSingle(magnitude / fullScale * 100.0, "0.0");
    // The percentage can pass 100, so only the bar value is clamped.
    out.barValue =
        static_cast<int>(std::lround(std::clamp(static_cast<double>(out.percent), 0.0, 100.0)));
    out.percentText = text::generalText(out.percent) + "%";
    return out;
}

std::optional<SignalReading> convertSignal(std::string_view adcText, std::string_view vrefItem,
                                           std::string_view gainItem) {
    return convertSignal(text::leadingNumber(adcText), text::leadingNumber(vrefItem),
                         text::leadingNumber(gainItem));
}

}  // namespace vantor::calibration
