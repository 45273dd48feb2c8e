/*
 * Checks the due-date calculation on a list of calibration entries with a fixed today, the CSV and
 * JSON exports of its result, and reading per-product-type intervals from an INI settings file.
 * dueBoards takes the entries, a RecordSettings with intervals by product type, today and a window
 * in days, and returns the boards due within the window or already overdue. The two export
 * functions take that list. loadRecordSettings together with intervalMonthsOf supplies the months
 * each product type uses.
 */
#include "records/due_dates.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include "records/record_settings.h"
#include "records_fixture.h"

// The due dates of boards from their records, with today given.
namespace vantor::records {
namespace {

using testing::utcAt;

// Product types kept in Chinese, as the settings file holds them; only kTemperature gets its own
// interval below.
const QString kPressure = QStringLiteral("压力类型");
const QString kTemperature = QStringLiteral("温度类型");

CalibrationEntry entry(const char* board, const QString& productType, const char* recorded,
                       Result result, int utcOffsetSeconds = 0) {
    // A fresh random id per entry; expectations take the ids back from the entries list.
    return {QUuid::createUuid(), QString::fromLatin1(board), productType,
            utcAt(recorded),     utcOffsetSeconds,           result};
}

TEST(DueDates, ListsTheBoardsDueWithinTheDaysOrOverdueByDueDate) {
    const QDate today(2026, 6, 15);
    RecordSettings settings;
    settings.intervalMonths[kTemperature] = 6;  // pressure boards keep the default, 12 months
    // Entries are in no particular order; FAILED-LAST's three records are out of date order on
    // purpose.
    const std::vector<CalibrationEntry> entries = {
        entry("OVERDUE", kPressure, "2025-06-10T08:00:00.000Z", Result::Pass),
        // Recorded on 1 July at the station (UTC+8), 30 June in UTC.
        entry("SOON", kPressure, "2025-06-30T20:00:00.000Z", Result::Pass, 8 * 3600),
        entry("LATER", kPressure, "2025-08-01T08:00:00.000Z", Result::Pass),
        entry("SHORT", kTemperature, "2026-01-10T08:00:00.000Z", Result::Pass),
        entry("EDGE", kPressure, "2025-07-15T08:00:00.000Z", Result::Pass),
        entry("EDGE+1", kPressure, "2025-07-16T08:00:00.000Z", Result::Pass),
        // Its latest record failed: the due date stays from the last passing one.
        entry("FAILED-LAST", kPressure, "2025-06-20T08:00:00.000Z", Result::Pass),
        entry("FAILED-LAST", kPressure, "2026-06-01T08:00:00.000Z", Result::Fail),
        entry("FAILED-LAST", kPressure, "2025-05-20T08:00:00.000Z", Result::Pass),
        // Never passed: due today.
        entry("NEVER", kTemperature, "2026-06-01T08:00:00.000Z", Result::Fail),
        entry("NEVER", kTemperature, "2026-06-02T08:00:00.000Z", Result::NotVerified),
    };
    const auto idOf = [&](std::size_t i) { return entries[i].id; };
    // Sorted by due date. OVERDUE: 10 June 2025 plus 12 months is 10 June 2026, 5 days before
    // today. SOON: 20:00 UTC plus 8 hours is 1 July locally, so due 1 July 2026, 16 days on.
    // SHORT: 6 months from 10 January is 10 July, 25 days. EDGE at exactly 30 days is inside the
    // window; EDGE+1 at 31 and LATER at 47 fall outside.
    const std::vector<DueBoard> expected = {
        {"OVERDUE", kPressure, QDate(2025, 6, 10), QDate(2026, 6, 10), -5, idOf(0)},
        {"NEVER", kTemperature, {}, today, 0, idOf(10)},
        {"FAILED-LAST", kPressure, QDate(2025, 6, 20), QDate(2026, 6, 20), 5, idOf(6)},
        {"SOON", kPressure, QDate(2025, 7, 1), QDate(2026, 7, 1), 16, idOf(1)},
        {"SHORT", kTemperature, QDate(2026, 1, 10), QDate(2026, 7, 10), 25, idOf(3)},
        {"EDGE", kPressure, QDate(2025, 7, 15), QDate(2026, 7, 15), 30, idOf(4)},
    };
    EXPECT_EQ(dueBoards(entries, settings, today, 30), expected);

    struct Case {
        int within;
        std::vector<QString> boards;
    };
    // within=0 keeps only boards due today or earlier; 31 adds EDGE+1, due 16 July; 47 reaches
    // LATER, due 1 August 2026, 47 days after 15 June.
    for (const Case& c : std::vector<Case>{
             {0, {"OVERDUE", "NEVER"}},
             {31, {"OVERDUE", "NEVER", "FAILED-LAST", "SOON", "SHORT", "EDGE", "EDGE+1"}},
             {47, {"OVERDUE", "NEVER", "FAILED-LAST", "SOON", "SHORT", "EDGE", "EDGE+1", "LATER"}},
         }) {
        std::vector<QString> boards;
        for (const auto& b : dueBoards(entries, settings, today, c.within))
            boards.push_back(b.boardId);
        EXPECT_EQ(boards, c.boards) << c.within;
    }
    // An empty entry list gives an empty result.
    EXPECT_TRUE(dueBoards({}, settings, today, 30).empty());
}

TEST(DueDates, WritesCsvWithSafeCellsAndJson) {
    // A fixed id so the JSON's recordId text can be compared.
    const QUuid id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    const std::vector<DueBoard> due = {
        {"=HYPERLINK(\"x\")", QStringLiteral("压力类型"), QDate(2025, 6, 10), QDate(2026, 6, 10),
         -5, id},
        {"B, 2", QStringLiteral("temp"), {}, QDate(2026, 6, 15), 0, id},
    };
    // Rows end with CRLF after a leading UTF-8 byte order mark. A cell starting with = gets an
    // apostrophe and, holding quotes, is wrapped in quotes with each inner quote doubled; B, 2 is
    // quoted for its comma; a missing last calibration leaves an empty cell.
    EXPECT_EQ(dueBoardsCsv(due),
              "\xEF\xBB\xBF" +
                  QStringLiteral("board_id,product_type,last_calibration,due_date,days_left\r\n"
                                 "\"'=HYPERLINK(\"\"x\"\")\",压力类型,2025-06-10,2026-06-10,-5\r\n"
                                 "\"B, 2\",temp,,2026-06-15,0\r\n")
                      .toUtf8());
    // JSON keeps the board id as given, without the apostrophe the CSV adds.
    const QJsonArray json = QJsonDocument::fromJson(dueBoardsJson(due)).array();
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(json[0].toObject(),
              (QJsonObject{{"boardId", "=HYPERLINK(\"x\")"},
                           {"productType", QStringLiteral("压力类型")},
                           {"lastCalibration", "2025-06-10"},
                           {"dueDate", "2026-06-10"},
                           {"daysLeft", -5},
                           {"recordId", "0f8fad5b-d9cb-469f-a165-70867728950e"}}));
    // A missing last calibration is a JSON null, not an empty string.
    EXPECT_TRUE(json[1].toObject().value("lastCalibration").isNull());
    // toInt(-1) gives -1 unless daysLeft is a number, so this checks that a real 0 is written.
    EXPECT_EQ(json[1].toObject().value("daysLeft").toInt(-1), 0);
}

// The intervals as a laboratory writes them into the settings file by hand, product types in
// Chinese as they are; what is not a number of months from 1 to 120 leaves the default.
TEST(DueDates, ReadsTheIntervalOfEachProductTypeFromTheSettingsFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("vantor.conf");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // In the C++ literal `\\` is one backslash, which QSettings' INI format reads as a key
        // separator, placing each product type under calibrationIntervalMonths.
        file.write(
            "[records]\n"
            "station=bench-3\n"
            "calibrationIntervalMonths\\压力类型=6\n"
            "calibrationIntervalMonths\\PX-T=24\n"
            "calibrationIntervalMonths\\zero=0\n"
            "calibrationIntervalMonths\\words=twelve\n"
            "calibrationIntervalMonths\\ages=121\n");
    }
    QSettings settings(path, QSettings::IniFormat);
    const RecordSettings read = loadRecordSettings(&settings);
    EXPECT_EQ(read.station, "bench-3");
    // 0, 121 and the non-number fall back to 12, as does a product type with no line at all; 6 and
    // 24 are kept.
    for (const auto& [productType, months] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("压力类型"), 6},
             {"PX-T", 24},
             {"zero", 12},
             {"words", 12},
             {"ages", 12},
             {QStringLiteral("温度类型"), 12},
         })
        EXPECT_EQ(intervalMonthsOf(read, productType), months) << productType.toStdString();
    // With no settings object the default interval is used.
    EXPECT_EQ(intervalMonthsOf(loadRecordSettings(nullptr), "PX-T"), kDefaultIntervalMonths);
}

}  // namespace
}  // namespace vantor::records
