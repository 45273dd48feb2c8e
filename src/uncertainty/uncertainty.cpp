/*
 * Builds a per-point uncertainty budget in milliamperes and a test uncertainty ratio over the
 * points. Stated accuracies become standard uncertainties, and the reference term reaches
 * milliamperes through the board-units factor and a sensitivity. Resolution, reference, meter and
 * repeatability then combine as a root sum of squares, which the coverage factor expands.
 */
#include "uncertainty/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantor::uncertainty {

double standardUncertainty(const StatedAccuracy& accuracy, double value) {
    // E.g. 0.0001 of a reading of 20, plus 0.002 absolute, at k 2 gives (0.002 + 0.002) / 2 =
    // 0.002.
    return (accuracy.ofReading * std::abs(value) + accuracy.absolute) / accuracy.coverageFactor;
}

double sensitivityMaPerUnit(double zero, double fullScale) {
    const double span = fullScale - zero;
    if (span == 0 || !std::isfinite(span)) return 0;
    // 16 mA over the span, e.g. zero 0 and full scale 100 give 0.16 mA per unit; a zero, infinite
    // or NaN span gives 0.
    return std::abs(16.0 / span);
}

std::optional<double> repeatabilityMa(const std::vector<double>& readingsMa) {
    const auto n = static_cast<double>(readingsMa.size());
    // Fewer than two readings have no sample deviation.
    if (readingsMa.size() < 2) return std::nullopt;
    const double mean = std::accumulate(readingsMa.begin(), readingsMa.end(), 0.0) / n;
    double squares = 0;
    for (const double r : readingsMa) squares += (r - mean) * (r - mean);
    // Deviation of the mean: the sample deviation with n − 1, divided by √n.
    return std::sqrt(squares / (n - 1)) / std::sqrt(n);
}

PointBudget pointBudget(const BudgetInputs& in) {
    PointBudget b;
    if (in.reference)
        b.referenceMa = standardUncertainty(*in.reference, in.referenceValue) *
                        std::abs(in.boardUnitsPerReferenceUnit) * in.sensitivityMaPerUnit;
    if (in.meter) b.meterMa = standardUncertainty(*in.meter, in.measuredMa);
    // One resolution step taken as a rectangular distribution.
    b.resolutionMa = in.readingResolutionMa / std::sqrt(12.0);
    b.repeatabilityMa = repeatabilityMa(in.readingsMa);
    double sum = b.resolutionMa * b.resolutionMa;
    // Absent parts add nothing to the sum.
    for (const auto& part : {b.referenceMa, b.meterMa, b.repeatabilityMa})
        if (part) sum += *part * *part;
    b.combinedMa = std::sqrt(sum);
    // Uses PointBudget's own coverage factor, not one from the inputs.
    b.expandedMa = b.coverageFactor * b.combinedMa;
    return b;
}

std::optional<double> testUncertaintyRatio(double toleranceMa,
                                           const std::vector<double>& expandedMa) {
    if (expandedMa.empty()) return std::nullopt;
    const double largest = *std::max_element(expandedMa.begin(), expandedMa.end());
    // Also rejects NaN and a largest uncertainty of zero or below.
    if (!(largest > 0)) return std::nullopt;
    return toleranceMa / largest;
}

}  // namespace vantor::uncertainty
