/*
 * Builds the table from port numbers to serial devices. On Windows each number 1..255 maps to
 * "COMn". Elsewhere, links named comN in the ports folder claim their numbers first. Devices of
 * the ttyS, ttyUSB and ttyACM families, scanned from index 0 up to the first missing one, then
 * fill the lowest free numbers, skipping any device a pin already reaches. The table is then
 * looked up by number or rendered as text; nothing here opens a device.
 */
#include "link/port_catalogue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string_view>
#include <system_error>

namespace vantor::link {

namespace fs = std::filesystem;

namespace {

// "com3" -> 3; names with another spelling ("COM3", "com03", "com0", "com256") do not count.
std::optional<int> pinnedNumber(std::string_view name) {
    constexpr std::string_view prefix = "com";
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // A leading zero is refused so that each number has one spelling: "com03" and "com0" fail
    // here, while "com3" passes. The three-digit cap keeps `value` small.
    if (digits.empty() || digits.size() > 3 || digits.front() == '0') return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // "com256" gets past the spelling checks and is refused here for lying above the last port
    // number.
    if (value < kFirstPortNumber || value > kLastPortNumber) return std::nullopt;
    return value;
}

// The serial port takes a name that does not start with "/", "./" or "../" for one under
// /dev: the links of a relative folder are named by their absolute paths.
fs::path absoluteFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    // When the path cannot be made absolute, the folder is used as given.
    return ec ? folder : absolute;
}

}  // namespace

std::optional<fs::path> portsFolderOf(const CatalogueOptions& options) {
    if (options.portsDir) {
        // An explicit empty path turns the folder off; it does not fall back to the environment
        // variable.
        if (options.portsDir->empty()) return std::nullopt;
        return absoluteFolder(*options.portsDir);
    }
    const char* env = std::getenv("VANTOR_PORTS_DIR");
    if (env == nullptr || *env == '\0') return std::nullopt;
    return absoluteFolder(env);
}

namespace {

// Links are kept even when nothing is behind them now: the number stays reserved for the
// adapter the user pinned there, and opening it simply fails while it is unplugged.
std::map<int, fs::path> pinnedLinks(const std::optional<fs::path>& folder) {
    std::map<int, fs::path> pins;
    if (!folder) return pins;
    std::error_code ec;
    // A missing or unreadable folder ends the loop at once through `ec`, leaving no pins. Each
    // number has only one accepted spelling, so no two entries claim the same number.
    for (const auto& entry : fs::directory_iterator(*folder, ec)) {
        if (const auto number = pinnedNumber(entry.path().filename().string()))
            pins.emplace(*number, entry.path());
    }
    return pins;
}

std::vector<fs::path> familyDevices(const fs::path& devRoot) {
    static constexpr std::array<std::string_view, 3> kFamilies = {"ttyS", "ttyUSB", "ttyACM"};
    std::vector<fs::path> devices;
    for (const auto family : kFamilies) {
        for (int i = 0;; ++i) {
            fs::path device = devRoot / (std::string(family) + std::to_string(i));
            std::error_code ec;
            // An error counts as absent. A gap ends the family: with ttyUSB0 and ttyUSB2 but no
            // ttyUSB1, only ttyUSB0 is listed.
            if (!fs::exists(device, ec)) break;
            devices.push_back(std::move(device));
        }
    }
    return devices;
}

bool reachedByAPin(const fs::path& device, const std::map<int, fs::path>& pins) {
    return std::any_of(pins.begin(), pins.end(), [&](const auto& pin) {
        std::error_code ec;
        // An error, such as a dangling pin, counts as not equivalent, so the device still gets a
        // free number of its own.
        return fs::equivalent(pin.second, device, ec);
    });
}

}  // namespace

std::vector<CatalogueEntry> scanPortCatalogue([[maybe_unused]] const CatalogueOptions& options) {
    std::vector<CatalogueEntry> catalogue;
#ifdef _WIN32
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n)
        catalogue.push_back({n, "COM" + std::to_string(n)});
#else
    const auto pins = pinnedLinks(portsFolderOf(options));
    std::map<int, fs::path> numbers = pins;
    // Example: com1 pins ttyUSB0 and the devices are ttyS0, ttyUSB0 and ttyUSB1. ttyS0 gets 2,
    // ttyUSB0 is skipped as pinned, and ttyUSB1 gets 3.
    int next = kFirstPortNumber;
    for (const auto& device : familyDevices(options.devRoot)) {
        if (reachedByAPin(device, pins)) continue;
        while (next <= kLastPortNumber && numbers.count(next) != 0) ++next;
        // Once all 255 numbers are taken, the remaining devices get none.
        if (next > kLastPortNumber) break;
        numbers.emplace(next, device);
    }
    // The map iterates in key order, so the catalogue comes out ascending.
    for (const auto& [number, device] : numbers) catalogue.push_back({number, device.string()});
#endif
    return catalogue;
}

std::optional<std::string> catalogueDevice(const std::vector<CatalogueEntry>& catalogue,
                                           int number) {
    const auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                 [number](const CatalogueEntry& e) { return e.number == number; });
    // An empty catalogue, or a number it lacks, gives nullopt.
    if (it == catalogue.end()) return std::nullopt;
    return it->device;
}

std::string describeCatalogue(const std::vector<CatalogueEntry>& catalogue) {
    std::string out;
    for (const auto& entry : catalogue) {
        if (!out.empty()) out += '\n';
        // Lines are joined without a trailing newline; an empty catalogue gives an empty string.
        out += "COM" + std::to_string(entry.number) + " = " + entry.device;
    }
    return out;
}

}  // namespace vantor::link
