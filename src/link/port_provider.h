#pragma once
#include <memory>

#include "link/serial_port.h"

namespace vantor::link {

// Turns the program's port numbers (1..255) into serial ports. The real provider maps
// numbers to devices through the port catalogue; tests register simulated debuggers.
class PortProvider {
  public:
    virtual ~PortProvider() = default;
    // A port object for number n, not yet opened; nullptr when no device has that number.
    virtual std::unique_ptr<SerialPort> create(int portNumber) = 0;
};

}  // namespace vantor::link
