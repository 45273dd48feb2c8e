#pragma once
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

#include "records/reference.h"

class QSettings;

namespace vantor::records {
class RecordsService;
}

namespace vantor::ui {

// The references of the bench in use for this session: the register's entries as last read
// from the store, and the source (pressure or resistance) and the meter the engineer chose among
// them. The choice is remembered in the settings file by the entries' ids.
class ReferenceChoice : public QObject {
    Q_OBJECT
  public:
    ReferenceChoice(records::RecordsService& service, QSettings* settings,
                    QObject* parent = nullptr);

    // Reads the register again; changed() follows with the answer.
    void reload();
    // The entries offered (none retired), as last read.
    const std::vector<records::ReferenceEntry>& entries() const { return entries_; }
    // Why the register could not be read the last time; empty when it was.
    const QString& error() const { return error_; }
    // Answered reads of the register.
    int reloads() const { return reloads_; }

    // The chosen entries, while the register offers them.
    std::optional<records::ReferenceEntry> source() const;
    std::optional<records::ReferenceEntry> meter() const;
    // The source and the meter chosen, in that order.
    std::vector<records::ReferenceEntry> chosen() const;
    // A null id chooses none.
    void chooseSource(const QUuid& id);
    void chooseMeter(const QUuid& id);
    QUuid sourceId() const { return sourceId_; }
    QUuid meterId() const { return meterId_; }

    static bool isSourceKind(const QString& kind);

  signals:
    // The register was read again, or the choice changed.
    void changed();

  private:
    std::optional<records::ReferenceEntry> entry(const QUuid& id) const;
    void remember();

    records::RecordsService& service_;
    QSettings* settings_;
    std::vector<records::ReferenceEntry> entries_;
    QString error_;
    QUuid sourceId_;
    QUuid meterId_;
    int reloads_ = 0;
};

}  // namespace vantor::ui
