#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "records/record.h"

// Records as JSON: every field, times as ISO 8601 UTC with milliseconds, the result spelt out.
// The same form is kept in the outbox, so it reads back to an equal record.
namespace vantor::records {

QJsonObject toJsonObject(const CalibrationRecord& record);
QByteArray toJson(const CalibrationRecord& record);
QByteArray toJson(const std::vector<CalibrationRecord>& records);  // an array

struct ParsedRecord {
    std::optional<CalibrationRecord> record;
    QString error;
};
ParsedRecord recordFromJson(const QByteArray& json);

// The record's content as the chain of a store hashes it: its JSON object on one line, keys in
// sorted order (QJsonObject keeps them so), every field but the chain's own hashes. A field a
// later version adds to the JSON is covered without more ado.
QByteArray canonicalJson(const CalibrationRecord& record);
// SHA-256 of canonicalJson(), lower-case hex.
QString contentHash(const CalibrationRecord& record);

// Times as the records keep them: "2026-05-04T10:11:12.345Z".
QString timeText(const QDateTime& utc);
QDateTime timeFromText(const QString& text);  // invalid when it is not such a time

}  // namespace vantor::records
