#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QUuid>

#include "records/record.h"

// Certificate numbers: each prefix counts on in the store's certificate_counters, inside the
// transaction that writes the record. On PostgreSQL the upsert locks the prefix's row until the
// commit, so two stations writing at once take one number each; SQLite's write lock does the
// same for a file. The unique index on (certificate_prefix, certificate_seq) backs them up.
namespace vantor::records {

// Gives the record `id`, inserted in the caller's transaction, its certificate number: the
// next of `wanted`'s prefix, or `wanted` itself when it is numbered already (a record exported
// from another store), which then moves the prefix's counter past it. Returns an error text.
QString numberRecord(QSqlDatabase db, const QUuid& id, const CertificateNumber& wanted);

// A prefix as the certificate shows it: 1 to 12 upper-case letters and digits. The default
// prefix of a station is its name's letters and digits, upper-case, behind "VT".
inline constexpr int kMostPrefixChars = 12;
bool validPrefix(const QString& prefix);
QString defaultPrefix(const QString& station);

}  // namespace vantor::records
