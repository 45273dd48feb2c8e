#pragma once
#include <bit>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Reading the debugger's wire commands back in window tests: which register a write or a
// four-byte read went to, and with which bytes.
namespace vantor::testing {

// A one-wire write as it went out ("OWIWA=13N=1D=1E=244" -> 0x0D, {1, 244}).
struct WireWrite {
    int address;
    std::vector<int> bytes;
    bool operator==(const WireWrite&) const = default;
};

inline std::optional<WireWrite> parseWrite(const std::string& command) {
    static const std::regex head(R"(^OWIWA=(\d+)N=\d+(.*)$)");
    static const std::regex byte(R"([DEFG]=(\d+))");
    std::smatch m;
    if (!std::regex_match(command, m, head)) return std::nullopt;
    WireWrite w{std::stoi(m[1]), {}};
    const std::string rest = m[2];
    for (std::sregex_iterator it(rest.begin(), rest.end(), byte), end; it != end; ++it)
        w.bytes.push_back(std::stoi((*it)[1]));
    return w;
}

// The address of a four-byte read ("OWIRA=12N=3" -> 12).
inline std::optional<int> parseRead(const std::string& command) {
    static const std::regex read(R"(^OWIRA=(\d+)N=3$)");
    std::smatch m;
    if (!std::regex_match(command, m, read)) return std::nullopt;
    return std::stoi(m[1]);
}

inline std::string readCommand(int address) {
    return "OWIRA=" + std::to_string(address) + "N=3";
}

// The four bytes of a single, most significant first.
inline std::vector<int> floatBytes(float v) {
    const auto u = std::bit_cast<std::uint32_t>(v);
    return {int(u >> 24), int((u >> 16) & 0xFF), int((u >> 8) & 0xFF), int(u & 0xFF)};
}

// The reply of a four-byte read holding this float.
inline std::string floatReadReply(float v) {
    const auto b = floatBytes(v);
    return std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]) + " " +
           std::to_string(b[3]);
}

constexpr int kCommandRegister = 0xFF;
inline const std::vector<int> kActivateBytes = {2, 2, 3, 7};
inline const std::vector<int> kReleaseBytes = {1, 2, 3, 5};
inline const std::vector<int> kDirectBytes = {1, 2, 3, 6};
inline const std::vector<int> kCalcEnableBytes = {5, 8, 170, 170};
inline const std::vector<int> kSaveBytes = {5, 8, 170, 9};

}  // namespace vantor::testing
