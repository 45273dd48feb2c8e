/*
 * Opens a Qt SQL connection to a PostgreSQL server or an SQLite file under a fresh unique name,
 * and wraps it in a Connection whose destructor closes and removes it. open checks that the driver
 * is installed, prepares the SQLite file's folder, configures and opens the database, and for
 * SQLite runs one read to prove the file is a database. Any failure returns a null connection with
 * a message naming the location.
 */
#include "records/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace vantor::records {

namespace {

QString newConnectionName() {
    // The UUID gives each Connection its own Qt connection name, so two objects never share or
    // remove each other's connection.
    return QStringLiteral("vantor-records-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString driverText(const QSqlError& error) {
    // Blank driver text becomes "unknown error", so messages never end on a bare colon.
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

QString prepareSqliteFile(const QString& path) {
    const QFileInfo file(path);
    // A path naming a folder is refused before mkpath. mkpath also succeeds when the folder
    // already exists.
    if (file.isDir()) return QStringLiteral("%1 is a folder, not a records file").arg(path);
    if (!QDir().mkpath(file.absolutePath()))
        return QStringLiteral("cannot create the folder %1 for the records file")
            .arg(file.absolutePath());
    return {};
}

}  // namespace

Connection::Connection(QString name, StoreLocation location)
    : name_(std::move(name)), location_(std::move(location)) {}

Connection::~Connection() {
    {
        // The handle lives in an inner scope so it is gone before removeDatabase; Qt warns when a
        // connection is removed while a handle to it still exists.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::database() const {
    // false: fetches the registered connection without trying to open it.
    return QSqlDatabase::database(name_, false);
}

Connection::Opened Connection::open(const StoreLocation& location, int connectTimeoutSeconds) {
    const bool postgres = location.kind == StoreLocation::Kind::Postgres;
    const QString driver = postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return {nullptr, QStringLiteral("the Qt SQL driver %1 is not installed (Debian: %2)")
                             .arg(driver, postgres ? QStringLiteral("libqt6sql6-psql")
                                                   : QStringLiteral("libqt6sql6-sqlite"))};
    if (!postgres) {
        if (const QString error = prepareSqliteFile(location.path); !error.isEmpty())
            return {nullptr, error};
    }

    // Created before addDatabase, so every early return below destroys it and its destructor
    // removes the name just registered.
    std::unique_ptr<Connection> connection(new Connection(newConnectionName(), location));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection->name());
    if (postgres) {
        db.setHostName(location.host);
        db.setPort(location.port);
        db.setUserName(location.user);
        // An empty password leaves it to libpq: PGPASSWORD or ~/.pgpass.
        if (!location.password.isEmpty()) db.setPassword(location.password);
        db.setDatabaseName(location.database);
        // The timeout is at least one second, so 0 or a negative value becomes 1.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=vantor")
                                 .arg(std::max(1, connectTimeoutSeconds)));
    } else {
        db.setDatabaseName(location.path);
    }
    // Error messages use the display text, never the password set above.
    const QString where = location.displayText();
    if (!db.open())
        return {nullptr, QStringLiteral("cannot open the records database %1: %2")
                             .arg(where, driverText(db.lastError()))};
    if (!postgres) {
        // The first statement reads the file: one that is not an SQLite database fails here.
        // It only reads: a file this program refuses (a newer schema) stays as it was.
        QSqlQuery read(db);
        if (!read.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
            return {nullptr, QStringLiteral("cannot open the records database %1: %2")
                                 .arg(where, driverText(read.lastError()))};
    }
    return {std::move(connection), {}};
}

}  // namespace vantor::records
