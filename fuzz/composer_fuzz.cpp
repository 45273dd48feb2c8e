// The command composer on arbitrary dash forms: the wire form carries the command word and
// one keyed decimal value per field, and composing the canonical hexadecimal spelling of the
// same values gives the same wire form.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "link/composer.h"
#include "link/link.h"

using namespace vantor::link;

namespace {

constexpr std::array<std::string_view, 6> kKeys = {"A=", "N=", "D=", "E=", "F=", "G="};

std::vector<std::string_view> splitAtDashes(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto dash = text.find('-');
        fields.push_back(text.substr(0, dash));
        if (dash == std::string_view::npos) return fields;
        text.remove_prefix(dash + 1);
    }
}

std::string hexText(std::uint64_t value, bool lower) {
    char buf[24];
    std::snprintf(buf, sizeof buf, lower ? "%" PRIx64 : "%" PRIX64, value);
    return buf;
}

void checkCompose(std::string_view dashForm, bool lowerCase) {
    const std::string wire = composeCommand(dashForm);
    const auto fields = splitAtDashes(dashForm);
    if (fields.size() == 1) {
        FUZZ_CHECK(wire == dashForm);
        return;
    }

    // Command word, then "A=" value "N=" value ... for the fields present, at most six.
    std::string_view rest = wire;
    FUZZ_CHECK(rest.substr(0, fields[0].size()) == fields[0]);
    rest.remove_prefix(fields[0].size());
    std::string canonical(fields[0]);
    for (std::size_t i = 1; i < fields.size() && i <= kKeys.size(); ++i) {
        FUZZ_CHECK(rest.substr(0, 2) == kKeys[i - 1]);
        rest.remove_prefix(2);
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
        FUZZ_CHECK(digits > 0);
        FUZZ_CHECK(digits == 1 || rest[0] != '0');  // no leading zeros
        const std::uint64_t value = hexFieldValue(fields[i]);
        FUZZ_CHECK(rest.substr(0, digits) == std::to_string(value));
        rest.remove_prefix(digits);
        canonical += "-" + hexText(value, lowerCase);
    }
    FUZZ_CHECK(rest.empty());
    FUZZ_CHECK(composeCommand(canonical) == wire);
}

void checkHexField(std::uint64_t value) {
    FUZZ_CHECK(hexFieldValue(hexText(value, false)) == value);
    FUZZ_CHECK(hexFieldValue(hexText(value, true)) == value);
    FUZZ_CHECK(hexFieldValue("0" + hexText(value, false) + "x") == value);
    // Past 64 bits the value saturates instead of wrapping.
    if (value != 0)
        FUZZ_CHECK(hexFieldValue(hexText(value, false) + "0000000000000000") == UINT64_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool lowerCase = input.ConsumeBool();
    const auto value = input.ConsumeIntegral<std::uint64_t>();
    const std::string dashForm = input.ConsumeRemainingBytesAsString();
    checkCompose(dashForm, lowerCase);
    checkHexField(value);
    return 0;
}
