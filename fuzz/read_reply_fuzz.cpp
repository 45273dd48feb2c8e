// The four-byte read reply parser on arbitrary texts: it accepts exactly four decimal numbers
// 0..255 separated by single spaces, and a parsed reply written out again parses to the same
// bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "registers/register_access.h"

using vantor::registers::parseReadReply;
using Four = std::array<std::uint8_t, 4>;

namespace {

std::string replyText(const Four& bytes) {
    std::string out;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k > 0) out += ' ';
        out += std::to_string(bytes[k]);
    }
    return out;
}

// Whether the text is four runs of digits, each worth at most 255, with one space between.
bool wellFormed(std::string_view text, bool& leadingZeros) {
    leadingZeros = false;
    int numbers = 0;
    for (;;) {
        const auto space = text.find(' ');
        const std::string_view number = text.substr(0, space);
        if (number.empty() || ++numbers > 4) return false;
        unsigned value = 0;
        for (char c : number) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > 255) return false;
        }
        if (number.size() > 1 && number[0] == '0') leadingZeros = true;
        if (space == std::string_view::npos) return numbers == 4;
        text.remove_prefix(space + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Four chosen{};
    for (auto& b : chosen) b = input.ConsumeIntegral<std::uint8_t>();
    const std::string text = input.ConsumeRemainingBytesAsString();

    const auto parsed = parseReadReply(text);
    bool leadingZeros = false;
    FUZZ_CHECK(parsed.has_value() == wellFormed(text, leadingZeros));
    if (parsed) {
        const std::string again = replyText(*parsed);
        FUZZ_CHECK(parseReadReply(again) == parsed);
        FUZZ_CHECK(again.size() <= text.size());
        if (!leadingZeros) FUZZ_CHECK(again == text);
    }

    // Any four bytes as the debugger writes them come back, and nothing may trail them.
    const std::string reply = replyText(chosen);
    FUZZ_CHECK(parseReadReply(reply) == chosen);
    FUZZ_CHECK(!parseReadReply(reply + " "));
    FUZZ_CHECK(!parseReadReply(" " + reply));
    FUZZ_CHECK(!parseReadReply(reply + " 0"));
    return 0;
}
