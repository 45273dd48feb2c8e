#pragma once
#include <QString>
#include <vector>

#include "link/port_catalogue.h"

namespace vantor::link {

// A port number as the engineer picks it: the device behind it and, where the system knows
// them, the maker and serial number of the adapter.
struct PortDetails {
    int number = 0;
    QString device;        // a pinned link's target, else the catalogue's device
    bool present = false;  // the device is there now (a pinned adapter may be unplugged)
    QString manufacturer;
    QString serialNumber;
    friend bool operator==(const PortDetails&, const PortDetails&) = default;
};

// The details of each catalogue entry, in the catalogue's order; the makers and serial numbers
// only `withAdapters` (the system's list of serial ports costs more than a look at the files).
std::vector<PortDetails> describePorts(const std::vector<CatalogueEntry>& catalogue,
                                       bool withAdapters = true);

// The same ports on the same devices, present or not alike, whatever their adapters' details.
bool samePorts(const std::vector<PortDetails>& a, const std::vector<PortDetails>& b);

// "/dev/ttyUSB0  FTDI  A10K3X7Q": the device, then maker and serial number where known.
QString detailsText(const PortDetails& details);

}  // namespace vantor::link
