/*
 * Works out each board's next calibration due date from its record entries, and writes the
 * resulting list as CSV or JSON. dueBoards groups entries by board ID, keeping pointers to each
 * board's latest entry and latest passing entry. It then derives the due date and days left from
 * the passing one's local day plus its product's interval, keeps those inside the window, and
 * sorts them. The pointers refer into `entries`, which must stay unchanged during the call.
 */
#include "records/due_dates.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

#include "config/csv_cell.h"

namespace vantor::records {

namespace {

// The day of the record where it was made.
QDate stationDay(const CalibrationEntry& entry) {
    // A record's local day can differ from its UTC day: 23:30 UTC with an offset of 28800 seconds
    // is the next day at the station.
    return entry.recorded.toOffsetFromUtc(entry.utcOffsetSeconds).date();
}

// What counts of one board's records: its latest passing one and its latest of any result.
struct BoardRecords {
    const CalibrationEntry* lastPass = nullptr;
    const CalibrationEntry* last = nullptr;
};

bool later(const CalibrationEntry& a, const CalibrationEntry* b) {
    // Strictly later, so among entries with the same time the first one seen is kept.
    return b == nullptr || a.recorded > b->recorded;
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

}  // namespace

std::vector<DueBoard> dueBoards(const std::vector<CalibrationEntry>& entries,
                                const RecordSettings& settings, const QDate& today,
                                int withinDays) {
    QHash<QString, BoardRecords> boards;
    for (const CalibrationEntry& entry : entries) {
        // operator[] inserts an empty BoardRecords the first time a board ID is seen.
        BoardRecords& board = boards[entry.boardId];
        if (later(entry, board.last)) board.last = &entry;
        if (entry.result == Result::Pass && later(entry, board.lastPass)) board.lastPass = &entry;
    }
    std::vector<DueBoard> due;
    for (auto it = boards.cbegin(); it != boards.cend(); ++it) {
        // last is always set, because each board's first entry meets later(entry, nullptr), which
        // is true.
        const CalibrationEntry& from = it->lastPass ? *it->lastPass : *it->last;
        // A board that never passed keeps due = today, daysLeft 0 and no last calibration, so it
        // is listed for any window of zero days or more.
        DueBoard board{it.key(), from.productType, {}, today, 0, from.id};
        if (it->lastPass) {
            board.lastCalibration = stationDay(from);
            // addMonths clamps to the last day of a shorter month.
            board.due =
                board.lastCalibration.addMonths(intervalMonthsOf(settings, from.productType));
            board.daysLeft = static_cast<int>(today.daysTo(board.due));
        }
        // Overdue boards have negative daysLeft, so they are always kept.
        if (board.daysLeft <= withinDays) due.push_back(std::move(board));
    }
    std::sort(due.begin(), due.end(), [](const DueBoard& a, const DueBoard& b) {
        // Ties on the due date are broken by board ID, so the output order does not depend on
        // QHash iteration order.
        return a.due != b.due ? a.due < b.due : a.boardId < b.boardId;
    });
    return due;
}

QByteArray dueBoardsCsv(const std::vector<DueBoard>& boards) {
    QStringList lines{QStringLiteral("board_id,product_type,last_calibration,due_date,days_left")};
    for (const DueBoard& b : boards) {
        QStringList cells;
        for (const QString& cell : {b.boardId, b.productType, dateText(b.lastCalibration),
                                    dateText(b.due), QString::number(b.daysLeft)})
            cells << config::csvCell(cell);
        lines << cells.join(QLatin1Char(','));
    }
    // A byte order mark, then the CRLF-joined lines, with a CRLF after the last line too.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QByteArray dueBoardsJson(const std::vector<DueBoard>& boards) {
    QJsonArray array;
    for (const DueBoard& b : boards)
        array.append(QJsonObject{
            {"boardId", b.boardId},
            {"productType", b.productType},
            {"lastCalibration", b.lastCalibration.isValid()
                                    ? QJsonValue(dateText(b.lastCalibration))
                                    : QJsonValue(QJsonValue::Null)},
            {"dueDate", dateText(b.due)},
            {"daysLeft", b.daysLeft},
            {"recordId", b.recordId.toString(QUuid::WithoutBraces)},
        });
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

}  // namespace vantor::records
