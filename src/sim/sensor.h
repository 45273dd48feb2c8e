#pragma once
#include <array>

// What is wired to the board's input: a pressure bridge or a PT100 probe, with the small
// imperfections of a real part so that calibrating the board has something to correct.
namespace vantor::sim {

enum class SensorKind { Pressure, Temperature };

// Resistance of a 100 ohm platinum probe (Callendar-Van Dusen, IEC 60751 coefficients).
// Outside -200..850 degrees C the same polynomials are extrapolated.
double pt100Ohms(double celsius);

struct PressureBridge {
    double zeroMv = 0.8;      // output at 0 % of the sensor's span
    double spanMv = 25.0;     // output change from 0 % to 100 %
    double bowPercent = 0.1;  // deviation from the straight line at mid-span, % of the span
};

struct Pt100Probe {
    double leadOhms = 0.25;  // two-wire connection: the leads add to the probe
    // The board's real excitation currents for codes 0 (nominal 0.5 mA) and 1 (0.3 mA).
    std::array<double, 2> excitationMa = {0.4987, 0.3009};
};

struct Sensor {
    SensorKind kind = SensorKind::Pressure;
    PressureBridge bridge;
    Pt100Probe probe;

    // Signal at the converter input for `input` (percent of span for a pressure bridge,
    // degrees C for a PT100) with the excitation code of register 0x0B.
    double millivolts(double input, int excitationCode) const;
};

// Nominal excitation current of a code, as the board's documentation gives it.
double nominalExcitationMa(int excitationCode);

}  // namespace vantor::sim
