#pragma once

namespace vantor::trend {

// An axis that ticks at round numbers: every tick a whole multiple of a step of 1, 2 or 5 times a
// power of ten, the ends on ticks.
struct AxisTicks {
    double min = 0;
    double max = 1;
    double step = 1;
    int count = 2;     // ticks, both ends included
    int decimals = 0;  // what a label needs to show the step
};

// The round ticks around lo … hi, about `aim` of them (at least two): the step is the round number
// next above the span's share of a tick, the ends go out to the nearest ticks.
AxisTicks roundTicks(double lo, double hi, int aim);

}  // namespace vantor::trend
