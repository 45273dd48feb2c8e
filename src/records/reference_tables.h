#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <vector>

#include "records/reference.h"

// The rows of the reference register (schema.h): entries listed, added, changed and retired.
// A retired entry stays in the table for the records made with it, but is no longer offered.
namespace vantor::records {

struct ReferenceList {
    std::vector<ReferenceEntry> entries;  // by kind, maker, model and serial
    QString error;
};
ReferenceList selectReferences(QSqlDatabase db, bool withRetired = false);

// Each returns why the register was not changed, empty when it was.
QString insertReference(QSqlDatabase db, const ReferenceEntry& entry);
// The entry of the same id takes every field of `entry`; a retired or unknown one is refused.
QString updateReference(QSqlDatabase db, const ReferenceEntry& entry);
QString retireReference(QSqlDatabase db, const QUuid& id);

}  // namespace vantor::records
