/*
 * Builds and checks the tamper-evident hash chain of a store's records. linkToChain appends one
 * newly inserted record after the chain's current end. chainUnlinkedRecords first gives every
 * record without a place the next places, then hashes them page by page, each one linked to the
 * hash before it. verifyChain walks the places in order: it compares each place with the one
 * expected, each link with the previous record's hash, and each stored hash with one recomputed
 * from the record as read back. It then lists unplaced records and mismatched approvals. All
 * hashing goes through contentHash over records read from the store.
 */
#include "records/record_chain.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "records/record_json.h"
#include "records/record_tables.h"
#include "records/schema.h"

namespace vantor::records {

namespace {

// Records read whole at a time while the chain is walked or made.
constexpr qint64 kChainPage = 500;
// The key of PostgreSQL's transaction lock that writers of the chain take ("vantor" in ASCII).
const QString kLockStatement = QStringLiteral("SELECT pg_advisory_xact_lock(130080924430194)");

// Joins the step's words with the query's trimmed driver error.
QString chainFailure(const char* what, const QSqlQuery& query) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), query.lastError().text().trimmed());
}

// The newest place of the chain and its content hash; error is set when the end could not be read.
struct ChainEnd {
    qint64 seq = 0;  // 0: the chain is empty
    QString hash;
    QString error;
};

// An empty table has a NULL MAX, so no row matches. The result is then seq 0 with an empty hash,
// and the first record links to an empty previous hash.
ChainEnd chainEnd(QSqlDatabase db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT chain_seq, content_sha256 FROM records WHERE "
                                   "chain_seq = (SELECT MAX(chain_seq) FROM records)")))
        return {0, {}, chainFailure("cannot read the end of the records chain", query)};
    if (!query.next()) return {};
    return {query.value(0).toLongLong(), query.value(1).toString(), {}};
}

// Gives the record at the place `seq` its hashes.
QString setHashes(QSqlDatabase db, qint64 seq, const QString& content, const QString& previous) {
    QSqlQuery update(db);
    update.prepare(QStringLiteral(
        "UPDATE records SET content_sha256 = ?, previous_sha256 = ? WHERE chain_seq = ?"));
    update.addBindValue(content);
    update.addBindValue(previous);
    update.addBindValue(seq);
    if (!update.exec()) return chainFailure("cannot write the record's hashes", update);
    return {};
}

// One place of the chain as the store keeps it.
struct Link {
    qint64 seq = 0;
    QUuid id;
    QString boardId;
    // content and previous are the hashes as stored, not recomputed.
    QString content;
    QString previous;
};

}  // namespace

// Each kind gives one English line. The board part is left out when the board id is empty.
QString ChainProblem::text() const {
    const QString board =
        boardId.isEmpty() ? QString() : QStringLiteral(" (board %1)").arg(boardId);
    switch (kind) {
        case Kind::Changed:
            return QStringLiteral("changed: %1%2: its content no longer matches its hash")
                .arg(storedId(id), board);
        case Kind::Removed: {
            // A count of 1 says "1 record"; any other count says "records".
            const QString records =
                QStringLiteral("%1 %2").arg(count).arg(count == 1 ? "record" : "records");
            // A null after means the gap lies before the first place found.
            if (after.isNull())
                return QStringLiteral("removed: %1 before %2, at the start of the chain")
                    .arg(records, storedId(id));
            return QStringLiteral("removed: %1 after %2 (before %3)")
                .arg(records, storedId(after), storedId(id));
        }
        case Kind::Relinked:
            return QStringLiteral(
                       "relinked: %1%2: its link does not match the hash of the record before it "
                       "(%3)")
                .arg(storedId(id), board, storedId(after));
        case Kind::Unchained:
            return QStringLiteral(
                       "unchained: %1%2: not in the chain (added behind the store's back)")
                .arg(storedId(id), board);
        case Kind::ApprovalMismatch:
            return QStringLiteral(
                       "approval: %1%2: the approval names other content than the record's (one "
                       "of them was changed after the approval)")
                .arg(storedId(id), board);
    }
    return {};
}

