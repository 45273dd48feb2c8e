#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

#include "records/record.h"
#include "records/row_inserter.h"

// The rows of records in the tables of schema.h: writing one record with its runs, points and
// audit entries, and reading lists back. Values always go in as bound parameters.
namespace vantor::records {

struct RecordFilter {
    QString boardId;                 // empty: every board
    std::optional<QDateTime> since;  // recorded at or after
    std::optional<QDateTime> until;  // recorded before
    std::optional<Result> result;    // the record's result
    std::optional<QUuid> id;         // only this record
};

// Inserts records on one connection with statements prepared once; a record's runs, points
// and audit entries go in a few rows a statement. The caller holds the transaction; a record
// whose id the table already has is left as it is. A record that carries a certificate prefix
// gets its number here (certificate_numbers.h).
class RecordWriter {
  public:
    explicit RecordWriter(QSqlDatabase db);

    enum class Outcome { Inserted, AlreadyStored, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error;
    };
    Result insert(const CalibrationRecord& record);

  private:
    bool uncertainty_ = false;  // the tables have the uncertainty columns (schema 6 on)
    bool prepared_ = false;
    QString prepareError_;
    QSqlDatabase db_;
    QSqlQuery record_;
    RowInserter runs_, points_, audit_;
    RowInserter references_;           // the record's copies of its references
    QSqlQuery certificate_;            // the conditions and the method
    bool certificateColumns_ = false;  // the schema has them
};

struct RecordList {
    std::vector<CalibrationRecord> records;  // newest first
    QString error;
    int waiting = 0;  // records in the local outbox, not on the server yet
};
RecordList selectRecords(QSqlDatabase db, const RecordFilter& filter);

// The records whose place in the store's chain (see record_chain.h) is first..last, whole, in
// the chain's order.
RecordList selectChainRange(QSqlDatabase db, qint64 first, qint64 last);

// One record as the due dates see it: whose, what and when, and its result.
struct CalibrationEntry {
    QUuid id;
    QString boardId;
    QString productType;
    QDateTime recorded;        // UTC
    int utcOffsetSeconds = 0;  // the station's
    Result result = Result::Fail;
};
struct CalibrationEntries {
    std::vector<CalibrationEntry> entries;  // by board, oldest first
    QString error;
};
// Every record of the store, without its runs, points and audit trail.
CalibrationEntries selectCalibrationEntries(QSqlDatabase db);

}  // namespace vantor::records
