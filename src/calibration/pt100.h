#pragma once
#include <optional>
#include <string>
#include <string_view>

// PT100 platinum resistance thermometer: Callendar–Van Dusen equation with the IEC 60751
// coefficients for a 100 ohm sensor. Texts use "." as the decimal separator; the number is
// taken leniently (its leading number, 0 when there is none).
namespace vantor::calibration {

inline constexpr double kPtR0 = 100.0;
inline constexpr double kPtA = 3.9083e-3;
inline constexpr double kPtB = -5.775e-7;
inline constexpr double kPtC = -4.183e-12;
inline constexpr double kPtLowestT = -200.0;
inline constexpr double kPtHighestT = 850.0;
inline constexpr double kPtLowestR = 18.52;
inline constexpr double kPtHighestR = 390.481;

// Shown instead of a temperature when a resistance lies below the sensor's range.
inline const std::string kPtOutOfRange = "超范围";

// The resistance in ohms at t °C, unrounded; 0 outside -200..850 °C.
double pt100Resistance(double t);

// dR/dt in ohms per °C at t °C, of the same equation; 0 outside -200..850 °C.
double pt100Slope(double t);

// Resistance for the temperature in the text, rounded to four decimals (halves away from zero)
// and held in single precision; 0 outside -200..850 °C.
float pt100Resistance(std::string_view text);

// Temperature for the resistance in the text, by Newton's method (at most 50 steps, stopping at
// the first step that moves less than 0.0001 °C), rounded to four decimals and held in single
// precision. Above 390.481 ohms the answer is 850; below 18.52 ohms there is no temperature.
std::optional<float> pt100Temperature(std::string_view text);

// The text shown for a pt100Temperature result: its general text, or kPtOutOfRange.
std::string temperatureText(std::optional<float> t);

}  // namespace vantor::calibration