QString linkToChain(QSqlDatabase db, const QUuid& id) {
    // The hash is of the record as the store holds it, which is what a later walk reads (the
    // store gives it its certificate number on the way in).
    RecordFilter filter;
    filter.id = id;
    const RecordList stored = selectRecords(db, filter);
    if (!stored.error.isEmpty()) return stored.error;
    if (stored.records.size() != 1)
        return QStringLiteral("the record %1 cannot be read back to chain it").arg(storedId(id));
    // The hash is computed before the lock is taken, so the read of the record stays outside the
    // locked part.
    const QString content = contentHash(stored.records.front());

    // pg_advisory_xact_lock holds until the transaction ends. No other writer can then read the
    // same end between chainEnd and the update below. Other drivers skip it.
    if (db.driverName() == QLatin1String("QPSQL")) {
        QSqlQuery lock(db);
        if (!lock.exec(kLockStatement)) return chainFailure("cannot lock the records chain", lock);
    }
    const ChainEnd end = chainEnd(db);
    if (!end.error.isEmpty()) return end.error;
    QSqlQuery link(db);
    link.prepare(
        QStringLiteral("UPDATE records SET chain_seq = ?, content_sha256 = ?, "
                       "previous_sha256 = ? WHERE id = ?"));
    // An end at place 4 with hash H4 gives this record place 5 with previous H4. An empty chain
    // gives place 1 with an empty previous.
    link.addBindValue(end.seq + 1);
    link.addBindValue(content);
    link.addBindValue(end.hash);
    link.addBindValue(storedId(id));
    if (!link.exec()) return chainFailure("cannot chain the record", link);
    // The record must have been inserted in this transaction; otherwise no row matches its id.
    if (link.numRowsAffected() != 1)
        return QStringLiteral("the record %1 is not in the store to chain it").arg(storedId(id));
    return {};
}

// Places are given first because selectChainRange reads records by chain_seq. Only then can the
// new records be read back in chain order and hashed.
QString chainUnlinkedRecords(QSqlDatabase db) {
    QSqlQuery unlinked(db);
    unlinked.setForwardOnly(true);
    if (!unlinked.exec(QStringLiteral(
            "SELECT id FROM records WHERE chain_seq IS NULL ORDER BY recorded_ms, id")))
        return chainFailure("cannot read the records to chain", unlinked);
    QStringList ids;
    while (unlinked.next()) ids << unlinked.value(0).toString();
    if (ids.isEmpty()) return {};

    const ChainEnd end = chainEnd(db);
    if (!end.error.isEmpty()) return end.error;
    QSqlQuery place(db);
    place.prepare(QStringLiteral("UPDATE records SET chain_seq = ? WHERE id = ?"));
    // An end at place 10 and three unplaced ids give places 11, 12 and 13, in recorded_ms then id
    // order.
    qint64 seq = end.seq;
    for (const QString& id : ids) {
        place.addBindValue(++seq);
        place.addBindValue(id);
        if (!place.exec())
            return chainFailure("cannot give a record its place in the chain", place);
    }
    // Then their hashes, a page of records at a time, each linked to the one before.
    QString previous = end.hash;
    // 1200 new places starting at 1 are read as 1–500, 501–1000 and 1001–1200.
    for (qint64 first = end.seq + 1; first <= seq; first += kChainPage) {
        const qint64 last = std::min(seq, first + kChainPage - 1);
        const RecordList page = selectChainRange(db, first, last);
        if (!page.error.isEmpty()) return page.error;
        // A short page would shift every later hash onto the wrong place, so the whole run stops
        // instead.
        if (page.records.size() != static_cast<std::size_t>(last - first + 1))
            return QStringLiteral("the records to chain cannot all be read back");
        qint64 at = first;
        for (const auto& record : page.records) {
            const QString content = contentHash(record);
            if (const QString error = setHashes(db, at++, content, previous); !error.isEmpty())
                return error;
            // previous carries across pages, so the first record of a page links to the last
            // record of the page before it.
            previous = content;
        }
    }
    return {};
}

