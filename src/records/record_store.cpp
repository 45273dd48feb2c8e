/*
 * Keeps calibration records either in a local SQLite file alone or on a PostgreSQL server, with
 * that same file serving as an outbox. open always opens the local file and its schema first; for
 * a server location it then connects and sends whatever waits in the outbox. Every later operation
 * first calls connectServer, which reuses a live connection or opens a new one. Any failure on the
 * server calls dropServer, so the next call connects anew. Writes to the server run sync first and
 * queue the new record in the outbox when the server does not take it; commit wraps each insert in
 * one transaction.
 */
#include "records/record_store.h"

#include <QSqlError>

#include "records/outbox.h"
#include "records/record_chain.h"
#include "records/record_json.h"
#include "records/schema.h"

namespace vantor::records {

namespace {

// Joins the count and the right noun: plural(1, "waiting record", "waiting records") gives "1
// waiting record", and plural(3, ...) gives "3 waiting records".
QString plural(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

RecordStore::RecordStore(StoreLocation location, StoreOptions options)
    : location_(std::move(location)), options_(std::move(options)) {}

// Each writer is released before its connection: the server pair through dropServer, then the
// local writer, leaving the local connection to the members' destruction.
RecordStore::~RecordStore() {
    dropServer();
    localWriter_.reset();
}

// A store is returned only when the local file opens and its schema is prepared. For a server
// location it is also returned when the server is merely unreachable, but not when the server
// refuses its schema.
RecordStore::Opened RecordStore::open(const StoreLocation& location, const StoreOptions& options) {
    std::unique_ptr<RecordStore> store(new RecordStore(location, options));
    StoreLocation local;
    // Which local file: an Sqlite location is the file itself. A server location uses
    // options.localFile as its outbox, or defaultRecordsFile() when that is empty.
    local.path = location.kind == StoreLocation::Kind::Sqlite ? location.path
                 : options.localFile.isEmpty()                ? defaultRecordsFile()
                                                              : options.localFile;
    auto opened = Connection::open(local);
    if (!opened.connection) return {nullptr, opened.error, {}, {}};
    store->local_ = std::move(opened.connection);
    if (const QString error = prepareSchema(store->local_->database(), local.displayText());
        !error.isEmpty())
        return {nullptr, error, {}, {}};
    store->localWriter_ = std::make_unique<RecordWriter>(store->local_->database());
    if (!store->usesServer()) return {std::move(store), {}, {}, {}};

    // Only a refused server is fatal. An unreachable one still yields a usable store that queues
    // records, and the reason goes into the note.
    const ServerState server = store->connectServer();
    if (server.refused) return {nullptr, server.error, {}, {}};
    QString note;
    SyncResult synced;
    if (!server.error.isEmpty()) {
        note = QStringLiteral("%1; records are kept in %2 and sent when it is back")
                   .arg(server.error, local.path);
    } else if (store->pending() > 0) {
        const SyncResult sent = store->sync();
        synced = sent;
        note =
            QStringLiteral("sent %1 from the local outbox")
                .arg(plural(sent.sent + sent.alreadyStored, "waiting record", "waiting records"));
        if (!sent.error.isEmpty())
            note += QStringLiteral("; %1 still waiting: %2").arg(sent.pending).arg(sent.error);
    }
    return {std::move(store), {}, note, synced};
}

// Returns an empty state while a connection exists, without checking that it still works;
// dropServer is what forces a new connection. A connection that fails to open is reported as not
// refused.
RecordStore::ServerState RecordStore::connectServer() {
    if (server_) return {};
    auto opened = Connection::open(location_, options_.connectTimeoutSeconds);
    if (!opened.connection) return {opened.error, false};
    if (const QString error = prepareSchema(opened.connection->database(), location_.displayText());
        !error.isEmpty()) {
        // A server that went away during the migration is unreachable, not refused.
        const bool open = opened.connection->database().isOpen() &&
                          schemaVersion(opened.connection->database()) >= 0;
        // When the schema cannot be prepared, refused is true only while the database is still
        // open and reports a schema version of 0 or more.
        return {error, open};
    }
    server_ = std::move(opened.connection);
    serverWriter_ = std::make_unique<RecordWriter>(server_->database());
    return {};
}

// Writer first, then connection. Afterwards serverConnected() is false and the next connectServer
// opens again.
void RecordStore::dropServer() {
    serverWriter_.reset();
    server_.reset();
}

// Runs one insert in its own transaction. Inserted records are also linked into the chain, and
// AlreadyStored ones are committed without linking. Any Failed outcome, including a failed chain
// link or commit, rolls the whole transaction back, so no partial record remains.
RecordWriter::Result RecordStore::commit(QSqlDatabase db, RecordWriter& writer,
                                         const CalibrationRecord& record) {
    if (!db.transaction())
        return {
            RecordWriter::Outcome::Failed,
            QStringLiteral("cannot begin a transaction: %1").arg(db.lastError().text().trimmed())};
    RecordWriter::Result result = writer.insert(record);
    // A record new to this database takes the next place of its chain, here and now: a record
    // sent from the outbox is chained on the server as the server receives it.
    if (result.outcome == RecordWriter::Outcome::Inserted) {
        if (const QString error = linkToChain(db, record.id); !error.isEmpty())
            result = {RecordWriter::Outcome::Failed, error};
    }
    if (result.outcome == RecordWriter::Outcome::Failed) {
        db.rollback();
        return result;
    }
    // The hook runs after the insert and chain link, inside the open transaction, so a failure
    // injected here exercises the commit-failure path.
    if (beforeCommit_) beforeCommit_();
    if (!db.commit()) {
        const QString error = db.lastError().text().trimmed();
        db.rollback();
        return {RecordWriter::Outcome::Failed,
                QStringLiteral("cannot commit the record: %1").arg(error)};
    }
    return result;
}

// Works on a copy, so the caller's record is left untouched and the stored hash always matches the
// stored parameter set. Failed is returned only when the record reached neither the store nor the
// outbox.
WriteResult RecordStore::write(const CalibrationRecord& given) {
    CalibrationRecord record = given;
    record.parameterSetSha256 = parameterSetHash(record.parameterSet);

    if (!usesServer()) {
        const auto result = commit(local_->database(), *localWriter_, record);
        if (result.outcome == RecordWriter::Outcome::Failed)
            return {WriteOutcome::Failed, QStringLiteral("the record was not written to %1: %2")
                                              .arg(location_.displayText(), result.error)};
        return {WriteOutcome::Stored, {}};
    }

    // Records waiting from before go first, so the server receives them in order.
    QString reason;
    // An unreachable server skips sync and the commit and goes straight to the outbox with the
    // connection error as the reason.
    if (const ServerState server = connectServer(); !server.error.isEmpty()) {
        reason = server.error;
    } else if (const SyncResult earlier = sync(); !serverConnected()) {
        // The server went away while taking them. (An outbox entry that cannot be read stays
        // where it is and holds nothing else up.)
        reason = earlier.error;
    } else {
        const auto result = commit(server_->database(), *serverWriter_, record);
        // AlreadyStored counts as Stored: the server already has this id.
        if (result.outcome != RecordWriter::Outcome::Failed) return {WriteOutcome::Stored, {}};
        reason = QStringLiteral("the server %1 did not take the record: %2")
                     .arg(location_.displayText(), result.error);
        // The server failed on this record, so the connection is dropped and the next call
        // reconnects.
        dropServer();
    }
    // When even the outbox refuses the record, both reasons are joined with "; ".
    if (const QString error = Outbox(local_->database()).add(record, reason); !error.isEmpty())
        return {WriteOutcome::Failed, reason + QStringLiteral("; ") + error};
    return {WriteOutcome::Queued,
            QStringLiteral("%1; the record is kept in %2 and sent when the server is back")
                .arg(reason, local_->location().path)};
}

// A file-only store returns all zeros with reached false. Entries go in outbox order. An
// unreadable entry is skipped and stays in the outbox. The first failed commit drops the server
// and stops, leaving the rest waiting. result.error keeps only the last error set. Example: with 3
// entries where the second is unreadable and the others are inserted, the result is sent 2,
// pending 1, and the error names the second entry.
SyncResult RecordStore::sync() {
    SyncResult result;
    if (!usesServer()) return result;
    Outbox outbox(local_->database());
    if (const ServerState server = connectServer(); !server.error.isEmpty()) {
        result.pending = outbox.count();
        result.error = server.error;
        return result;
    }
    result.reached = true;
    const Outbox::Entries waiting = outbox.entries();
    result.error = waiting.error;
    for (const auto& entry : waiting.entries) {
        const ParsedRecord parsed = recordFromJson(entry.json);
        if (!parsed.record) {
            result.error = QStringLiteral("the outbox entry %1 cannot be read: %2")
                               .arg(entry.id.toString(QUuid::WithoutBraces), parsed.error);
            continue;
        }
        const auto sent = commit(server_->database(), *serverWriter_, *parsed.record);
        if (sent.outcome == RecordWriter::Outcome::Failed) {
            result.error = QStringLiteral("the server %1 did not take a waiting record: %2")
                               .arg(location_.displayText(), sent.error);
            dropServer();
            break;
        }
        // Should this removal fail, the entry is sent again later and the server ignores it.
        if (const QString error = outbox.remove(entry.id); !error.isEmpty()) result.error = error;
        // Inserted adds to sent; AlreadyStored, an earlier send whose answer was lost, adds to
        // alreadyStored.
        ++(sent.outcome == RecordWriter::Outcome::Inserted ? result.sent : result.alreadyStored);
    }
    // Recounted from the outbox itself, so skipped, failed and unremoved entries are all included.
    result.pending = outbox.count();
    return result;
}

// Lists only what is on the server or in the file. Records still in the outbox are not listed;
// only their count is given in waiting.
RecordList RecordStore::list(const RecordFilter& filter) {
    if (!usesServer()) return selectRecords(local_->database(), filter);
    // What waits in the outbox is told too, whether the server answers or not.
    if (const ServerState server = connectServer(); !server.error.isEmpty())
        return {{}, server.error, pending()};
    RecordList list = selectRecords(server_->database(), filter);
    // A read error drops the connection so the next call reconnects.
    if (!list.error.isEmpty()) dropServer();
    list.waiting = pending();
    return list;
}

ChainReport RecordStore::verifyChain() {
    // Without a server, the file's own chain is walked.
    if (!usesServer()) return records::verifyChain(local_->database());
    if (const ServerState server = connectServer(); !server.error.isEmpty()) {
        ChainReport report;
        report.error = server.error;
        return report;
    }
    ChainReport report = records::verifyChain(server_->database());
    if (!report.error.isEmpty()) dropServer();
    return report;
}

// A Failed approval drops the server connection. A Refused approval is only reworded, and that
// only when the record is found waiting in the outbox.
ApprovalResult RecordStore::approve(const QUuid& id, const QString& approver, const QDateTime& at) {
    if (!usesServer()) return approveRecord(local_->database(), id, approver, at);
    if (const ServerState server = connectServer(); !server.error.isEmpty())
        return {ApprovalResult::Outcome::Failed, server.error, std::nullopt};
    ApprovalResult result = approveRecord(server_->database(), id, approver, at);
    if (result.outcome == ApprovalResult::Outcome::Failed) dropServer();
    // A record still in the outbox is not on the server yet.
    const auto waiting = [&] {
        const auto entries = Outbox(local_->database()).entries().entries;
        return std::any_of(entries.begin(), entries.end(),
                           [&](const Outbox::Entry& e) { return e.id == id; });
    };
    // The lambda runs last in this condition, so the outbox is read only for a refusal that
    // carries no approval.
    if (result.outcome == ApprovalResult::Outcome::Refused && !result.approval && waiting())
        result.message = QStringLiteral(
                             "the record %1 waits in the outbox for the server: approve it "
                             "once it was sent")
                             .arg(id.toString(QUuid::WithoutBraces));
    return result;
}

// Same pattern as list: read the server when connected, and drop the connection on a read error.
CalibrationEntries RecordStore::calibrationEntries() {
    if (!usesServer()) return selectCalibrationEntries(local_->database());
    if (const ServerState server = connectServer(); !server.error.isEmpty())
        return {{}, server.error};
    CalibrationEntries entries = selectCalibrationEntries(server_->database());
    if (!entries.error.isEmpty()) dropServer();
    return entries;
}

// boards and records are filled in step, so index i of each describes the same board. If any
// record cannot be fetched, both are cleared and only the error is returned. waiting is counted
// before anything else, so it is set even on error.
DueList RecordStore::due(const RecordSettings& settings, const QDate& today, int withinDays,
                         const QString& boardId) {
    DueList out;
    out.waiting = pending();
    CalibrationEntries entries = calibrationEntries();
    if (!entries.error.isEmpty()) {
        out.error = entries.error;
        return out;
    }
    // The board filter is applied after all entries are read, so dueBoards sees only that board's
    // history.
    if (!boardId.isEmpty())
        std::erase_if(entries.entries,
                      [&](const CalibrationEntry& e) { return e.boardId != boardId; });
    for (DueBoard& board : dueBoards(entries.entries, settings, today, withinDays)) {
        RecordFilter filter;
        filter.id = board.recordId;
        // Each due board's record is fetched whole by its id; list also reconnects the server when
        // needed.
        RecordList one = list(filter);
        if (!one.error.isEmpty() || one.records.empty()) {
            out.error = one.error.isEmpty()
                            ? QStringLiteral("the record %1 is gone")
                                  .arg(board.recordId.toString(QUuid::WithoutBraces))
                            : one.error;
            out.boards.clear();
            out.records.clear();
            return out;
        }
        out.boards.push_back(std::move(board));
        out.records.push_back(std::move(one.records.front()));
    }
    return out;
}

// The register lives where the records do: the local file when there is no server, otherwise the
// server, connected here.
QSqlDatabase RecordStore::registerDatabase(QString& error) {
    if (!usesServer()) return local_->database();
    if (const ServerState server = connectServer(); !server.error.isEmpty()) {
        error = server.error;
        return {};
    }
    return server_->database();
}

ReferenceList RecordStore::references(bool withRetired) {
    QString error;
    QSqlDatabase db = registerDatabase(error);
    if (!error.isEmpty()) return {{}, error};
    ReferenceList list = selectReferences(db, withRetired);
    // Only a server connection is dropped on a read error; the local file stays open.
    if (!list.error.isEmpty() && usesServer()) dropServer();
    return list;
}

// Unlike the readers, this drops the server only when the database is no longer open. A change
// refused by a connection that still works keeps the connection.
QString RecordStore::changeRegister(const std::function<QString(QSqlDatabase)>& change) {
    QString error;
    QSqlDatabase db = registerDatabase(error);
    if (!error.isEmpty()) return error;
    error = change(db);
    // A server that failed is connected anew for the next call.
    if (!error.isEmpty() && usesServer() && !db.isOpen()) dropServer();
    return error;
}

QString RecordStore::addReference(const ReferenceEntry& entry) {
    // Only additions require an id. Updates and retirements pass theirs to the register functions
    // unchecked here.
    if (entry.id.isNull()) return QStringLiteral("the reference has no id");
    if (const QString problem = referenceProblem(entry); !problem.isEmpty()) return problem;
    return changeRegister([&](QSqlDatabase db) { return insertReference(db, entry); });
}

QString RecordStore::updateReference(const ReferenceEntry& entry) {
    if (const QString problem = referenceProblem(entry); !problem.isEmpty()) return problem;
    return changeRegister([&](QSqlDatabase db) { return records::updateReference(db, entry); });
}

QString RecordStore::retireReference(const QUuid& id) {
    return changeRegister([&](QSqlDatabase db) { return records::retireReference(db, id); });
}

// Always 0 without a server. Otherwise the outbox in the local file is counted afresh on each
// call.
int RecordStore::pending() const {
    return usesServer() ? Outbox(local_->database()).count() : 0;
}

}  // namespace vantor::records
