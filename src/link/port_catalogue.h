#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantor::link {

inline constexpr int kFirstPortNumber = 1;
inline constexpr int kLastPortNumber = 255;

// One port number and the device that carries it.
struct CatalogueEntry {
    int number = 0;
    std::string device;
    friend bool operator==(const CatalogueEntry&, const CatalogueEntry&) = default;
};

struct CatalogueOptions {
    // Folder of the links com1, com2, ... that pin numbers to devices. Without a value the
    // environment variable VANTOR_PORTS_DIR names it; an empty path means no such folder.
    std::optional<std::filesystem::path> portsDir;
    // Where the serial device families live.
    std::filesystem::path devRoot = "/dev";
};

// The port numbers that map to a device, ascending. On Windows port n is "COMn". Elsewhere
// links named comN in the ports folder pin their numbers; the other numbers go, lowest free
// first, to the families ttyS, ttyUSB and ttyACM, each taken from 0 up to its first gap.
std::vector<CatalogueEntry> scanPortCatalogue(const CatalogueOptions& options = {});

// The device of port `number`, nullopt when the catalogue has none.
std::optional<std::string> catalogueDevice(const std::vector<CatalogueEntry>& catalogue,
                                           int number);

// The ports folder the options name (made absolute), nullopt when there is none.
std::optional<std::filesystem::path> portsFolderOf(const CatalogueOptions& options);

// One line per entry, "COM3 = /dev/ttyUSB0", for messages.
std::string describeCatalogue(const std::vector<CatalogueEntry>& catalogue);

}  // namespace vantor::link
