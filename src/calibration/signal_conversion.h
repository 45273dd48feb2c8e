#pragma once
#include <optional>
#include <string>
#include <string_view>

// The live monitor's conversion of the converter reading into the input signal.
namespace vantor::calibration {

inline constexpr double kAdcCounts = 524288.0;  // 2^19 counts span the reference
inline constexpr double kAdcFactor = 1.21211;

struct SignalReading {
    float millivolts;           // signed, rounded to three decimals
    std::string millivoltText;  // for Text_mv: "4.335mV", "-10.837mV", "0mV"
    double shownMillivolts;     // the number millivoltText shows (4.335)
    float percent;              // |signal| as a share of the input range, one decimal
    int barValue;               // percent rounded and clamped to the bar's 0..100
    std::string percentText;    // for Lable_bfb: the true percentage, "46.2%", "123.4%"
};

// adcCounts is the converter's reading; vref and gain are the numbers of the chosen
// reference-voltage and gain items. No result unless both are positive (no item chosen).
std::optional<SignalReading> convertSignal(double adcCounts, double vref, double gain);

// The same from texts: adcText is the monitor's text of the reading (its leading number counts, so
// "ERR" is 0); vrefItem and gainItem are the texts of the chosen reference-voltage and gain items.
// No result when either item does not show a positive number (no item chosen).
std::optional<SignalReading> convertSignal(std::string_view adcText, std::string_view vrefItem,
                                           std::string_view gainItem);

}  // namespace vantor::calibration
