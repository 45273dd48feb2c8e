/*
 * Keeps the session's chosen source and meter as ids and resolves them against the register
 * entries last read through the records service. The ids are saved to the settings whenever either
 * changes. reload() replaces the entries only when the read succeeds. source() and meter() return
 * an entry only while its id is found with a fitting kind; otherwise they return none, but the id
 * itself is kept.
 */
#include "records/ui/reference_choice.h"

#include <QSettings>

#include "records/records_service.h"

namespace vantor::ui {

namespace {

const QString kSourceKey = QStringLiteral("records/referenceSourceId");
const QString kMeterKey = QStringLiteral("records/referenceMeterId");

}  // namespace

ReferenceChoice::ReferenceChoice(records::RecordsService& service, QSettings* settings,
                                 QObject* parent)
    : QObject(parent), service_(service), settings_(settings) {
    // Without settings both ids stay null, and a missing or unreadable value also parses to a null
    // id.
    if (settings_) {
        sourceId_ = QUuid::fromString(settings_->value(kSourceKey).toString());
        meterId_ = QUuid::fromString(settings_->value(kMeterKey).toString());
    }
}

void ReferenceChoice::reload() {
    // The answer arrives later; changed() is emitted even when the read fails, and error() then
    // holds the reason.
    service_.references(false, this, [this](const records::ReferenceList& list) {
        ++reloads_;
        error_ = list.error;
        // A register that cannot be read keeps what was read before: the choice stays usable.
        if (list.error.isEmpty()) entries_ = list.entries;
        emit changed();
    });
}

bool ReferenceChoice::isSourceKind(const QString& kind) {
    return kind == records::kReferencePressure || kind == records::kReferenceResistance;
}

std::optional<records::ReferenceEntry> ReferenceChoice::entry(const QUuid& id) const {
    if (id.isNull()) return std::nullopt;
    for (const records::ReferenceEntry& e : entries_)
        if (e.id == id) return e;
    return std::nullopt;
}

std::optional<records::ReferenceEntry> ReferenceChoice::source() const {
    auto found = entry(sourceId_);
    // An id whose entry is now a meter yields none rather than a wrong-kind source.
    if (found && !isSourceKind(found->kind)) return std::nullopt;
    return found;
}

std::optional<records::ReferenceEntry> ReferenceChoice::meter() const {
    auto found = entry(meterId_);
    if (found && found->kind != records::kReferenceMeter) return std::nullopt;
    return found;
}

std::vector<records::ReferenceEntry> ReferenceChoice::chosen() const {
    std::vector<records::ReferenceEntry> out;
    if (auto s = source()) out.push_back(std::move(*s));
    if (auto m = meter()) out.push_back(std::move(*m));
    return out;
}

void ReferenceChoice::chooseSource(const QUuid& id) {
    // Choosing the same id again neither writes the settings nor emits changed().
    if (id == sourceId_) return;
    sourceId_ = id;
    remember();
    emit changed();
}

void ReferenceChoice::chooseMeter(const QUuid& id) {
    if (id == meterId_) return;
    meterId_ = id;
    remember();
    emit changed();
}

void ReferenceChoice::remember() {
    if (!settings_) return;
    settings_->setValue(kSourceKey,
                        sourceId_.isNull() ? QString() : sourceId_.toString(QUuid::WithoutBraces));
    settings_->setValue(kMeterKey,
                        meterId_.isNull() ? QString() : meterId_.toString(QUuid::WithoutBraces));
    settings_->sync();
}

}  // namespace vantor::ui
