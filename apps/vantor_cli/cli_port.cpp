#include "cli_port.h"

#include <filesystem>
#include <system_error>

namespace vantor::cli {

link::CatalogueOptions catalogueOptions(const CliRequest& request) {
    link::CatalogueOptions options;
    // The serial port takes a name that does not start with "/", "./" or "../" for one under
    // /dev: the links of a relative folder are named by their absolute paths.
    if (request.portsDir) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(*request.portsDir, ec);
        options.portsDir = ec ? *request.portsDir : absolute.string();
    }
    return options;
}

std::optional<std::string> resolveDevice(const CliRequest& request, std::ostream& err) {
    if (request.device) return *request.device;
    const int number = request.portNumber.value_or(kDefaultPortNumber);
    const auto catalogue = link::scanPortCatalogue(catalogueOptions(request));
    if (auto device = link::catalogueDevice(catalogue, number)) return device;
    err << "vantor-cli: no port " << number << " in the port catalogue";
    if (catalogue.empty()) {
        err << " (it is empty; give --ports DIR, VANTOR_PORTS_DIR or --device PATH)";
    } else {
        err << " (it has";
        for (const auto& entry : catalogue) err << ' ' << entry.number;
        err << "; see vantor-cli ports)";
    }
    err << '\n';
    return std::nullopt;
}

}  // namespace vantor::cli
