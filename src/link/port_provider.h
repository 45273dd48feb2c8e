#pragma once
#include <memory>

#include "link/port_catalogue.h"
#include "link/serial_port.h"

namespace vantor::link {

// Turns the program's port numbers (1..255) into serial ports. The real provider maps
// numbers to devices through the port catalogue; tests register simulated debuggers.
class PortProvider {
  public:
    virtual ~PortProvider() = default;
    // A port object for number n, not yet opened; nullptr when no device has that number.
    virtual std::unique_ptr<SerialPort> create(int portNumber) = 0;
    // Where the numbers come from the port catalogue, its options (the window then lists the
    // ports with their devices and watches for adapters); nullptr otherwise.
    virtual const CatalogueOptions* catalogueOptions() const { return nullptr; }
};

}  // namespace vantor::link
