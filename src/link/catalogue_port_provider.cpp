/*
 * Each create() scans the catalogue again for the device of that port number and wraps it in a Qt
 * serial port. When no device is found, it gives nullptr.
 */
#include "link/catalogue_port_provider.h"

#include "link/qt_serial_port.h"

namespace vantor::link {

std::unique_ptr<SerialPort> CataloguePortProvider::create(int portNumber) {
    const auto device = catalogueDevice(scanPortCatalogue(options_), portNumber);
    if (!device) return nullptr;
    return std::make_unique<QtSerialPort>(QString::fromStdString(*device));
}

}  // namespace vantor::link
