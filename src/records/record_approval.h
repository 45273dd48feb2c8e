#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QUuid>

#include "records/record.h"

// Approvals: a second person signs a stored record off, once. An approval is a row of its own
// (approvals), written after the record, so the record's content and its place in the chain
// stay as they are; it keeps the content hash it approved, which the chain's walk compares
// with the record's (see record_chain.h).
namespace vantor::records {

struct ApprovalResult {
    enum class Outcome {
        Approved,  // approved now
        Refused,   // by the operator, without a name, or approved already: `message` says which
        Failed,    // the store could not do it
    };
    Outcome outcome = Outcome::Failed;
    QString message;                   // in English, for the log and the CLI
    std::optional<Approval> approval;  // the approval now, or the one there was
};

// Approves the record `id` by `approver` at `at` in one transaction. The record's operator
// never approves it (names compared trimmed and case-insensitively).
ApprovalResult approveRecord(QSqlDatabase db, const QUuid& id, const QString& approver,
                             const QDateTime& at);

}  // namespace vantor::records
