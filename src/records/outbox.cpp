/*
 * Keeps records that still wait for the server in the local outbox table. Each row holds one
 * record id, the record's JSON, the time it was queued and the last error. add queues a record;
 * remove drops it once it is sent; entries reads the waiting rows back for resending; count says
 * how many wait. Every method reports failure as text, or as -1 from count, instead of throwing.
 */
#include "records/outbox.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "records/record_json.h"

namespace vantor::records {

namespace {}  // namespace

// On a repeated id only last_error changes, so the first JSON and queue time stay. A record queued
// at 1000 ms and added again at 5000 ms still sorts at 1000.
QString Outbox::add(const CalibrationRecord& record, const QString& reason) {
    QSqlQuery query(db_);
    query.prepare(QStringLiteral(
        "INSERT INTO outbox (record_id, record_json, queued_ms, last_error) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (record_id) DO UPDATE SET last_error = excluded.last_error"));
    // storedId gives the one key form that remove uses too, so both calls hit the same row.
    query.addBindValue(storedId(record.id));
    query.addBindValue(QString::fromUtf8(toJson(record)));
    query.addBindValue(QDateTime::currentMSecsSinceEpoch());
    query.addBindValue(reason);
    if (!query.exec())
        return QStringLiteral("cannot keep the record in the local outbox %1: %2")
            .arg(db_.databaseName(), query.lastError().text().trimmed());
    return {};
}

QString Outbox::remove(const QUuid& id) {
    QSqlQuery query(db_);
    query.prepare(QStringLiteral("DELETE FROM outbox WHERE record_id = ?"));
    query.addBindValue(storedId(id));
    // An id with no row deletes nothing and still counts as success.
    if (!query.exec())
        return QStringLiteral("cannot clear a sent record from the local outbox: %1")
            .arg(query.lastError().text().trimmed());
    return {};
}

Outbox::Entries Outbox::entries() const {
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    // record_id breaks ties between records queued in the same millisecond, so the order is
    // stable.
    if (!query.exec(QStringLiteral(
            "SELECT record_id, record_json FROM outbox ORDER BY queued_ms, record_id")))
        return {{},
                QStringLiteral("cannot read the local outbox: %1")
                    .arg(query.lastError().text().trimmed())};
    Entries out;
    while (query.next())
        out.entries.push_back(
            {QUuid::fromString(query.value(0).toString()), query.value(1).toString().toUtf8()});
    return out;
}

int Outbox::count() const {
    QSqlQuery query(db_);
    // -1 covers both a failed query and a query that returns no row.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM outbox")) || !query.next()) return -1;
    return query.value(0).toInt();
}

}  // namespace vantor::records
