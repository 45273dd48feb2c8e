#include "text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vantor::text {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Length of the decimal number at the start of `s` (sign, digits, fraction, exponent), 0 when
// there is none. Only plain decimal forms count: no "inf", "nan" or hexadecimal.
std::size_t numberLength(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < s.size() && isDigit(s[j])) ++j, ++fraction;
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it: "2e" is the number 2 and a stray "e".
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

// The decimal exponent of the leading digit of a number text (0 for a zero), for telling
// overflow from underflow.
long decimalOrder(std::string_view number) {
    const auto e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
        if (negative) exponent = -exponent;
    }
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    const long lead =
        first < point ? static_cast<long>(point - first - 1) : -static_cast<long>(first - point);
    return lead + exponent;
}

// Converts a text that numberLength accepted in full. Overflow gives an infinity, underflow 0.
double convert(std::string_view number) {
    bool negative = false;
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        negative = number[0] == '-';
        number.remove_prefix(1);
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = decimalOrder(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The texts the program shows for values that are not finite.
std::string nonFiniteText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-1.#IND" : "1.#QNAN";
    return value < 0 ? "-1.#INF" : "1.#INF";
}

// A decimal pattern split into its parts: literal text before and after the digit section,
// digits required before the point, and the number of decimals.
struct Pattern {
    std::string prefix;
    std::string suffix;
    int minIntegerDigits = 0;
    int decimals = 0;
};

Pattern parsePattern(std::string_view pattern) {
    Pattern p;
    const auto isPlaceholder = [](char c) { return c == '0' || c == '#' || c == '.'; };
    std::size_t i = 0;
    while (i < pattern.size() && !isPlaceholder(pattern[i])) p.prefix += pattern[i++];
    bool afterPoint = false;
    for (; i < pattern.size() && isPlaceholder(pattern[i]); ++i) {
        const char c = pattern[i];
        if (c == '.') {
            afterPoint = true;
        } else if (afterPoint) {
            ++p.decimals;
        } else if (c == '0') {
            ++p.minIntegerDigits;
        }
    }
    p.suffix = std::string(pattern.substr(i));
    return p;
}

// The magnitude of `value` rounded to `decimals` places, halves away from zero, as a string
// of digits with the point implied `decimals` places from the right. The value is first taken
// to 15 significant digits, as a decimal reader would see it, so 2.675 rounds to 2.68.
std::string roundedDigits(double magnitude, int decimals) {
    char buf[40];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14).ptr;
    std::string mantissa;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    for (char c : text.substr(0, text.find('e')))
        if (isDigit(c)) mantissa += c;
    std::string_view exponentText = text.substr(text.find('e') + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // Digit k of the mantissa has weight 10^(exponent - k); keep those down to 10^-decimals.
    const int keep = exponent + decimals + 1;
    std::string digits;
    if (keep <= 0) {
        const bool roundsUp = keep == 0 && mantissa[0] >= '5';
        digits = roundsUp ? "1" : "0";
    } else if (keep >= static_cast<int>(mantissa.size())) {
        digits = mantissa + std::string(static_cast<std::size_t>(keep) - mantissa.size(), '0');
    } else {
        digits = mantissa.substr(0, static_cast<std::size_t>(keep));
        if (mantissa[static_cast<std::size_t>(keep)] >= '5') {
            int k = keep - 1;
            while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
                digits[static_cast<std::size_t>(k--)] = '0';
            if (k >= 0)
                ++digits[static_cast<std::size_t>(k)];
            else
                digits.insert(digits.begin(), '1');
        }
    }
    return digits;
}

}  // namespace

double leadingNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    const std::size_t n = numberLength(text);
    return n == 0 ? 0.0 : convert(text.substr(0, n));
}

std::optional<double> leadingNumberIfAny(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    const std::size_t n = numberLength(text);
    if (n == 0) return std::nullopt;
    return convert(text.substr(0, n));
}

std::optional<double> strictNumber(std::string_view text) {
    text = trimBlanks(text);
    const std::size_t n = numberLength(text);
    if (n == 0 || n != text.size()) return std::nullopt;
    const double value = convert(text);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatNumber(double value, std::string_view pattern) {
    if (pattern.empty()) return generalText(value);
    if (!std::isfinite(value)) return nonFiniteText(value);
    const Pattern p = parsePattern(pattern);

    std::string digits = roundedDigits(std::fabs(value), p.decimals);
    const auto width = static_cast<std::size_t>(p.decimals);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    std::string integerPart = digits.substr(0, digits.size() - width);
    const std::string fraction = digits.substr(digits.size() - width);

    integerPart.erase(0, integerPart.find_first_not_of('0'));
    const auto minDigits = static_cast<std::size_t>(p.minIntegerDigits);
    if (integerPart.size() < minDigits) integerPart.insert(0, minDigits - integerPart.size(), '0');

    // A value that rounds to zero is shown without a sign.
    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = p.prefix;
    if (value < 0 && !isZero) out += '-';
    out += integerPart;
    if (p.decimals > 0) out += '.' + fraction;
    out += p.suffix;
    return out;
}

std::string formatText(std::string_view text, std::string_view pattern) {
    const auto value = strictNumber(text);
    if (!value) return std::string(text);
    return formatNumber(*value, pattern);
}

double shownNumber(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return value;
    // The decimal digits are those the text shows; the nearest double to them is the
    // correctly rounded conversion of that text.
    return strictNumber(formatNumber(value, pattern)).value_or(value);
}

std::string generalText(float value) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    if (value == 0.0f) return "0";
    // Locale-independent on purpose: the window's locale must not turn "." into ",".
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                   std::chars_format::general, 7)
                         .ptr;
    std::string out(buf, static_cast<std::size_t>(end - buf));
    const auto e = out.find('e');
    if (e != std::string::npos) out[e] = 'E';
    return out;
}

float roundTo7(float value) {
    if (!std::isfinite(value)) return value;
    const std::string text = generalText(value);
    float out = value;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::optional<std::int32_t> toInt32(double value) {
    const double r = roundHalfEven(value);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<std::int64_t> toInt64(double value) {
    const double r = roundHalfEven(value);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

}  // namespace vantor::text
