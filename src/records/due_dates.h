#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUuid>
#include <vector>

#include "records/record_settings.h"
#include "records/record_tables.h"

// When each board is due for its next calibration: its latest passing record's day (the
// station's local day) plus the calibration interval of its product type. A failed or
// unverified record after it changes nothing; a board that never passed is due now (its due
// date is today, and it has no last calibration).
namespace vantor::records {

struct DueBoard {
    QString boardId;
    QString productType;    // of the record the due date comes from
    QDate lastCalibration;  // invalid: the board never passed
    QDate due;
    int daysLeft = 0;  // from today to the due date; negative when overdue
    QUuid recordId;    // the latest passing record; the board's latest when none passed
    bool operator==(const DueBoard&) const = default;
};

// The boards due within `withinDays` days of `today`, or overdue, by due date (then board ID).
std::vector<DueBoard> dueBoards(const std::vector<CalibrationEntry>& entries,
                                const RecordSettings& settings, const QDate& today, int withinDays);

// The due boards with the record each one's due date comes from, for a window to show.
struct DueList {
    std::vector<DueBoard> boards;
    std::vector<CalibrationRecord> records;  // one a board, in the same order
    QString error;
    int waiting = 0;  // records in the local outbox, not on the server yet
};

// As CSV (UTF-8 with a byte order mark, CRLF lines, the cells formula-safe):
// board_id,product_type,last_calibration,due_date,days_left.
QByteArray dueBoardsCsv(const std::vector<DueBoard>& boards);
// As a JSON array: boardId, productType, lastCalibration (null when never passed), dueDate,
// daysLeft, recordId.
QByteArray dueBoardsJson(const std::vector<DueBoard>& boards);

}  // namespace vantor::records
