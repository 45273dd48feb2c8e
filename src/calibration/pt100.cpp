/*
 * Converts between platinum-sensor temperature and resistance. Resistance comes from a polynomial
 * that gains an extra quartic term below 0 °C. Temperature is found by Newton iteration on that
 * same polynomial. Both text entry points round their results to four decimals through formatted
 * text.
 */
#include "calibration/pt100.h"

#include <cmath>

#include "text/number_text.h"

namespace vantor::calibration {
namespace {

constexpr int kMaxSteps = 50;
constexpr double kTolerance = 0.0001;

// Four decimals, halves away from zero, as the result pattern "##0.0000" rounds.
float roundedResult(double value) {
    // Rounds by going through text, so the float matches the digits the result pattern shows.
    return static_cast<float>(text::leadingNumber(text::formatNumber(value, "##0.0000")));
}

}  // namespace

double pt100Resistance(double t) {
    if (t >= kPtLowestT && t < 0.0)
        return kPtR0 * (1.0 + kPtA * t + kPtB * t * t + kPtC * (t - 100.0) * t * t * t);
    if (t >= 0.0 && t <= kPtHighestT) return kPtR0 * (1.0 + kPtA * t + kPtB * t * t);
    // A temperature outside kPtLowestT..kPtHighestT gives 0, as does its slope.
    return 0.0;
}

double pt100Slope(double t) {
    if (t >= kPtLowestT && t < 0.0)
        return kPtR0 * (kPtA + 2.0 * kPtB * t + kPtC * (4.0 * t - 300.0) * t * t);
    if (t >= 0.0 && t <= kPtHighestT) return kPtR0 * (kPtA + 2.0 * kPtB * t);
    return 0.0;
}

float pt100Resistance(std::string_view text) {
    return roundedResult(pt100Resistance(text::leadingNumber(text)));
}

std::optional<float> pt100Temperature(std::string_view text) {
    const double r = text::leadingNumber(text);
    // A resistance above the top of the range is clamped to the highest temperature. One below the
    // range gives none, which temperatureText shows as kPtOutOfRange.
    if (r > kPtHighestR) return static_cast<float>(kPtHighestT);
    if (r < kPtLowestR) return std::nullopt;

    // The two branches meet at 100 ohms (0 °C), which belongs to the positive one.
    const bool negative = r < kPtR0;
    // Starts from the linear estimate, which ignores the B and C terms.
    double t = (r / kPtR0 - 1.0) / kPtA;
    double s = t;
    for (int step = 0; step < kMaxSteps; ++step) {
        double f = 0.0;
        double df = 0.0;
        if (negative) {
            f = kPtR0 *
                (1.0 + kPtA * t + kPtB * t * t - 100.0 * kPtC * t * t * t + kPtC * t * t * t * t);
            // df is the derivative of f with respect to t. This f is the expanded form of
            // pt100Resistance's negative branch.
            df = kPtR0 * (kPtA + 2.0 * kPtB * t - 300.0 * kPtC * t * t + 4.0 * kPtC * t * t * t);
        } else {
            f = kPtR0 * (1.0 + kPtA * t + kPtB * t * t);
            df = kPtR0 * (kPtA + 2.0 * kPtB * t);
        }
        s = t + (r - f) / df;
        // Stops once a step moves t by less than 0.0001. After 50 steps without that, the last
        // step's s is used.
        if (std::abs(s - t) < kTolerance) break;
        t = s;
    }
    return roundedResult(s);
}

std::string temperatureText(std::optional<float> t) {
    return t ? text::generalText(*t) : kPtOutOfRange;
}

}  // namespace vantor::calibration
