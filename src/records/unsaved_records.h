#pragma once
#include <QString>
#include <vector>

#include "records/record.h"

// Records made but not yet in the store (it refused them, or its answer has not come), kept in
// one JSON file until the store holds them, so that a refused record outlives the program. The
// file is written whole: a new file renamed over the old one; an empty list removes it.
namespace vantor::records {

class UnsavedRecords {
  public:
    explicit UnsavedRecords(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    struct Loaded {
        std::vector<CalibrationRecord> records;
        // Why the file could not be read; it is then moved aside (its new name in the text) so
        // that the next write does not replace what it holds.
        QString error;
    };
    // No file: no records.
    Loaded load() const;
    // Returns an error text, empty on success.
    QString store(const std::vector<CalibrationRecord>& records) const;

    // Larger files are not read: no program of ours writes one.
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

  private:
    QString path_;
};

// unsaved-records.json in the program's data folder (QStandardPaths::AppDataLocation).
QString defaultUnsavedRecordsFile();

}  // namespace vantor::records
