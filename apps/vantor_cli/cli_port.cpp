/*
 * Turns the command line's port options into the device to open: --device wins, otherwise the
 * numbered port (default 1) is looked up in a freshly scanned catalogue, with --ports passed on
 * only when given.
 */
#include "cli_port.h"

namespace vantor::cli {

link::CatalogueOptions catalogueOptions(const CliRequest& request) {
    link::CatalogueOptions options;
    if (request.portsDir) options.portsDir = *request.portsDir;
    return options;
}

std::optional<std::string> resolveDevice(const CliRequest& request, std::ostream& err) {
    if (request.device) return *request.device;
    const int number = request.portNumber.value_or(kDefaultPortNumber);
    const auto catalogue = link::scanPortCatalogue(catalogueOptions(request));
    if (auto device = link::catalogueDevice(catalogue, number)) return device;
    err << "vantor-cli: no port " << number << " in the port catalogue";
    // On a miss the message lists the catalogue's port numbers, e.g. "(it has 1 2; see vantor-cli
    // ports)", or how to supply one when it is empty.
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
