#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The three number-text rules used throughout the program, with "." as decimal separator.
namespace vantor::text {

// Lenient parse: the longest leading decimal number of the text (leading blanks skipped,
// optional sign, digits, fraction, exponent), 0 when the text starts with no number.
// "2.5x" -> 2.5, "abc" -> 0, "ERR" -> 0, "1.234568E+07" -> 12345680.
double leadingNumber(std::string_view text);
// The same, but nothing when the text starts with no number ("", "abc", "nan", "ERR"): where
// reading 0 would invent a value.
std::optional<double> leadingNumberIfAny(std::string_view text);

// Strict conversion: the whole text (surrounding blanks allowed) must be one number.
std::optional<double> strictNumber(std::string_view text);

// Number-format patterns "0", "0.0", "0.000", "0.00", "##0.0000": rounded to the pattern's
// last digit, halves away from zero. An empty pattern gives generalText.
std::string formatNumber(double value, std::string_view pattern);
// The same for a text: a text that is not a number passes through unchanged.
std::string formatText(std::string_view text, std::string_view pattern);
// The number formatNumber(value, pattern) shows, as the double nearest it: 12.3f shows "12.3"
// and gives 12.3, not the single's 12.300000190734863. A value that is not finite is given
// back as it is.
double shownNumber(double value, std::string_view pattern);

// The general text of a single-precision value: at most 7 significant digits, no trailing
// zeros, exponent form when the decimal exponent is below -4 or at least 7
// ("1.234568E+07", "1E-05"), "-" for negatives, "0" for zero.
std::string generalText(float value);
// A double shown as a single would be.
inline std::string generalText(double value) {
    return generalText(static_cast<float>(value));
}

// The value rounded to 7 significant decimal digits and held as a single (the round trip
// through generalText).
float roundTo7(float value);

// Rounding to an integer with halves to even; nullopt when the result does not fit.
double roundHalfEven(double value);
std::optional<std::int32_t> toInt32(double value);
std::optional<std::int64_t> toInt64(double value);

}  // namespace vantor::text
