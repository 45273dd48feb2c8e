/*
 * Reads and writes the rows of reference_register on the given connection with plain SQL. Each
 * entry's ranges are stored as compact JSON text and its dates as ISO text, with empty text for no
 * date, and both are converted back when listing. columnValues fixes one order of fields, so
 * insert and update bind the same sequence and stamp changed_ms with the current time. Every
 * function returns an error text rather than throwing, empty on success. Update and retire only
 * touch rows not yet retired, and they report when no row matched.
 */
#include "records/reference_tables.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vantor::records {

namespace {

// Prefixes the driver's error text with what was being attempted, trimmed of trailing whitespace.
QString registerFailure(const char* what, const QSqlQuery& query) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), query.lastError().text().trimmed());
}

QString registerId(const QUuid& id) {
    // Ids are stored without braces, and insert, update and retire all bind this same form, so
    // WHERE id = ? can match.
    return id.toString(QUuid::WithoutBraces);
}

// A date as the register keeps it: ISO, or empty for none.
QString registerDate(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("");
}

// Empty texts, never NULL: the columns are NOT NULL.
QString kept(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// The entry's fields in the order of the register's columns after its id.
QVariantList columnValues(const ReferenceEntry& e) {
    // Nine values in column order after id: kind through due, then changed_ms. insertReference
    // binds the id before them and updateReference after them, matching their SQL, so changing
    // this order means changing both statements.
    return {kept(e.kind),
            kept(e.maker),
            kept(e.model),
            kept(e.serial),
            kept(e.certificateNumber),
            QString::fromUtf8(QJsonDocument(rangesToJson(e.ranges)).toJson(QJsonDocument::Compact)),
            registerDate(e.calibrated),
            registerDate(e.due),
            QDateTime::currentMSecsSinceEpoch()};
}

}  // namespace

ReferenceList selectReferences(QSqlDatabase db, bool withRetired) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Retired rows are left out unless asked for. The ORDER BY ends with id, so entries with equal
    // kind, maker, model and serial still come out in a stable order.
    const QString where = withRetired ? QString() : QStringLiteral(" WHERE retired = 0");
    if (!query.exec(QStringLiteral("SELECT id, kind, maker, model, serial, certificate_number, "
                                   "ranges_json, calibrated, due FROM reference_register") +
                    where + QStringLiteral(" ORDER BY kind, maker, model, serial, id")))
        return {{}, registerFailure("cannot read the reference register", query)};
    ReferenceList list;
    while (query.next()) {
        ReferenceEntry e;
        e.id = QUuid::fromString(query.value(0).toString());
        e.kind = query.value(1).toString();
        e.maker = query.value(2).toString();
        e.model = query.value(3).toString();
        e.serial = query.value(4).toString();
        e.certificateNumber = query.value(5).toString();
        // array() of a document that is not an array is empty and would parse without error, so
        // isArray is checked as well. A bad row aborts the whole listing, giving an empty list and
        // an error naming that row's id.
        const QJsonDocument ranges = QJsonDocument::fromJson(query.value(6).toByteArray());
        ParsedRanges parsed = rangesFromJson(ranges.array());
        if (!ranges.isArray() || !parsed.error.isEmpty())
            return {{},
                    QStringLiteral("the ranges of the reference %1 cannot be read: %2")
                        .arg(query.value(0).toString(), parsed.error)};
        e.ranges = std::move(parsed.ranges);
        // Empty or malformed text gives an invalid QDate, which is how a missing calibration or
        // due date is represented.
        e.calibrated = QDate::fromString(query.value(7).toString(), Qt::ISODate);
        e.due = QDate::fromString(query.value(8).toString(), Qt::ISODate);
        list.entries.push_back(std::move(e));
    }
    return list;
}

QString insertReference(QSqlDatabase db, const ReferenceEntry& entry) {
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO reference_register (id, kind, maker, model, serial, certificate_number, "
        "ranges_json, calibrated, due, changed_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The id comes first here to match the column list of the INSERT.
    insert.addBindValue(registerId(entry.id));
    for (const QVariant& value : columnValues(entry)) insert.addBindValue(value);
    if (!insert.exec()) return registerFailure("cannot add the reference", insert);
    return {};
}

QString updateReference(QSqlDatabase db, const ReferenceEntry& entry) {
    QSqlQuery update(db);
    update.prepare(QStringLiteral(
        "UPDATE reference_register SET kind = ?, maker = ?, model = ?, serial = ?, "
        "certificate_number = ?, ranges_json = ?, calibrated = ?, due = ?, changed_ms = ? "
        "WHERE id = ? AND retired = 0"));
    // Here the id is bound last because it fills the WHERE clause after the SET values.
    for (const QVariant& value : columnValues(entry)) update.addBindValue(value);
    update.addBindValue(registerId(entry.id));
    if (!update.exec()) return registerFailure("cannot change the reference", update);
    // No affected row means the id is unknown or already retired; such an entry is never inserted
    // by this call.
    if (update.numRowsAffected() != 1)
        return QStringLiteral("the reference %1 is not in the register (or retired)")
            .arg(registerId(entry.id));
    return {};
}

QString retireReference(QSqlDatabase db, const QUuid& id) {
    QSqlQuery retire(db);
    retire.prepare(QStringLiteral(
        "UPDATE reference_register SET retired = 1, changed_ms = ? WHERE id = ? AND retired = 0"));
    // Retiring only sets the flag and the time, so records made with the reference can still find
    // its row.
    retire.addBindValue(QDateTime::currentMSecsSinceEpoch());
    retire.addBindValue(registerId(id));
    if (!retire.exec()) return registerFailure("cannot retire the reference", retire);
    if (retire.numRowsAffected() != 1)
        return QStringLiteral("the reference %1 is not in the register (or retired already)")
            .arg(registerId(id));
    return {};
}

}  // namespace vantor::records
