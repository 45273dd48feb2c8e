/*
 * Turns the dash form of a command into the debugger's wire form. The text before the first dash
 * is kept, and each following field, read as hexadecimal, is written in decimal after its key.
 */
#include "link/composer.h"

#include <array>
#include <limits>
#include <string>

#include "link/link.h"

namespace vantor::link {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Keys of fields 1..6 in the debugger's wire form.
constexpr std::array<std::string_view, 6> kFieldKeys = {"A=", "N=", "D=", "E=", "F=", "G="};

}  // namespace

std::uint64_t hexFieldValue(std::string_view field) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (char c : field) {
        const int digit = hexDigit(c);
        if (digit < 0) break;
        // One more digit would overflow past this value, so the maximum is returned instead.
        if (value > (kMax >> 4)) return kMax;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::string composeCommand(std::string_view dashForm) {
    std::size_t dash = dashForm.find('-');
    std::string out(dashForm.substr(0, dash));
    // Fields past the sixth are ignored, and a text with no dash comes back whole. For "R-0C-FF"
    // the result is "R", then "A=12", then "N=255", giving "RA=12N=255".
    for (std::size_t field = 0; field < kFieldKeys.size() && dash != std::string_view::npos;
         ++field) {
        const std::size_t start = dash + 1;
        dash = dashForm.find('-', start);
        const auto text =
            dashForm.substr(start, dash == std::string_view::npos ? dash : dash - start);
        out += kFieldKeys[field];
        out += std::to_string(hexFieldValue(text));
    }
    return out;
}

}  // namespace vantor::link
