#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "cli_options.h"
#include "link/port_catalogue.h"

// The serial device a command line names.
namespace vantor::cli {

// The port catalogue as the command line asks for it (--ports, else $VANTOR_PORTS_DIR).
link::CatalogueOptions catalogueOptions(const CliRequest& request);

// The device to open: --device as given, otherwise the catalogue's device for the port (port 1
// by default); nothing, with the reason on `err`, when the catalogue has no such port.
std::optional<std::string> resolveDevice(const CliRequest& request, std::ostream& err);

}  // namespace vantor::cli
