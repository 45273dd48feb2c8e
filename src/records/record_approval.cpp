/*
 * Writes a second person's approval of a stored record inside one transaction. It reads the
 * record's operator and content hash. It refuses an empty name or the record's own operator.
 * Otherwise it inserts an approval row that carries the hash read. When an approval already
 * exists, it is returned with the refusal rather than replaced. Every early exit goes through
 * approvalFailure or refusal, and both roll back, so only the Approved path commits.
 */
#include "records/record_approval.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vantor::records {

namespace {

using Outcome = ApprovalResult::Outcome;

// A store failure: the message is the step's words plus the driver's error text, and there is no
// approval.
ApprovalResult approvalFailure(QSqlDatabase db, const char* what, const QSqlError& error) {
    db.rollback();
    return {Outcome::Failed,
            QStringLiteral("%1: %2").arg(QLatin1String(what), error.text().trimmed()),
            std::nullopt};
}

// A refusal can carry the approval found there, so the caller can show who approved first.
ApprovalResult refusal(QSqlDatabase db, const QString& why, std::optional<Approval> there = {}) {
    db.rollback();
    return {Outcome::Refused, why, std::move(there)};
}

}  // namespace

ApprovalResult approveRecord(QSqlDatabase db, const QUuid& id, const QString& approver,
                             const QDateTime& at) {
    // The trimmed name is both checked and stored, so "  Bo " is kept as "Bo".
    const QString name = approver.trimmed();
    const QString idText = id.toString(QUuid::WithoutBraces);
    if (!db.transaction())
        return {
            Outcome::Failed,
            QStringLiteral("cannot begin a transaction: %1").arg(db.lastError().text().trimmed()),
            std::nullopt};
    // The name is checked after the transaction begins, so this refusal rolls back a transaction
    // that has written nothing.
    if (name.isEmpty()) return refusal(db, QStringLiteral("an approval needs the approver's name"));

    QSqlQuery record(db);
    record.prepare(
        QStringLiteral("SELECT operator_name, content_sha256 FROM records WHERE id = ?"));
    record.addBindValue(idText);
    if (!record.exec()) return approvalFailure(db, "cannot read the record", record.lastError());
    if (!record.next())
        return refusal(db, QStringLiteral("the record %1 is not in the store").arg(idText));
    // value(0) is operator_name; the comparison ignores case and surrounding spaces.
    if (sameName(record.value(0).toString(), name))
        return refusal(db, QStringLiteral("%1 is the operator of the record %2 and cannot approve "
                                          "it: a second person approves")
                               .arg(name, idText));
    // The hash approved is the one read inside this transaction. The time is cut to whole
    // milliseconds in UTC, matching approved_ms.
    const Approval approval{name, QDateTime::fromMSecsSinceEpoch(at.toMSecsSinceEpoch(), Qt::UTC),
                            record.value(1).toString()};

    QSqlQuery insert(db);
    insert.prepare(
        QStringLiteral("INSERT INTO approvals (record_id, approver, approved_ms, record_sha256) "
                       "VALUES (?, ?, ?, ?) ON CONFLICT (record_id) DO NOTHING"));
    insert.addBindValue(idText);
    insert.addBindValue(approval.approver);
    insert.addBindValue(approval.at.toMSecsSinceEpoch());
    insert.addBindValue(approval.recordSha256);
    if (!insert.exec()) return approvalFailure(db, "cannot write the approval", insert.lastError());
    // Zero affected rows means an approval was already there. It is read back so the refusal names
    // who approved and when.
    if (insert.numRowsAffected() == 0) {
        QSqlQuery there(db);
        there.prepare(QStringLiteral(
            "SELECT approver, approved_ms, record_sha256 FROM approvals WHERE record_id = ?"));
        there.addBindValue(idText);
        if (!there.exec() || !there.next())
            return approvalFailure(db, "cannot read the approval", there.lastError());
        const Approval earlier{there.value(0).toString(),
                               QDateTime::fromMSecsSinceEpoch(there.value(1).toLongLong(), Qt::UTC),
                               there.value(2).toString()};
        return refusal(db,
                       QStringLiteral("the record %1 was approved already, by %2 at %3")
                           .arg(idText, earlier.approver, earlier.at.toString(Qt::ISODate)),
                       earlier);
    }
    if (!db.commit()) {
        // The error is taken before approvalFailure rolls back, since the rollback could replace
        // lastError.
        const QSqlError error = db.lastError();
        return approvalFailure(db, "cannot commit the approval", error);
    }
    return {Outcome::Approved, {}, approval};
}

}  // namespace vantor::records
