#pragma once
#include <array>

#include "sim/register_file.h"

// The board's measurement chain, as pure functions of a calibration set: converter counts ->
// two-point normalisation -> linearisation table -> adjustments -> output current -> DAC code.
namespace vantor::sim {

// The converter: counts = mV * 2 * Gain * 524288 / (1.21211 * Vref * 1000), a 20-bit signed
// result that saturates at -524288 and 524287.
inline constexpr double kCountsScale = 524288.0;
inline constexpr double kConverterFactor = 1.21211;
inline constexpr double kCountsMin = -524288.0;
inline constexpr double kCountsMax = 524287.0;

// Gain 2^code; codes above 8 act as 8.
double gainForCode(int code);
// Reference voltage of a code: 3, 1.5, 2.0, 2.4, 3.0 V; codes above 4 act as 4.
double vrefForCode(int code);
double converterCounts(double millivolts, int gainCode, int vrefCode);

// The values the board computes with. They are taken from the registers at power-up,
// on activation, on compute enable and on save; registers written in between wait for that.
struct CalibrationSet {
    int gainCode = 0;
    int vrefCode = 0;
    int excitationCode = 0;
    double normAcqLow = 0, normAcqHigh = 0, normStdLow = 0, normStdHigh = 0;
    int pointCount = 2;  // 1..5
    std::array<double, 5> standard{};
    std::array<double, 5> acquired{};
    double gainCoefficient = 1.0;  // register / 1000
    double offset = 0;
    double zeroClear = 0;
    double smallSignalCut = 0;  // fraction of the calibration range
    double rangeLow = 0, rangeHigh = 100;
    double outputLow = 0, outputHigh = 100;
    double targetLowMa = 4, targetHighMa = 20;
    int dacLow = 4000, dacHigh = 20000;
    bool limitOn = false;
    double limitLowMa = 0, limitHighMa = 0;

    static CalibrationSet fromRegisters(const RegisterFile& r);
};

// Counts mapped linearly from (acquired low, acquired high) to (standard low, standard high);
// the identity while the two acquisitions are equal.
double normalise(double counts, const CalibrationSet& c);
// Piecewise linear through the (acquired, standard) points, extrapolating the end segments;
// passes the value through while the table cannot define a line (fewer than two points, two
// points with the same acquired value, a value that is not a number).
double linearise(double normalised, const CalibrationSet& c);
// value * gain coefficient + offset + zero-clear; then values closer to the calibration range's
// zero than the small-signal cut-off (a fraction of the range) read as that zero.
double adjust(double linearised, const CalibrationSet& c);

struct Measurement {
    double counts = 0;
    double normalised = 0;
    double calibrated = 0;
};
Measurement measure(double millivolts, const CalibrationSet& c);

// Output range -> target currents, then the limits when limiting is on.
double targetCurrentMa(double calibrated, const CalibrationSet& c);
// Target current -> DAC code through the two DAC codes, rounded and kept to 0..65535.
int dacCodeFor(double currentMa, const CalibrationSet& c);

}  // namespace vantor::sim
