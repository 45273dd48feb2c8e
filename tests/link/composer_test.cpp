/*
 * Checks composeCommand, which rewrites a dash-separated command into keyed decimal fields, and
 * hexFieldValue, which reads one hex field.
 */
#include "link/composer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "link/link.h"

namespace vantor::link {
namespace {

TEST(ComposeCommand, DashFormBecomesTheKeyedDecimalWireForm) {
    struct Case {
        const char* dashForm;
        const char* wire;
    };
    // Fields after the name get keys A, N, D, E, F, G in turn, and a seventh field is dropped;
    // each value is hex, so "10" becomes 16. An empty or non-hex field counts as 0, and text with
    // no dash passes through unchanged.
    const std::vector<Case> cases = {
        {"OWIR-C-03", "OWIRA=12N=3"},
        {"OWIR-0C-03", "OWIRA=12N=3"},
        {"OWIR-c-3", "OWIRA=12N=3"},
        {"OWIR-00-10", "OWIRA=0N=16"},
        {"OWIR-00-03", "OWIRA=0N=3"},
        {"OWIW-FF-3-2-2-3-7", "OWIWA=255N=3D=2E=2F=3G=7"},
        {"OWIW-FF-3-1-2-3-5-9", "OWIWA=255N=3D=1E=2F=3G=5"},
        {"OWIW-FF-3-5-8-AA-9", "OWIWA=255N=3D=5E=8F=170G=9"},
        {"OWIW-11-1-FF-ff", "OWIWA=17N=1D=255E=255"},
        {"OWIW-9-0-5", "OWIWA=9N=0D=5"},
        {"POWER_OFF!", "POWER_OFF!"},
        {"AVS_MA0", "AVS_MA0"},
        {"", ""},
        {"OWIR--03", "OWIRA=0N=3"},
        {"OWIR-", "OWIRA=0"},
        {"OWIR-0C-", "OWIRA=12N=0"},
        {"OWIR-zz-3", "OWIRA=0N=3"},
        {"OWIR-1G-3", "OWIRA=1N=3"},
        {"-5", "A=5"},
        {"OWIR-100-3", "OWIRA=256N=3"},
    };
    for (const auto& c : cases) EXPECT_EQ(composeCommand(c.dashForm), c.wire) << c.dashForm;
}

// Parsing stops at the first character that is not a hex digit, so a leading space gives 0; a
// value too large for 64 bits stays at the largest value.
TEST(HexFieldValue, LeadingHexDigitsOnly) {
    struct Case {
        const char* field;
        std::uint64_t value;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"0", 0},
        {"C", 12},
        {"0c", 12},
        {"FF", 255},
        {"aB", 171},
        {"7x9", 7},
        {" 7", 0},
        {"FFFFFFFFFFFFFFFF", std::numeric_limits<std::uint64_t>::max()},
        {"1FFFFFFFFFFFFFFFF", std::numeric_limits<std::uint64_t>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(hexFieldValue(c.field), c.value) << c.field;
}

}  // namespace
}  // namespace vantor::link