// Collects problems rather than stopping at the first one. Only a failed read ends the walk early,
// with report.error set.
ChainReport verifyChain(QSqlDatabase db) {
    ChainReport report;
    QSqlQuery bounds(db);
    if (!bounds.exec(QStringLiteral("SELECT MIN(chain_seq), MAX(chain_seq) FROM records")) ||
        !bounds.next()) {
        report.error = chainFailure("cannot read the records chain", bounds);
        return report;
    }
    std::optional<Link> before;
    // MIN is NULL when no record has a place. The walk is then skipped, records stays 0 and lastId
    // stays null.
    if (!bounds.value(0).isNull()) {
        const qint64 lowest = bounds.value(0).toLongLong();
        const qint64 highest = bounds.value(1).toLongLong();
        QSqlQuery links(db);
        links.setForwardOnly(true);
        // Prepared once and bound again for each page with the same range that selectChainRange
        // reads.
        links.prepare(QStringLiteral(
            "SELECT chain_seq, id, board_id, content_sha256, previous_sha256 FROM records "
            "WHERE chain_seq BETWEEN ? AND ? ORDER BY chain_seq"));
        for (qint64 first = lowest; first <= highest; first += kChainPage) {
            const qint64 last = std::min(highest, first + kChainPage - 1);
            const RecordList page = selectChainRange(db, first, last);
            if (!page.error.isEmpty()) {
                report.error = page.error;
                return report;
            }
            links.addBindValue(first);
            links.addBindValue(last);
            if (!links.exec()) {
                report.error = chainFailure("cannot read the records chain", links);
                return report;
            }
            std::size_t index = 0;  // the page's records come in the same order
            while (links.next()) {
                const Link link{links.value(0).toLongLong(),
                                QUuid::fromString(links.value(1).toString()),
                                links.value(2).toString(), links.value(3).toString(),
                                links.value(4).toString()};
                // The first place expected is 1. If the first link found is at 3, Removed is
                // reported with count 2 and a null after.
                const qint64 expected = before ? before->seq + 1 : 1;
                const QUuid after = before ? before->id : QUuid();
                if (link.seq > expected)
                    report.problems.push_back(
                        {ChainProblem::Kind::Removed, link.id, after, link.seq - expected, {}});
                else if (link.previous != (before ? before->content : QString()))
                    report.problems.push_back(
                        {ChainProblem::Kind::Relinked, link.id, after, 0, link.boardId});
                // A link whose record is not next in the page counts as Changed. The page index
                // then stays put, so the next link is matched against the same record.
                const bool read = index < page.records.size() && page.records[index].id == link.id;
                if (!read || contentHash(page.records[index]) != link.content)
                    report.problems.push_back(
                        {ChainProblem::Kind::Changed, link.id, {}, 0, link.boardId});
                if (read) ++index;
                // before moves to every link, so the next expected place follows the last place
                // seen, even after a gap.
                before = link;
                ++report.records;
            }
        }
    }
    if (before) {
        report.lastId = before->id;
        report.lastHash = before->content;
    }
    QSqlQuery unchained(db);
    unchained.setForwardOnly(true);
    if (!unchained.exec(QStringLiteral("SELECT id, board_id FROM records WHERE chain_seq IS NULL "
                                       "ORDER BY recorded_ms, id"))) {
        report.error = chainFailure("cannot read the records outside the chain", unchained);
        return report;
    }
    while (unchained.next())
        report.problems.push_back({ChainProblem::Kind::Unchained,
                                   QUuid::fromString(unchained.value(0).toString()),
                                   {},
                                   0,
                                   unchained.value(1).toString()});
    // Each approval names the content hash it approved: the record's must still be that.
    if (schemaVersion(db) < kCertificateSchemaVersion) return report;
    QSqlQuery approvals(db);
    approvals.setForwardOnly(true);
    if (!approvals.exec(QStringLiteral(
            "SELECT r.id, r.board_id FROM approvals a JOIN records r ON r.id = a.record_id "
            "WHERE r.content_sha256 IS NULL OR a.record_sha256 <> r.content_sha256 "
            "ORDER BY r.chain_seq"))) {
        report.error = chainFailure("cannot read the approvals", approvals);
        return report;
    }
    while (approvals.next())
        report.problems.push_back({ChainProblem::Kind::ApprovalMismatch,
                                   QUuid::fromString(approvals.value(0).toString()),
                                   {},
                                   0,
                                   approvals.value(1).toString()});
    return report;
}

}  // namespace vantor::records
