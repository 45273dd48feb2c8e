#pragma once
#include <QSqlDatabase>
#include <QString>

// The tables of the records, the same on SQLite and PostgreSQL, and their migrations. The
// version is kept in the one row of schema_version.
namespace vantor::records {

inline constexpr int kSchemaVersion = 8;
// The version that brought the certificate's columns and the approvals.
inline constexpr int kCertificateSchemaVersion = 8;

// The version of the database's schema: 0 for a database without one, -1 when it cannot be read.
int schemaVersion(QSqlDatabase db);

// Brings the schema to `target` (at most kSchemaVersion) in one transaction, from any older
// version. Returns an error text, empty on success.
QString migrateSchema(QSqlDatabase db, int target = kSchemaVersion);

// Makes the database ready for this program: creates or migrates the schema, and refuses a
// database whose schema is newer than the program without changing it. `where` names the
// database in the message.
QString prepareSchema(QSqlDatabase db, const QString& where);

}  // namespace vantor::records
