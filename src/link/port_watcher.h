#pragma once
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <vector>

#include "link/port_catalogue.h"
#include "link/port_details.h"

namespace vantor::link {

// Keeps the catalogue's ports with their details up to date as adapters come and go: the
// device folder and the ports folder are watched, and a slow poll catches what the watch does
// not see (a pseudo-terminal or a device in a folder below /dev). Looking never opens a port,
// so nothing goes on any wire.
class PortWatcher : public QObject {
    Q_OBJECT
  public:
    static constexpr int kPollMs = 1000;

    explicit PortWatcher(CatalogueOptions options, QObject* parent = nullptr);

    const std::vector<PortDetails>& ports() const { return ports_; }
    // Looks again now; `changed` follows when anything differs.
    void refresh();

  signals:
    void changed();

  private:
    void watchFolders();

    CatalogueOptions options_;
    QFileSystemWatcher folders_;
    QTimer poll_;
    QTimer settle_;  // one look for a burst of folder changes
    std::vector<PortDetails> ports_;
    bool askAdaptersAgain_ = false;
};

}  // namespace vantor::link
