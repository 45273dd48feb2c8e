/*
 * Checks the text and number helpers against tables of inputs and expected outputs. Parsing is
 * tested as a leading number and as a whole-text number. Formatting is tested with a digit pattern
 * and as the seven-significant-digit general text. Rounding is tested as seven-digit single
 * precision, as half to even, and as conversion to 32 and 64 bit integers. Each table row prints
 * its input on failure, so a mismatch names the case.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vantor::text {
namespace {

// Used for the overflow rows, where the parse is expected to give exactly plus or minus infinity
// rather than fail.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The table marks where the leading number ends. Blanks and tabs before it are skipped. "5." and
// ".5" count, but a lone sign or point does not. An exponent with no digits is left off ("2e+"
// gives 2). "0x10" stops after the 0 and "1,5" stops at the comma. The words "inf" and "nan" are
// not numbers. Overflow and underflow ("1e999", "1e-999") still count as a number.
TEST(LeadingNumber, TakesTheLongestLeadingDecimalNumberOrTellsThereIsNone) {
    struct Case {
        const char* text;
        double expected;
        // In every false row the expected value is 0, which is what leadingNumber gives when there
        // is no number.
        bool startsWithANumber;  // otherwise leadingNumberIfAny gives nothing
    };
    const std::vector<Case> cases = {
        {"2.5x", 2.5, true},
        {"abc", 0, false},
        {"ERR", 0, false},
        {"", 0, false},
        {"1.234568E+07", 12345680, true},
        {"  -3.5", -3.5, true},
        {"\t7", 7, true},
        {"+4", 4, true},
        {".5", 0.5, true},
        {"-.25kg", -0.25, true},
        {"5.", 5, true},
        {"2e", 2, true},
        {"2e+", 2, true},
        {"2E-x", 2, true},
        {"1e3x", 1000, true},
        {"1.5e-2", 0.015, true},
        {"-", 0, false},
        {".", 0, false},
        {"-.", 0, false},
        {"1.2.3", 1.2, true},
        {"12 34", 12, true},
        {"inf", 0, false},
        {"nan", 0, false},
        {"0x10", 0, true},
        {"1,5", 1, true},
        {"1e999", kInf, true},
        {"-1e999", -kInf, true},
        {"1e-999", 0, true},
    };
    // Both functions are checked on each text; the optional's value is compared only when it is
    // present.
    for (const auto& c : cases) {
        EXPECT_EQ(leadingNumber(c.text), c.expected) << '"' << c.text << '"';
        const auto any = leadingNumberIfAny(c.text);
        EXPECT_EQ(any.has_value(), c.startsWithANumber) << '"' << c.text << '"';
        if (any) {
            EXPECT_EQ(*any, c.expected) << '"' << c.text << '"';
        }
    }
}

// Long digit runs with no exponent. In the last row, 1 followed by 400 zeros is 1e400, and with
// e-350 that gives 1e50. So the exponent is taken together with the full digits instead of the
// digits overflowing first.
TEST(LeadingNumber, HugeAndTinyTextsWithoutExponent) {
    EXPECT_EQ(leadingNumber("1" + std::string(400, '0')), kInf);
    EXPECT_EQ(leadingNumber("-1" + std::string(400, '0') + ".5"), -kInf);
    EXPECT_EQ(leadingNumber("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(leadingNumber("1" + std::string(400, '0') + "e-800"), 0.0);
    EXPECT_EQ(leadingNumber("1" + std::string(400, '0') + "e-350"), 1e50);
}

// Unlike leadingNumber, the whole text must be the number, with only surrounding blanks allowed.
// "2e", "1 2" and "12a" are refused, and so is an overflow like "1e999". "1.#INF", the text
// formatNumber gives for infinity, does not read back.
TEST(StrictNumber, AcceptsOnlyAWholeNumber) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const std::vector<Case> cases = {
        {"12", 12},
        {" 12 ", 12},
        {"-0.5", -0.5},
        {"+3", 3},
        {"1.5E+07", 15000000},
        {"5.", 5},
        {".5", 0.5},
        {"2e3", 2000},
        {"12a", std::nullopt},
        {"a12", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"2e", std::nullopt},
        {"1 2", std::nullopt},
        {"1,5", std::nullopt},
        {"1e999", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1.#INF", std::nullopt},
        {"0x1A", std::nullopt},
        {"ERR", std::nullopt},
    };
    // An unset optional compares equal only to nullopt, so refusals and values are checked the
    // same way.
    for (const auto& c : cases) EXPECT_EQ(strictNumber(c.text), c.expected) << '"' << c.text << '"';
}

// Halves round away from zero, unlike roundHalfEven below. 2.675 is held as a double slightly
// under 2.675 and is still expected as "2.68". A small negative that rounds to zero shows no minus
// sign ("-0.04" gives "0.0"). In a pattern, "0" is always shown and "#" shows only when needed
// (0.5 with "#.00" gives ".50"). "00.0" pads to two integer digits and a trailing literal like
// "mV" is kept. Infinity shows as "1.#INF".
TEST(FormatNumber, RoundsToThePatternsLastDigitHalvesAwayFromZero) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {3.5, "0", "4"},
        {0.5, "0", "1"},
        {0.4, "0", "0"},
        {-0.4, "0", "0"},
        {0, "0", "0"},
        {12345678, "0", "12345678"},
        {1e20, "0", "100000000000000000000"},
        {7, "0.0", "7.0"},
        {0.05, "0.0", "0.1"},
        {-0.04, "0.0", "0.0"},
        {99.95, "0.0", "100.0"},
        {-99.95, "0.0", "-100.0"},
        {0.000001, "0.0", "0.0"},
        {2.675, "0.00", "2.68"},
        {-2.675, "0.00", "-2.68"},
        {1.0005, "0.000", "1.001"},
        {0.0005, "0.000", "0.001"},
        {0.00049, "0.000", "0.000"},
        {9.9996, "0.000", "10.000"},
        {10.0 / 3.0, "0.000", "3.333"},
        {0.1, "##0.0000", "0.1000"},
        {138.50553, "##0.0000", "138.5055"},
        {138.50555, "##0.0000", "138.5056"},
        {0, "##0.0000", "0.0000"},
        {1234.5, "##0.0000", "1234.5000"},
        {-18.52014, "##0.0000", "-18.5201"},
        {0.5, "#.00", ".50"},
        {4.33, "0.0mV", "4.3mV"},
        {12.34, "00.0", "12.3"},
        {2.34, "00.0", "02.3"},
        {kInf, "0.0", "1.#INF"},
        {-kInf, "0", "-1.#INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected)
            << c.value << " with \"" << c.pattern << '"';
}

// With no pattern the value is written as general text. 12345678 is past seven digits and so goes
// to exponent form.
TEST(FormatNumber, EmptyPatternGivesTheGeneralText) {
    EXPECT_EQ(formatNumber(4.335, ""), "4.335");
    EXPECT_EQ(formatNumber(12345678, ""), "1.234568E+07");
    EXPECT_EQ(formatNumber(-0.5, ""), "-0.5");
}

// Only a text that is a number as a whole is reformatted. "1.2.3" and "12a" come back unchanged,
// while " 7 " is formatted. An empty pattern again gives the general text.
TEST(FormatText, NumbersAreFormattedOtherTextsPassThrough) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"ERR", "0", "ERR"},
        {"Err", "0.000", "Err"},
        {"", "0.0", ""},
        {"abc", "0", "abc"},
        {"1.2.3", "0", "1.2.3"},
        {"12a", "0.0", "12a"},
        {"2.5", "0", "3"},
        {"1.234568E+07", "0", "12345680"},
        {" 7 ", "0.0", "7.0"},
        {"103.9691", "0.000", "103.969"},
        {"-10.8375", "0.000", "-10.838"},
        {"12345678", "", "1.234568E+07"},
        {"0.1", "", "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatText(c.text, c.pattern), c.expected)
            << '"' << c.text << "\" with \"" << c.pattern << '"';
}

// Builds a float from exact bits, so a case can name a precise single such as the pi value
// 0x40490FDB.
float fromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// Up to seven significant digits in fixed form, with trailing zeros and a trailing point dropped.
// From 1E+07 up, and below 0.0001, the form switches to a mantissa with a two-digit signed
// exponent: 0.0001 stays fixed while 0.00001 gives "1E-05". 8388607.5 rounds to 8388608 at seven
// digits. Negative zero shows "0" and NaN shows "1.#QNAN".
TEST(GeneralText, SevenSignificantDigitsNoTrailingZeros) {
    struct Case {
        float value;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {4.0f, "4"},
        {0.1f, "0.1"},
        {-12.5f, "-12.5"},
        {4.335f, "4.335"},
        {-10.837f, "-10.837"},
        {fromBits(0x40490FDB), "3.141593"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {0.99999994f, "0.9999999"},
        {8388607.5f, "8388608"},
        {99999999.0f, "1E+08"},
        {-12345678.0f, "-1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00012345678f, "0.0001234568"},
        {0.00001f, "1E-05"},
        {-0.000015f, "-1.5E-05"},
        {1.0000001f, "1"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::infinity(), "1.#INF"},
        {-std::numeric_limits<float>::infinity(), "-1.#INF"},
        {std::numeric_limits<float>::quiet_NaN(), "1.#QNAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(generalText(c.value), c.expected) << std::bit_cast<std::uint32_t>(c.value);
}

// A double is shown as a single would be. 1.00000001 is closer to 1 than the float step near 1
// (about 1.2e-7), so it shows "1".
TEST(GeneralText, DoubleIsShownAsASingle) {
    EXPECT_EQ(generalText(0.1), "0.1");
    EXPECT_EQ(generalText(1.00000001), "1");
    EXPECT_EQ(generalText(12345678.0), "1.234568E+07");
    EXPECT_EQ(generalText(4.335), "4.335");
}

// The result is the float nearest the value's seven-digit text. Pi's bits 0x40490FDB print as
// 3.141593, and the float nearest that is 0x40490FDC. 0.1 and 1 are already the nearest floats to
// their texts and stay unchanged.
TEST(RoundTo7, RoundTripsThroughTheGeneralText) {
    struct Case {
        std::uint32_t in;
        std::uint32_t out;
    };
    const std::vector<Case> cases = {
        {0x40490FDB, 0x40490FDC},  // pi -> 3.141593
        {0x3DCCCCCD, 0x3DCCCCCD},  // 0.1 is already the nearest single to its text
        {0x3F800000, 0x3F800000},  // 1
        {0x3F800001, 0x3F800000},  // 1.0000001 -> 1
        {0x4B3C614E, 0x4B3C6150},  // 12345678 -> 12345680
        {0xC0490FDB, 0xC0490FDC},  // -pi
        {0x00000000, 0x00000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(roundTo7(fromBits(c.in))), c.out)
            << std::hex << c.in;
    // NaN never compares equal, so it is checked with isnan.
    EXPECT_TRUE(std::isnan(roundTo7(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(roundTo7(std::numeric_limits<float>::infinity()),
              std::numeric_limits<float>::infinity());
}

// Exact halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), and anything off the half goes
// to the nearer side.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        double expected;
    };
    const std::vector<Case> cases = {
        {0.5, 0},   {1.5, 2},       {2.5, 2},           {3.5, 4},           {-0.5, 0},
        {-1.5, -2}, {-2.5, -2},     {2.4999, 2},        {2.5001, 3},        {-2.5001, -3},
        {7, 7},     {1e300, 1e300}, {0.0015 * 1000, 2}, {0.0005 * 1000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
}

// Rounding is half to even before the range check. 2147483647.5 rounds to 2147483648, one past the
// int32 maximum, so only int64 holds it. -2147483648.5 rounds to -2147483648, which still fits
// int32. 9.3e18 and 2^63 are past the int64 maximum, while -2^63 is exactly its minimum. NaN and
// infinity give nothing.
TEST(ToInteger, RoundsHalfEvenAndRefusesWhatDoesNotFit) {
    struct Case {
        double value;
        std::optional<std::int32_t> as32;
        std::optional<std::int64_t> as64;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {2.5, 2, 2},
        {-3.5, -4, -4},
        {2147483647.4, 2147483647, 2147483647},
        {2147483647.5, std::nullopt, 2147483648LL},
        {-2147483648.5, -2147483648, -2147483648LL},
        {-2147483649.0, std::nullopt, -2147483649LL},
        {9.3e18, std::nullopt, std::nullopt},
        {-9223372036854775808.0, std::nullopt, std::numeric_limits<std::int64_t>::min()},
        {9223372036854775808.0, std::nullopt, std::nullopt},
        {nan, std::nullopt, std::nullopt},
        {kInf, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt32(c.value), c.as32) << c.value;
        EXPECT_EQ(toInt64(c.value), c.as64) << c.value;
    }
}

}  // namespace
}  // namespace vantor::text
