/*
 * Tests fitDacCodes, which turns two ammeter readings and two target currents into low and high
 * DAC codes, and ammeterReadingText. All cases fit a line through codes 4000 and 19000: readings
 * 3.500 and 18.500 give 15 mA over 15000 codes, 0.001 mA per code, so 4 mA lies at 4000 + 0.5 /
 * 0.001 = 4500.
 */
#include "calibration/dac_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::calibration {
namespace {

struct FitCase {
    std::string i1;
    std::string i2;
    std::string low;
    std::string high;
    int lowCode;
    int highCode;
};

TEST(DacFit, CodesForTheTargetCurrents) {
    // The 1/64 mA case: 0.0078125 mA is half a step, so 4000.5 rounds to 4001. With the readings
    // swapped the slope is negative: 20 mA gives 4000 + (20 − 19) / −0.001 = 3000.
    const std::vector<FitCase> cases = {
        {"4.000", "19.000", "4.000", "20.000", 4000, 20000},
        {"3.500", "18.500", "4.000", "20.000", 4500, 20500},
        {"4.100", "19.100", "4.000", "20.000", 3900, 19900},
        // Exactly n + 0.5 rounds up (slope 1/64 mA per step is exact in binary).
        {"0.000", "234.375", "0.0078125", "234.3828125", 4001, 19001},
        {"4.000", "19.000", "4.000", "20.0005", 4000, 20001},
        // A falling line (readings swapped) still solves.
        {"19.000", "4.000", "4.000", "20.000", 19000, 3000},
        // The ends of the 16-bit range are accepted.
        {"4.000", "19.000", "0", "65.535", 0, 65535},
        // Targets are taken by their leading numbers.
        {"4.000", "19.000", "4mA", "20.000 ", 4000, 20000},
    };
    for (const auto& c : cases) {
        const auto r = fitDacCodes(c.i1, c.i2, c.low, c.high);
        ASSERT_EQ(r.error, DacFitError::None) << c.i1 << "/" << c.i2 << ": " << r.reason;
        ASSERT_TRUE(r.codes.has_value());
        EXPECT_EQ(r.codes->low, c.lowCode) << c.i1 << "/" << c.i2 << " " << c.low;
        EXPECT_EQ(r.codes->high, c.highCode) << c.i1 << "/" << c.i2 << " " << c.high;
    }
}

struct RefusedCase {
    std::string i1;
    std::string i2;
    std::string low;
    std::string high;
    DacFitError error;
};

TEST(DacFit, RefusedFitsGiveNoCodes) {
    // A reading of 0.100 and 0.200 gives 0.1 mA over 15000 codes, so 4 mA lands hundreds of
    // thousands of codes away, outside 0..65535; −0.001 and 65.536 fall one code beyond either
    // end.
    const std::vector<RefusedCase> cases = {
        {"Err", "19.000", "4.000", "20.000", DacFitError::ReadingFailed},
        {"4.000", "Err", "4.000", "20.000", DacFitError::ReadingFailed},
        {"", "19.000", "4.000", "20.000", DacFitError::ReadingFailed},
        {"4.000", "4.000", "4.000", "20.000", DacFitError::EqualReadings},
        {"0.000", "0.000", "4.000", "20.000", DacFitError::EqualReadings},
        {"4.000", "19.000", "-0.001", "20.000", DacFitError::CodeOutOfRange},
        {"4.000", "19.000", "4.000", "65.536", DacFitError::CodeOutOfRange},
        {"0.100", "0.200", "4.000", "20.000", DacFitError::CodeOutOfRange},
    };
    for (const auto& c : cases) {
        const auto r = fitDacCodes(c.i1, c.i2, c.low, c.high);
        EXPECT_EQ(r.error, c.error) << c.i1 << "/" << c.i2 << " " << c.low << ".." << c.high;
        EXPECT_FALSE(r.codes.has_value()) << c.i1 << "/" << c.i2;
        // Each refusal must carry a reason for the user, not only an error code.
        EXPECT_FALSE(r.reason.empty()) << c.i1 << "/" << c.i2;
    }
}

TEST(DacFit, AmmeterReplyShownWithThreeDecimals) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"4.0004", "4.000"}, {"19", "19.000"}, {"20.0006", "20.001"},
        {"0", "0.000"},      {"Err", "Err"},
    };
    // Numbers are rounded to three decimals (20.0006 shows as 20.001); a reply that is not a
    // number is passed through as it came.
    for (const auto& [reply, shown] : cases) EXPECT_EQ(ammeterReadingText(reply), shown) << reply;
}

}  // namespace
}  // namespace vantor::calibration
