/*
 * JsonReader reads typed members from JSON objects and records at most one error. Each getter
 * returns a value even when the member is absent or has the wrong type (empty, zero or false in
 * that case) and calls miss, which keeps only the first failure, prefixed. A caller can read all
 * the members in turn and check `error` once at the end. The optional getters accept an absent
 * member, but still report one that is present with the wrong type.
 */
#pragma once
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "records/record_json.h"

namespace vantor::records {

// Reading a record's or a reference's JSON: each getter notes the first missing or mistyped
// member.
class JsonReader {
  public:
    QString error;
    // Put before each message ("reference ").
    QString prefix;

    QString text(const QJsonObject& object, const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isString()) miss(key, "a text");
        return value.toString();
    }
    double number(const QJsonObject& object, const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isDouble()) miss(key, "a number");
        return value.toDouble();
    }
    int integer(const QJsonObject& object, const char* key) {
        // A non-number reports "a number" and yields 0, which then passes the whole-number test,
        // so only one message results.
        const double value = number(object, key);
        // Catches fractions: 2.5 fails this check, and 2.0 passes as 2.
        if (value != static_cast<int>(value)) miss(key, "a whole number");
        return static_cast<int>(value);
    }
    bool flag(const QJsonObject& object, const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isBool()) miss(key, "true or false");
        return value.toBool();
    }
    // A text the record may lack (written before it had the member): empty then.
    QString optionalText(const QJsonObject& object, const char* key) {
        if (!object.contains(QLatin1String(key))) return {};
        return text(object, key);
    }
    // A number the record may lack: nothing then.
    std::optional<double> optionalNumber(const QJsonObject& object, const char* key) {
        if (!object.contains(QLatin1String(key))) return std::nullopt;
        return number(object, key);
    }
    QDateTime time(const QJsonObject& object, const char* key) {
        // The value goes through text, so a non-string reports "a text"; the later "a UTC time"
        // message is then dropped because only the first one counts.
        const QDateTime value = timeFromText(text(object, key));
        if (!value.isValid()) miss(key, "a UTC time");
        return value;
    }
    // An ISO date; an empty text is no date.
    QDate date(const QJsonObject& object, const char* key) {
        const QString given = text(object, key);
        const QDate date = QDate::fromString(given, Qt::ISODate);
        // An empty string gives an invalid date without an error. A missing member still fails
        // earlier, in text.
        if (!given.isEmpty() && !date.isValid()) miss(key, "a date");
        return date;
    }
    QJsonObject object(const QJsonObject& parent, const char* key) {
        const QJsonValue value = parent.value(QLatin1String(key));
        if (!value.isObject()) miss(key, "an object");
        return value.toObject();
    }
    QJsonArray array(const QJsonObject& parent, const char* key) {
        const QJsonValue value = parent.value(QLatin1String(key));
        if (!value.isArray()) miss(key, "a list");
        return value.toArray();
    }
    void miss(const char* key, const char* what) {
        // Only the first failure is kept, so later misses leave the message unchanged.
        if (error.isEmpty())
            error =
                prefix +
                QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(what));
    }
};

}  // namespace vantor::records
