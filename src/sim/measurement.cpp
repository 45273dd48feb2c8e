/*
 * Implements the board's measurement chain as stateless functions over a CalibrationSet read from
 * the registers. measure() turns millivolts into converter counts, normalises them, runs them
 * through the linearisation table and then applies the adjustments. targetCurrentMa() and
 * dacCodeFor() then turn the calibrated value into a loop current and its DAC code. Most steps
 * pass their input through when calibration values are not finite; adjust() treats non-finite
 * coefficients as zero.
 */
#include "sim/measurement.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vantor::sim {
namespace {

bool finite(double v) {
    return std::isfinite(v);
}

double orZero(double v) {
    return finite(v) ? v : 0.0;
}

}  // namespace

// Negative codes act as 0, so the gain runs from 1 to 256.
double gainForCode(int code) {
    return std::ldexp(1.0, std::clamp(code, 0, 8));
}

double vrefForCode(int code) {
    static constexpr std::array<double, 5> volts = {3.0, 1.5, 2.0, 2.4, 3.0};
    return volts[static_cast<std::size_t>(std::clamp(code, 0, 4))];
}

// With gain code 0 and Vref code 0 (3.0 V), one millivolt is 1048576 / 3636.33 ≈ 288.36 counts, so
// 10 mV reads 2884 counts.
double converterCounts(double millivolts, int gainCode, int vrefCode) {
    const double perMv = 2.0 * gainForCode(gainCode) * kCountsScale /
                         (kConverterFactor * vrefForCode(vrefCode) * 1000.0);
    return std::clamp(std::round(millivolts * perMv), kCountsMin, kCountsMax);
}

// Each calibration point's float starts four registers after the previous one; limiting is on only
// for a register value of exactly 1.
CalibrationSet CalibrationSet::fromRegisters(const RegisterFile& r) {
    CalibrationSet c;
    c.gainCode = r[reg::GainCode];
    c.vrefCode = r[reg::VrefCode];
    c.excitationCode = r[reg::ExcitationCode];
    c.normAcqLow = loadFloat(r, reg::NormAcqLow);
    c.normAcqHigh = loadFloat(r, reg::NormAcqHigh);
    c.normStdLow = loadFloat(r, reg::NormStdLow);
    c.normStdHigh = loadFloat(r, reg::NormStdHigh);
    // A stored 0 or less gives one point, which linearise() passes through unchanged; stored
    // values of 4 or more give five points.
    c.pointCount = std::clamp(r[reg::PointsMinusOne] + 1, 1, 5);
    for (int i = 0; i < 5; ++i) {
        c.standard[static_cast<std::size_t>(i)] = loadFloat(r, reg::Standard0 + 4 * i);
        c.acquired[static_cast<std::size_t>(i)] = loadFloat(r, reg::Acquired0 + 4 * i);
    }
    c.gainCoefficient = loadWord(r, reg::GainCoefficient) / 1000.0;
    c.offset = loadFloat(r, reg::Offset);
    c.zeroClear = loadFloat(r, reg::ZeroClear);
    c.smallSignalCut = loadWord(r, reg::SmallSignalCut) / 1000.0;
    c.rangeLow = loadFloat(r, reg::RangeLow);
    c.rangeHigh = loadFloat(r, reg::RangeHigh);
    c.outputLow = loadFloat(r, reg::OutputLow);
    c.outputHigh = loadFloat(r, reg::OutputHigh);
    c.targetLowMa = loadWord(r, reg::TargetLow) / 1000.0;
    c.targetHighMa = loadWord(r, reg::TargetHigh) / 1000.0;
    c.dacLow = loadWord(r, reg::DacLow);
    c.dacHigh = loadWord(r, reg::DacHigh);
    c.limitOn = r[reg::LimitEnable] == 1;
    c.limitLowMa = loadWord(r, reg::LimitLow) / 1000.0;
    c.limitHighMa = loadWord(r, reg::LimitHigh) / 1000.0;
    return c;
}

double normalise(double counts, const CalibrationSet& c) {
    const double span = c.normAcqHigh - c.normAcqLow;
    if (!finite(span) || span == 0 || !finite(c.normStdLow) || !finite(c.normStdHigh))
        return counts;
    return c.normStdLow + (counts - c.normAcqLow) * (c.normStdHigh - c.normStdLow) / span;
}

double linearise(double v, const CalibrationSet& c) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < c.pointCount; ++i) {
        const double x = c.acquired[static_cast<std::size_t>(i)];
        const double y = c.standard[static_cast<std::size_t>(i)];
        if (!finite(x) || !finite(y)) return v;
        points.emplace_back(x, y);
    }
    if (points.size() < 2 || !finite(v)) return v;
    std::sort(points.begin(), points.end());
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].first == points[i - 1].first) return v;
    // The segment that holds v; the first and last segments extend outwards.
    std::size_t s = 0;
    while (s + 2 < points.size() && v > points[s + 1].first) ++s;
    // s is the chosen segment: with points at x = 0, 50 and 100, v = 75 stops at s = 1 (50..100);
    // v = 150 also stays on that last segment and extrapolates, and v = -10 uses the first.
    const auto [x0, y0] = points[s];
    const auto [x1, y1] = points[s + 1];
    return y0 + (v - x0) * (y1 - y0) / (x1 - x0);
}

// With range 0..100 and a cut of 0.01, any result within 1 of 0 after gain, offset and zero-clear
// reads exactly 0.
double adjust(double v, const CalibrationSet& c) {
    double out = v * orZero(c.gainCoefficient) + orZero(c.offset) + orZero(c.zeroClear);
    const double range = c.rangeHigh - c.rangeLow;
    if (c.smallSignalCut > 0 && finite(range) && finite(c.rangeLow) &&
        std::fabs(out - c.rangeLow) < c.smallSignalCut * std::fabs(range))
        out = c.rangeLow;
    return out;
}

Measurement measure(double millivolts, const CalibrationSet& c) {
    Measurement m;
    m.counts = converterCounts(millivolts, c.gainCode, c.vrefCode);
    m.normalised = normalise(m.counts, c);
    m.calibrated = adjust(linearise(m.normalised, c), c);
    return m;
}

// With outputs 0..100 and targets 4..20 mA, a calibrated 50 gives fraction 0.5 and 12 mA; a zero
// or non-finite span gives the low target. Limits apply max then min, so a low limit above the
// high one yields the high limit.
double targetCurrentMa(double calibrated, const CalibrationSet& c) {
    const double span = c.outputHigh - c.outputLow;
    double fraction = 0;
    if (finite(span) && span != 0 && finite(calibrated))
        fraction = (calibrated - c.outputLow) / span;
    double ma = c.targetLowMa + fraction * (c.targetHighMa - c.targetLowMa);
    if (c.limitOn) {
        ma = std::max(ma, c.limitLowMa);
        ma = std::min(ma, c.limitHighMa);
    }
    return ma;
}

// With targets 4..20 mA and DAC codes 4000..20000, 12 mA maps to 12000; a zero current span or a
// non-finite current returns dacLow as it is, without clamping.
int dacCodeFor(double currentMa, const CalibrationSet& c) {
    const double span = c.targetHighMa - c.targetLowMa;
    if (span == 0 || !finite(currentMa)) return c.dacLow;
    const double code = c.dacLow + (currentMa - c.targetLowMa) * (c.dacHigh - c.dacLow) / span;
    return static_cast<int>(std::clamp(std::round(code), 0.0, 65535.0));
}

}  // namespace vantor::sim
