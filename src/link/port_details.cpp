/*
 * Turns catalogue entries into what the engineer sees. For each number it gives the device reached
 * after following a pinned link, whether that device exists now, and, when asked, the adapter's
 * maker and serial number from Qt's serial port list, matched by system location. samePorts
 * compares only what the files show, so a caller can spot a change without asking the system for
 * adapters. detailsText joins the known parts for display.
 */
#include "link/port_details.h"

#include <QSerialPortInfo>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vantor::link {

namespace fs = std::filesystem;

namespace {

// The device file a catalogue entry reaches: a link's target, made absolute, even when it is
// gone (the engineer still sees which adapter the number was pinned to).
fs::path deviceBehind(const fs::path& entry) {
    std::error_code ec;
    // A plain device path, or one whose status cannot be read, is returned as it is.
    if (!fs::is_symlink(fs::symlink_status(entry, ec))) return entry;
    // canonical resolves the whole chain but fails when the target is missing. read_symlink then
    // gives the link's own text, and a relative target is taken from the link's folder:
    // /ports/com3 -> ../dev/ttyUSB0 gives /dev/ttyUSB0.
    const fs::path canonical = fs::canonical(entry, ec);
    if (!ec) return canonical;
    const fs::path target = fs::read_symlink(entry, ec);
    if (ec) return entry;
    return target.is_absolute() ? target : (entry.parent_path() / target).lexically_normal();
}

}  // namespace

std::vector<PortDetails> describePorts(const std::vector<CatalogueEntry>& catalogue,
                                       bool withAdapters) {
    const QList<QSerialPortInfo> known =
        withAdapters ? QSerialPortInfo::availablePorts() : QList<QSerialPortInfo>();
    std::vector<PortDetails> out;
    out.reserve(catalogue.size());
    for (const auto& entry : catalogue) {
        const fs::path device = deviceBehind(entry.device);
        std::error_code ec;
        PortDetails details{
            entry.number, QString::fromStdString(device.string()), fs::exists(device, ec), {}, {}};
        for (const QSerialPortInfo& info : known) {
            // Matching uses the resolved path, not the link; the first match wins.
            if (info.systemLocation() != details.device) continue;
            details.manufacturer = info.manufacturer().trimmed();
            details.serialNumber = info.serialNumber().trimmed();
            break;
        }
        out.push_back(std::move(details));
    }
    return out;
}

bool samePorts(const std::vector<PortDetails>& a, const std::vector<PortDetails>& b) {
    // The four-iterator form makes lists of different lengths unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.number == y.number && x.device == y.device && x.present == y.present;
    });
}

QString detailsText(const PortDetails& details) {
    QStringList parts{details.device};
    if (!details.manufacturer.isEmpty()) parts << details.manufacturer;
    if (!details.serialNumber.isEmpty()) parts << details.serialNumber;
    return parts.join(QStringLiteral("  "));
}

}  // namespace vantor::link
