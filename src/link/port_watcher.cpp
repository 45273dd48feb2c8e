#include "link/port_watcher.h"

#include <QDir>
#include <QStringList>

namespace vantor::link {

namespace {
constexpr int kSettleMs = 100;
}

PortWatcher::PortWatcher(CatalogueOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &PortWatcher::refresh);
    connect(&folders_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &PortWatcher::refresh);
    poll_.start();
    ports_ = describePorts(scanPortCatalogue(options_));
    watchFolders();
}

void PortWatcher::watchFolders() {
    QStringList wanted{QString::fromStdString(options_.devRoot.string())};
    if (const auto folder = portsFolderOf(options_))
        wanted << QString::fromStdString(folder->string());
    // A folder made after the start is watched from the first look that finds it.
    QStringList missing;
    for (const QString& path : wanted)
        if (!folders_.directories().contains(path) && QDir(path).exists()) missing << path;
    if (!missing.isEmpty()) folders_.addPaths(missing);
}

void PortWatcher::refresh() {
    watchFolders();
    const auto catalogue = scanPortCatalogue(options_);
    const bool filesChanged = !samePorts(describePorts(catalogue, false), ports_);
    // The adapters' details are asked when the files show a change, and once more at the next
    // look: the system may learn an adapter's maker a moment after its device appears.
    if (!filesChanged && !askAdaptersAgain_) return;
    askAdaptersAgain_ = filesChanged;
    std::vector<PortDetails> now = describePorts(catalogue);
    if (now == ports_) return;
    ports_ = std::move(now);
    emit changed();
}

}  // namespace vantor::link
