#pragma once
#include <optional>
#include <vector>

// The uncertainty of a verification point's measured loop current, as a budget of its standard
// uncertainties (GUM: each component as a standard uncertainty in mA, combined by the root sum
// of squares and expanded with k = 2), and the test uncertainty ratio of a run.
namespace vantor::uncertainty {

// What an instrument's maker or its calibration certificate states: ± (ofReading · |value| +
// absolute), at the coverage factor the figure was given with.
struct StatedAccuracy {
    double ofReading = 0;  // a fraction of the value (0.0002 for 0.02 % of reading)
    double absolute = 0;   // in the instrument's unit
    // k of the stated figure: 2 for a certificate's expanded uncertainty; std::sqrt(3.0) for a
    // maker's accuracy limits (a rectangular distribution).
    double coverageFactor = 2;
    bool operator==(const StatedAccuracy&) const = default;
};

// (ofReading · |value| + absolute) / coverageFactor, in the accuracy's unit.
double standardUncertainty(const StatedAccuracy& accuracy, double value);

inline constexpr double kCoverageFactor = 2;
// Below this ratio of tolerance to expanded uncertainty a run's uncertainty is flagged.
inline constexpr double kMinimumTestUncertaintyRatio = 4;

// A point's budget, every component a standard uncertainty in mA. A component left empty is not
// known: no accuracy of the reference or of the meter is registered, or too few readings
// for their scatter. The combined and expanded uncertainties are of the known components.
struct PointBudget {
    std::optional<double> referenceMa;      // the applied input, through the sensitivity
    std::optional<double> meterMa;          // the ammeter at the measured current
    double resolutionMa = 0;                // the reading's last digit: resolution / √12
    std::optional<double> repeatabilityMa;  // scatter of the averaged readings: s / √n
    double combinedMa = 0;
    double expandedMa = 0;
    double coverageFactor = kCoverageFactor;

    // Every component known: the expanded uncertainty is not an underestimate.
    bool complete() const { return referenceMa && meterMa && repeatabilityMa; }
    bool operator==(const PointBudget&) const = default;
};

// What a point's budget is built from.
struct BudgetInputs {
    // The reference that applied the input, and the value it showed, in the unit its
    // accuracy is given in (the board's unit; Ω for a PT100 board's decade box).
    std::optional<StatedAccuracy> reference;
    double referenceValue = 0;
    // Board units per reference unit at that value: 1, or °C per Ω (1 / the PT100's slope).
    double boardUnitsPerReferenceUnit = 1;
    // mA per board unit: 16 mA / (full scale − zero).
    double sensitivityMaPerUnit = 0;
    std::optional<StatedAccuracy> meter;  // in mA
    double measuredMa = 0;
    double readingResolutionMa = 0;
    std::vector<double> readingsMa;  // the readings averaged into measuredMa
};

// 16 mA / (fullScale − zero), as a magnitude; 0 for a range without a span.
double sensitivityMaPerUnit(double zero, double fullScale);

// The sample standard deviation of the readings over √n; nothing for fewer than two.
std::optional<double> repeatabilityMa(const std::vector<double>& readingsMa);

PointBudget pointBudget(const BudgetInputs& inputs);

// Tolerance / U at the largest expanded uncertainty among the points (a span of ±T against one
// of ±U); nothing without a point or where that U is 0.
std::optional<double> testUncertaintyRatio(double toleranceMa,
                                           const std::vector<double>& expandedMa);
inline bool belowMinimumRatio(double ratio) {
    return ratio < kMinimumTestUncertaintyRatio;
}

}  // namespace vantor::uncertainty
