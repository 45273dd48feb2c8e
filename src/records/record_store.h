#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

#include "records/connection.h"
#include "records/due_dates.h"
#include "records/record.h"
#include "records/record_approval.h"
#include "records/record_chain.h"
#include "records/record_tables.h"
#include "records/reference_tables.h"
#include "records/store_location.h"

// The calibration records store: an SQLite file, or a PostgreSQL server with the local SQLite
// file as its outbox. Each record is written in one transaction. A record the server does not
// take (unreachable, or gone during the transaction) waits in the outbox and is sent on the
// next open, write or sync; the server keeps a record id once, so a record sent again after a
// lost acknowledgement is not doubled.
namespace vantor::records {

struct StoreOptions {
    QString localFile;  // the local SQLite file; empty: defaultRecordsFile()
    int connectTimeoutSeconds = 5;
};

enum class WriteOutcome {
    Stored,  // in the store
    Queued,  // in the local outbox, for the server
    Failed,  // neither: the message says why; the caller still has the record
};
struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Failed;
    QString message;  // why it was queued or failed
};

struct SyncResult {
    int sent = 0;           // taken by the server now
    int alreadyStored = 0;  // the server had them (an earlier send whose answer was lost)
    int pending = 0;        // still in the outbox
    QString error;          // why the rest waits
    bool reached = false;   // the server answered
};

class RecordStore {
  public:
    struct Opened {
        std::unique_ptr<RecordStore> store;
        QString error;      // the store cannot be used
        QString note;       // it can, but the server is unreachable or records were sent
        SyncResult synced;  // what opening sent from the outbox
    };
    static Opened open(const StoreLocation& location, const StoreOptions& options = {});
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    const StoreLocation& location() const { return location_; }
    bool usesServer() const { return location_.kind == StoreLocation::Kind::Postgres; }
    bool serverConnected() const { return server_ != nullptr; }

    // Stores a copy of the record with the parameter set's hash computed here.
    WriteResult write(const CalibrationRecord& record);
    // From the server or the file; newest first.
    RecordList list(const RecordFilter& filter = {});
    SyncResult sync();
    int pending() const;  // records in the outbox
    // Walks the chain of the server's records or the file's (not the outbox's).
    ChainReport verifyChain();
    // A second person's approval of the stored record `id` (record_approval.h), on the server
    // or in the file; a record still waiting in the outbox cannot be approved yet.
    ApprovalResult approve(const QUuid& id, const QString& approver,
                           const QDateTime& at = QDateTime::currentDateTimeUtc());
    // Every record's board, product type, time and result, for the due dates.
    CalibrationEntries calibrationEntries();
    // The boards due within `withinDays` of `today` or overdue (see due_dates.h), with their
    // records; only `boardId`'s when it is not empty.
    DueList due(const RecordSettings& settings, const QDate& today, int withinDays,
                const QString& boardId = {});

    // ---- The reference register: on the server when the store is one, else in the file ----
    // The entries offered (and the retired ones with `withRetired`).
    ReferenceList references(bool withRetired = false);
    // Each returns why the register was not changed (an entry with a problem, see
    // referenceProblem(), is refused), empty when it was.
    QString addReference(const ReferenceEntry& entry);
    QString updateReference(const ReferenceEntry& entry);
    QString retireReference(const QUuid& id);

    // Called in every write's transaction just before its commit: tests stop the server there.
    void setBeforeCommit(std::function<void()> hook) { beforeCommit_ = std::move(hook); }

    // The local SQLite file's connection (the store itself, or the outbox of a server).
    QSqlDatabase localDatabase() const { return local_->database(); }

  private:
    RecordStore(StoreLocation location, StoreOptions options);
    struct ServerState {
        QString error;
        bool refused = false;  // reachable, but its schema cannot be used
    };
    ServerState connectServer();
    void dropServer();
    // The database the register is kept in, connected; null with the error when it cannot be.
    QSqlDatabase registerDatabase(QString& error);
    QString changeRegister(const std::function<QString(QSqlDatabase)>& change);
    RecordWriter::Result commit(QSqlDatabase db, RecordWriter& writer,
                                const CalibrationRecord& record);

    StoreLocation location_;
    StoreOptions options_;
    std::unique_ptr<Connection> local_;
    std::unique_ptr<RecordWriter> localWriter_;
    std::unique_ptr<Connection> server_;
    std::unique_ptr<RecordWriter> serverWriter_;
    std::function<void()> beforeCommit_;
};

}  // namespace vantor::records
