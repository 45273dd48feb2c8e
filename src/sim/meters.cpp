/*
 * Models each meter as a fixed converter line plus a working and a saved pair of two-point
 * calibrations. value() sends a true quantity through raw(), so the reading carries the integer
 * rounding of real counts, then maps it through the working points; save() and powerUp() copy
 * between the two pairs.
 */
#include "sim/meters.h"

#include <cmath>

namespace vantor::sim {
namespace {

constexpr MeterHardware kAmmeterHw{1203.6, 9871.3};    // counts, counts per mA
constexpr MeterHardware kVoltmeterHw{1850.3, 2731.9};  // counts, counts per V

// For the ammeter at 4 and 20 mA this gives ADL = round(1203.6 + 39485.2) = 40689 and ADH =
// round(198629.6) = 198630.
MeterCalibration factoryPoints(const MeterHardware& hw, double low, double high) {
    MeterCalibration c;
    c.adl = static_cast<float>(std::round(hw.offsetCounts + low * hw.countsPerUnit));
    c.adh = static_cast<float>(std::round(hw.offsetCounts + high * hw.countsPerUnit));
    c.dsl = static_cast<float>(low);
    c.dsh = static_cast<float>(high);
    return c;
}

}  // namespace

Meter::Meter(MeterHardware hardware, MeterCalibration factory)
    : hw_(hardware), working_(factory), saved_(factory) {}

Meter Meter::ammeter() {
    return Meter(kAmmeterHw, factoryPoints(kAmmeterHw, 4.0, 20.0));
}

Meter Meter::voltmeter() {
    return Meter(kVoltmeterHw, factoryPoints(kVoltmeterHw, 0.0, 30.0));
}

long Meter::raw(double quantity) const {
    return std::lround(hw_.offsetCounts + quantity * hw_.countsPerUnit);
}

double Meter::value(double quantity) const {
    const MeterCalibration& c = working_;
    const double span = double(c.adh) - double(c.adl);
    if (span == 0 || !std::isfinite(span)) return c.dsl;
    return c.dsl + (double(raw(quantity)) - c.adl) * (double(c.dsh) - c.dsl) / span;
}

float Meter::point(MeterPoint p) const {
    switch (p) {
        case MeterPoint::Adl:
            return working_.adl;
        case MeterPoint::Adh:
            return working_.adh;
        case MeterPoint::Dsl:
            return working_.dsl;
        case MeterPoint::Dsh:
            return working_.dsh;
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

void Meter::setPoint(MeterPoint p, float v) {
    switch (p) {
        case MeterPoint::Adl:
            working_.adl = v;
            break;
        case MeterPoint::Adh:
            working_.adh = v;
            break;
        case MeterPoint::Dsl:
            working_.dsl = v;
            break;
        case MeterPoint::Dsh:
            working_.dsh = v;
            break;
    }
}

}  // namespace vantor::sim
