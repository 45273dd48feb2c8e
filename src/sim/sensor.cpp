/*
 * Turns a sensor input into the converter's millivolts. A PT100's resistance plus its leads is
 * multiplied by the board's actual excitation current, or a bridge output is given a parabolic
 * bow.
 */
#include "sim/sensor.h"

#include <algorithm>

namespace vantor::sim {
namespace {
constexpr double kR0 = 100.0;
constexpr double kA = 3.9083e-3;
constexpr double kB = -5.775e-7;
constexpr double kC = -4.183e-12;

std::size_t excitationIndex(int code) {
    // Any code other than 1 maps to the 0.5 mA entry.
    return code == 1 ? 1 : 0;
}
}  // namespace

double pt100Ohms(double t) {
    if (t < 0) return kR0 * (1 + kA * t + kB * t * t + kC * (t - 100) * t * t * t);
    return kR0 * (1 + kA * t + kB * t * t);
}

double nominalExcitationMa(int excitationCode) {
    return excitationIndex(excitationCode) == 1 ? 0.3 : 0.5;
}

double Sensor::millivolts(double input, int excitationCode) const {
    if (kind == SensorKind::Temperature) {
        const double ohms = pt100Ohms(input) + probe.leadOhms;
        return ohms * probe.excitationMa[excitationIndex(excitationCode)];  // ohm * mA = mV
    }
    const double p = input / 100.0;
    // The term 4p(1-p) is zero at both ends and 1 at p = 0.5, so mid-span deviates by bowPercent
    // of the span.
    const double bow = bridge.bowPercent / 100.0 * 4.0 * p * (1.0 - p);
    return bridge.zeroMv + bridge.spanMv * (p + bow);
}

}  // namespace vantor::sim
