#pragma once
#include <QString>
#include <optional>

// Where the records are kept: an SQLite file (the default, in the user's data folder) or a
// PostgreSQL database named by a URL. A password is kept only to hand it to the driver; the
// text shown to people never carries it.
namespace vantor::records {

struct StoreLocation {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString path;  // SQLite: the file
    // PostgreSQL; an empty password leaves it to libpq (PGPASSWORD, ~/.pgpass).
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;

    // "postgresql://user@host:port/db" without the password, or the SQLite file's path.
    QString displayText() const;
};

struct ParsedLocation {
    std::optional<StoreLocation> location;
    QString error;
};

// "postgresql://[user[:password]@]host[:port]/database" (or "postgres://"), "sqlite://PATH",
// or a plain file path; an empty text is the default SQLite file.
ParsedLocation parseStoreLocation(const QString& text);

// The default SQLite file: records.sqlite in the program's data folder
// (QStandardPaths::AppDataLocation). The folder is not created here.
QString defaultRecordsFile();

}  // namespace vantor::records
