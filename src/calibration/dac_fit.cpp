/*
 * Fits a straight line from DAC code to loop current using the ammeter readings at the two test
 * codes. It then solves that line for the codes giving the target currents, and refuses with a
 * message when a reading is not a number, when the two readings are equal, or when a code falls
 * outside 0..65535.
 */
#include "calibration/dac_fit.h"

#include <cmath>

#include "text/number_text.h"

namespace vantor::calibration {
namespace {

const std::string kEqualReadings = "两次电流读数相同，无法计算DAC校准值，未写入任何数据。";
const std::string kCodeOutOfRange = "DAC校准值超出0-65535范围，未写入任何数据。";

DacFitResult refused(DacFitError error, const std::string& reason) {
    return {std::nullopt, error, reason};
}

}  // namespace

std::string ammeterReadingText(std::string_view reply) {
    return text::formatText(reply, "0.000");
}

bool isAmmeterReading(std::string_view reading) {
    return text::strictNumber(reading).has_value();
}

DacFitResult fitDacCodes(std::string_view lowReading, std::string_view highReading,
                         std::string_view targetLow, std::string_view targetHigh) {
    const auto i1 = text::strictNumber(lowReading);
    const auto i2 = text::strictNumber(highReading);
    if (!i1 || !i2) return refused(DacFitError::ReadingFailed, kDacReadingFailed);
    // Equal readings would make the slope zero, and the division below would fail.
    if (*i1 == *i2) return refused(DacFitError::EqualReadings, kEqualReadings);

    // Example: 4.000 mA at code 4000 and 19.000 mA at code 19000 give a slope of 15/15000 = 0.001
    // and an offset of 0. A target of 20 then gives code 20000.
    const double slope = (*i2 - *i1) / (kDacHighTestCode - kDacLowTestCode);  // mA per step
    const double offset = *i1 - slope * kDacLowTestCode;                      // mA at code 0
    // floor(x + 0.5) rounds halves up, e.g. 3999.5 becomes 4000 and -0.5 becomes 0.
    const double low = std::floor((text::leadingNumber(targetLow) - offset) / slope + 0.5);
    const double high = std::floor((text::leadingNumber(targetHigh) - offset) / slope + 0.5);
    // Written as a negation so that a NaN code also fails the check.
    if (!(low >= 0.0 && low <= kDacMaxCode && high >= 0.0 && high <= kDacMaxCode))
        return refused(DacFitError::CodeOutOfRange, kCodeOutOfRange);
    return {DacCodes{static_cast<int>(low), static_cast<int>(high)}, DacFitError::None, {}};
}

}  // namespace vantor::calibration
