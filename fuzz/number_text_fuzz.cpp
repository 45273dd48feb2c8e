// Number texts on arbitrary input: the lenient and strict parses agree, format patterns never
// throw and round to their last digit, the general text of any single reads back as the same
// rounded single, and integer conversion rounds halves to even.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/number_text.h"

using namespace vantor::text;

namespace {

struct PatternShape {
    std::string_view pattern;
    int decimals;
};
constexpr std::array<PatternShape, 5> kPatterns = {{
    {"0", 0},
    {"0.0", 1},
    {"0.00", 2},
    {"0.000", 3},
    {"##0.0000", 4},
}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void checkParses(const std::string& text) {
    const double lenient = leadingNumber(text);
    FUZZ_CHECK(!std::isnan(lenient));
    // A character that cannot continue a number does not change the leading number.
    FUZZ_CHECK(leadingNumber(text + "x") == lenient);

    const auto strict = strictNumber(text);
    if (strict) {
        FUZZ_CHECK(std::isfinite(*strict));
        FUZZ_CHECK(*strict == lenient);
    }
    FUZZ_CHECK(strictNumber(" \t" + text + "\t ") == strict);
    FUZZ_CHECK(!strictNumber(text + "x"));
}

// The text of a pattern holds the value rounded to the pattern's decimals.
void checkFormat(const std::string& text, const PatternShape& shape) {
    const std::string out = formatText(text, shape.pattern);
    const auto value = strictNumber(text);
    if (!value) {
        FUZZ_CHECK(out == text);
        return;
    }
    const auto point = out.find('.');
    if (shape.decimals == 0) {
        FUZZ_CHECK(point == std::string::npos);
    } else {
        FUZZ_CHECK(point != std::string::npos && point > 0 && isDigit(out[point - 1]));
        FUZZ_CHECK(out.size() - point - 1 == static_cast<std::size_t>(shape.decimals));
    }
    // Read back only below the top of the double range: 15 significant digits of the largest
    // doubles round up past it.
    if (std::fabs(*value) > 1e307) return;
    const auto back = strictNumber(out);
    FUZZ_CHECK(back.has_value());
    // Half a unit of the last digit, plus the 15 significant digits the value is read to.
    const double unit = std::pow(10.0, -shape.decimals);
    FUZZ_CHECK(std::fabs(*back - *value) <= 0.5 * unit * (1 + 1e-9) + std::fabs(*value) * 1e-14);
}

// The decimal exponent of a value of at most 7 significant digits.
int decimalExponent(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", value);
    return std::atoi(std::strchr(buf, 'e') + 1);
}

// Significant digits of a general text's mantissa.
int significantDigits(std::string_view text) {
    const auto e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    int digits = 0;
    bool started = false;
    for (char c : mantissa) {
        if (!isDigit(c)) continue;
        if (c != '0') started = true;
        if (started) ++digits;
    }
    return digits;
}

void checkGeneral(float x) {
    const std::string text = generalText(x);
    if (!std::isfinite(x)) {
        FUZZ_CHECK(text == "1.#INF" || text == "-1.#INF" || text == "1.#QNAN" || text == "-1.#IND");
        FUZZ_CHECK(!strictNumber(text));
        return;
    }
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(significantDigits(text) <= 7);
    FUZZ_CHECK((text[0] == '-') == (x < 0));
    const auto e = text.find('E');
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    if (mantissa.find('.') != std::string_view::npos) FUZZ_CHECK(mantissa.back() != '0');
    const auto back = strictNumber(text);
    FUZZ_CHECK(back.has_value());
    // Exponent form exactly when the decimal exponent is below -4 or at least 7.
    if (x != 0) {
        const int order = decimalExponent(*back);
        FUZZ_CHECK((e != std::string::npos) == (order < -4 || order >= 7));
    }
    const float single = static_cast<float>(*back);
    FUZZ_CHECK(single == roundTo7(x));
    FUZZ_CHECK(generalText(single) == text);
    if (roundTo7(x) == x) FUZZ_CHECK(single == x);
    FUZZ_CHECK(generalText(static_cast<double>(x)) == text);
}

void checkRounding(double v) {
    const double r = roundHalfEven(v);
    if (!std::isfinite(v)) {
        FUZZ_CHECK(!toInt32(v) && !toInt64(v));
        return;
    }
    FUZZ_CHECK(r == std::floor(r));
    const double diff = std::fabs(r - v);
    FUZZ_CHECK(diff <= 0.5);
    if (diff == 0.5) FUZZ_CHECK(std::fmod(r, 2.0) == 0.0);
    const auto i32 = toInt32(v);
    FUZZ_CHECK(i32.has_value() == (r >= -2147483648.0 && r <= 2147483647.0));
    if (i32) FUZZ_CHECK(static_cast<double>(*i32) == r);
    const auto i64 = toInt64(v);
    FUZZ_CHECK(i64.has_value() == (r >= -9223372036854775808.0 && r < 9223372036854775808.0));
    if (i64) FUZZ_CHECK(static_cast<double>(*i64) == r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto floatBits = input.ConsumeIntegral<std::uint32_t>();
    const auto doubleBits = input.ConsumeIntegral<std::uint64_t>();
    const std::string pattern = input.ConsumeRandomLengthString(24);
    const std::string text = input.ConsumeRemainingBytesAsString();

    checkParses(text);
    for (const auto& shape : kPatterns) checkFormat(text, shape);
    // Any pattern at all gives a text and never throws.
    (void)formatText(text, pattern);
    (void)formatNumber(leadingNumber(text), pattern);

    checkGeneral(std::bit_cast<float>(floatBits));
    const double number = std::bit_cast<double>(doubleBits);
    checkRounding(number);
    checkRounding(leadingNumber(text));
    (void)formatNumber(number, pattern);
    for (const auto& shape : kPatterns) (void)formatNumber(number, shape.pattern);
    return 0;
}
