#pragma once
#include <memory>

#include "link/port_catalogue.h"
#include "link/port_provider.h"

namespace vantor::link {

// Real serial ports by port number, through the port catalogue. The catalogue is read anew
// for every port, so adapters plugged in meanwhile are found.
class CataloguePortProvider final : public PortProvider {
  public:
    explicit CataloguePortProvider(CatalogueOptions options = {}) : options_(std::move(options)) {}

    std::unique_ptr<SerialPort> create(int portNumber) override;

    const CatalogueOptions* catalogueOptions() const override { return &options_; }

    std::vector<CatalogueEntry> catalogue() const { return scanPortCatalogue(options_); }

  private:
    CatalogueOptions options_;
};

}  // namespace vantor::link
