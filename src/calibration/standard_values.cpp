#include "calibration/standard_values.h"

#include <cstdio>

#include "calibration/pt100.h"
#include "text/number_text.h"

namespace vantor::calibration {
namespace {

// Integer division truncating toward zero after rounding halves to even.
long long roundedDiv10(double value) {
    return static_cast<long long>(text::roundHalfEven(value)) / 10;
}

// The resistance text handed to pt100Temperature: a whole number of ohms plus 0.01.
std::string resistanceText(long long wholeOhms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(wholeOhms) + 0.01);
    return buf;
}

}  // namespace

std::optional<StandardTexts> spreadStandardValues(std::string_view dslText,
                                                  std::string_view dshText, int n,
                                                  int productType) {
    if (n < 1 || n >= kPointCount) return std::nullopt;
    const double dsl = text::leadingNumber(dslText);
    const double dsh = text::leadingNumber(dshText);

    StandardTexts out;
    for (int i = 0; i < kPointCount; ++i)
        out[i] = text::formatNumber(dsl + i * (dsh - dsl) / n, "0.000");
    if (productType != kTemperatureType) return out;

    const float r0 = pt100Resistance(out[0]);
    const float r1 = pt100Resistance(out[static_cast<std::size_t>(n)]);
    const double perPoint = (static_cast<double>(r1) - r0) / n;
    // The step is the interval rounded to a multiple of 10 ohms, rounding up from about 2.5.
    const long long step = roundedDiv10(perPoint + 7.0);
    if (step == 0) return out;
    const long long base = 10 * roundedDiv10(static_cast<double>(r0) + 5.0);
    for (int i = 0; i < kPointCount; ++i)
        out[i] = temperatureText(pt100Temperature(resistanceText(base + i * 10 * step)));
    return out;
}

std::optional<std::string> resistanceTooltip(std::string_view standardValueText, int productType) {
    if (productType != kTemperatureType) return std::nullopt;
    // A field showing the out-of-range marker has no temperature, so no resistance either.
    const double ohms = standardValueText == kPtOutOfRange
                            ? 0.0
                            : pt100Resistance(text::leadingNumber(standardValueText));
    return text::formatNumber(ohms, "##0.0000");
}

}  // namespace vantor::calibration
