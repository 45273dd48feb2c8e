/*
 * Keeps the records the store has not taken in one JSON file. load hands the file to readList,
 * which checks that it is a regular file no larger than kMaxBytes, parses it as a JSON array and
 * converts each element with recordFromJson, stopping at the first bad one. On any error, load
 * drops every record and renames the file aside under a UTC-stamped name, so that a later store
 * cannot replace its contents. store writes the whole list through QSaveFile, or deletes the file
 * when the list is empty.
 */
#include "records/unsaved_records.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include "records/record_json.h"

namespace vantor::records {

namespace {

// Reads the list; an error text when the file is not one.
QString readList(const QString& path, std::vector<CalibrationRecord>& out) {
    // QFileInfo follows links, so a dangling link or a directory fails here with an error text and
    // is never opened.
    const QFileInfo info(path);
    if (!info.isFile()) return QStringLiteral("%1 is not a regular file").arg(path);
    if (info.size() > UnsavedRecords::kMaxBytes)
        return QStringLiteral("%1 is larger than %2 bytes")
            .arg(path)
            .arg(UnsavedRecords::kMaxBytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isArray())
        return QStringLiteral("%1 is not a list of records: %2")
            .arg(path, parseError.errorString());
    const QJsonArray list = document.array();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Each element goes back to JSON text because recordFromJson parses text; an element that
        // is not an object becomes an empty object through toObject.
        const ParsedRecord parsed = recordFromJson(QJsonDocument(list[i].toObject()).toJson());
        if (!parsed.record)
            return QStringLiteral("%1: record %2: %3").arg(path).arg(i + 1).arg(parsed.error);
        out.push_back(*parsed.record);
    }
    return {};
}

}  // namespace

UnsavedRecords::Loaded UnsavedRecords::load() const {
    Loaded loaded;
    // exists() follows links, so a dangling link is still passed to readList; it then fails there
    // and the link itself is renamed aside.
    if (!QFileInfo::exists(path_) && !QFileInfo(path_).isSymLink()) return loaded;
    loaded.error = readList(path_, loaded.records);
    if (loaded.error.isEmpty()) return loaded;
    // A file with one bad record yields no records at all, never just the ones that parsed.
    loaded.records.clear();
    // Kept aside, never written over: whatever it holds may still be wanted.
    const QString aside =
        path_ + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    // If the rename fails, the text gets no suffix and the file stays under its own name.
    if (QFile::rename(path_, aside))
        loaded.error += QStringLiteral("; the file was moved to %1").arg(aside);
    return loaded;
}

QString UnsavedRecords::store(const std::vector<CalibrationRecord>& records) const {
    if (records.empty()) {
        // A missing file counts as already removed and is not an error.
        if (QFile::exists(path_) && !QFile::remove(path_))
            return QStringLiteral("cannot remove %1").arg(path_);
        return {};
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return QStringLiteral("cannot create the folder %1").arg(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    // QSaveFile writes to a temporary file and replaces path_ only on commit, so a failed write
    // leaves the previous list in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson(records)) < 0 || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path_, file.errorString());
    return {};
}

QString defaultUnsavedRecordsFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("unsaved-records.json"));
}

}  // namespace vantor::records
