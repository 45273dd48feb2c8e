#pragma once
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "records/store_location.h"

// One Qt SQL connection under a name of its own, closed and removed with the object. Qt SQL
// connections belong to the thread that opened them.
namespace vantor::records {

class Connection {
  public:
    struct Opened {
        std::unique_ptr<Connection> connection;
        QString error;  // names the database, never a password
    };
    // SQLite: the file's folder is created, and the file is checked to be an SQLite database.
    // PostgreSQL: waits at most `connectTimeoutSeconds` for the server.
    static Opened open(const StoreLocation& location, int connectTimeoutSeconds = 5);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase database() const;
    QString name() const { return name_; }
    const StoreLocation& location() const { return location_; }
    bool isPostgres() const { return location_.kind == StoreLocation::Kind::Postgres; }

  private:
    Connection(QString name, StoreLocation location);
    QString name_;
    StoreLocation location_;
};

}  // namespace vantor::records
