/*
 * Checks and builds certificate prefixes, and numbers a stored record. An upsert on
 * certificate_counters advances or raises the prefix's counter. When the record brings no number,
 * a select reads the counter's new value back. An update then writes the prefix and sequence onto
 * the record's row. Each failing step returns its own words joined with the driver's error text.
 */
#include "records/certificate_numbers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vantor::records {

namespace {

QString numberFailure(const char* what, const QSqlQuery& query) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), query.lastError().text().trimmed());
}

// Only ASCII capitals and digits pass, so lower-case letters fail here; defaultPrefix upper-cases
// the station before testing it.
bool prefixChar(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

}  // namespace

bool validPrefix(const QString& prefix) {
    return !prefix.isEmpty() && prefix.size() <= kMostPrefixChars &&
           std::all_of(prefix.begin(), prefix.end(), prefixChar);
}

QString defaultPrefix(const QString& station) {
    QString prefix = QStringLiteral("VT");
    // Stops at 12 characters in all, so at most 10 come from the station: "line-3a" gives
    // "VTLINE3A".
    for (const QChar c : station.toUpper())
        if (prefixChar(c) && prefix.size() < kMostPrefixChars) prefix += c;
    return prefix;
}

QString numberRecord(QSqlDatabase db, const QUuid& id, const CertificateNumber& wanted) {
    if (!validPrefix(wanted.prefix))
        return QStringLiteral("the certificate prefix \"%1\" is not 1 to %2 letters A-Z and digits")
            .arg(wanted.prefix)
            .arg(kMostPrefixChars);
    // The counter takes the next number, or moves past a number the record brings.
    QSqlQuery count(db);
    // A fresh prefix is inserted at the brought number, or at 1. Otherwise an unnumbered record
    // adds one to the counter, and a brought number raises it only when higher: with the counter
    // at 41, a new record gets 42, a brought 57 sets it to 57, and a brought 30 leaves it at 41.
    count.prepare(
        QStringLiteral("INSERT INTO certificate_counters (prefix, last_seq) VALUES (?, ?) "
                       "ON CONFLICT (prefix) DO UPDATE SET last_seq = CASE "
                       "WHEN ? > 0 AND certificate_counters.last_seq < excluded.last_seq "
                       "THEN excluded.last_seq WHEN ? > 0 THEN certificate_counters.last_seq "
                       "ELSE certificate_counters.last_seq + 1 END"));
    const qint64 brought = wanted.numbered() ? wanted.sequence : 0;
    count.addBindValue(wanted.prefix);
    count.addBindValue(brought > 0 ? brought : 1);
    count.addBindValue(brought);
    count.addBindValue(brought);
    if (!count.exec()) return numberFailure("cannot count the certificate numbers", count);
    qint64 sequence = brought;
    // The counter's value is the record's number only when none was brought, so it is read back on
    // the same connection after the upsert.
    if (sequence == 0) {
        QSqlQuery last(db);
        last.prepare(QStringLiteral("SELECT last_seq FROM certificate_counters WHERE prefix = ?"));
        last.addBindValue(wanted.prefix);
        if (!last.exec() || !last.next())
            return numberFailure("cannot read the certificate number", last);
        sequence = last.value(0).toLongLong();
    }
    QSqlQuery give(db);
    give.prepare(QStringLiteral(
        "UPDATE records SET certificate_prefix = ?, certificate_seq = ? WHERE id = ?"));
    give.addBindValue(wanted.prefix);
    give.addBindValue(sequence);
    give.addBindValue(id.toString(QUuid::WithoutBraces));
    if (!give.exec()) return numberFailure("cannot give the record its certificate number", give);
    return {};
}

}  // namespace vantor::records
