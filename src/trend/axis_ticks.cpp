#include "trend/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace vantor::trend {

namespace {

// The round number (1, 2 or 5 times a power of ten) at or next above `x`.
double roundStepAbove(double x) {
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double mantissa = x / power;
    // A little room for the mantissa's rounding: 2.0000000001 is still 2.
    constexpr double kSlack = 1e-9;
    for (const double m : {1.0, 2.0, 5.0})
        if (mantissa <= m + kSlack) return m * power;
    return 10 * power;
}

}  // namespace

AxisTicks roundTicks(double lo, double hi, int aim) {
    if (!(hi > lo)) hi = lo + 1;  // a single value, or none that makes sense
    aim = std::max(aim, 2);
    AxisTicks ticks;
    ticks.step = roundStepAbove((hi - lo) / (aim - 1));
    // Ends on ticks; a value already on a tick (within rounding) stays the end.
    const double first = std::floor(lo / ticks.step + 1e-9);
    const double last = std::ceil(hi / ticks.step - 1e-9);
    ticks.min = first * ticks.step;
    ticks.max = last * ticks.step;
    ticks.count = static_cast<int>(std::lround(last - first)) + 1;
    ticks.decimals = std::clamp(static_cast<int>(-std::floor(std::log10(ticks.step) + 1e-9)), 0, 9);
    return ticks;
}

}  // namespace vantor::trend
