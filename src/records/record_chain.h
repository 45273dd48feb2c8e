#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <vector>

// The tamper-evident chain of a store's records. Each record keeps its place in the store's
// write order (chain_seq: 1, 2, …), the SHA-256 of its own content (record_json's
// canonicalJson, as the store holds the record) and that of the record before it
// (previous_sha256, empty for the first). A record changed behind the store's back no longer
// matches its hash; one removed leaves a gap in the places and a link to nothing. The removal
// of the newest records leaves no gap: compare the count and the last hash with ones noted
// before.
namespace vantor::records {

// Puts the record `id`, inserted in the caller's transaction, at the end of the chain. On
// PostgreSQL a lock of the transaction keeps two writers from taking the same place; on SQLite
// the insert already holds the file's write lock. Returns an error text, empty on success.
QString linkToChain(QSqlDatabase db, const QUuid& id);

// Chains every record without a place yet, in the order they were recorded (by time, then id),
// after the chain's end. For the migration that brings the chain in.
QString chainUnlinkedRecords(QSqlDatabase db);

struct ChainProblem {
    enum class Kind {
        Changed,    // the record's content no longer matches its hash
        Removed,    // places missing before `id` (`after` is the record before the gap)
        Relinked,   // its link names another hash than the record before it has
        Unchained,  // a record without a place: added behind the store's back
        // An approval that names another content hash than its record's: the record (or
        // the approval) was changed after the approval.
        ApprovalMismatch,
    };
    Kind kind = Kind::Changed;
    QUuid id;
    QUuid after;       // Removed: the record before the gap; null at the chain's start
    qint64 count = 0;  // Removed: how many places are missing
    QString boardId;

    // One line, in English: "changed: <id> (board B-7): …".
    QString text() const;
};

struct ChainReport {
    qint64 records = 0;                  // records in the chain
    QUuid lastId;                        // the chain's newest record
    QString lastHash;                    // and its content hash
    std::vector<ChainProblem> problems;  // in the chain's order, the unchained, then approvals
    QString error;                       // the records could not be read
    bool intact() const { return error.isEmpty() && problems.empty(); }
};
ChainReport verifyChain(QSqlDatabase db);

}  // namespace vantor::records
