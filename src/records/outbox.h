#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <vector>

#include "records/record.h"

// Records waiting in the local SQLite file for the server, kept as their JSON with the reason
// they wait. An entry goes only once the server holds its record.
namespace vantor::records {

class Outbox {
  public:
    explicit Outbox(QSqlDatabase local) : db_(std::move(local)) {}

    // Keeps (or replaces) the record's entry. Returns an error text, empty on success.
    QString add(const CalibrationRecord& record, const QString& reason);
    QString remove(const QUuid& id);

    struct Entry {
        QUuid id;
        QByteArray json;
    };
    struct Entries {
        std::vector<Entry> entries;  // oldest first
        QString error;
    };
    Entries entries() const;
    int count() const;  // -1 when it cannot be read

  private:
    QSqlDatabase db_;
};

}  // namespace vantor::records
