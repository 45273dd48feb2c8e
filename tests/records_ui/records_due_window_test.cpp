/*
 * Seeds six records dated as offsets from today and sets a three-month interval for the
 * temperature type in the bench's settings. It then ticks the due box and checks which boards the
 * window lists, in what order, and with which due texts. It also checks how the days box and the
 * board box narrow that list. Pressure boards carry no setting, and their expected due dates use
 * twelve months. Unticking brings back the plain list of all six records with its own headers.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "records_bench.h"

// The records window's list of the boards due for calibration: ticked, it lists them by due date
// with the record each due date comes from; the days box and the board box narrow it.
namespace vantor::testing {
namespace {

using records::testing::sampleRecord;

class RecordsDueWindow : public RecordsBench {
  protected:
    void SetUp() override {
        const QString pressure = QStringLiteral("压力类型");
        const QString temperature = QStringLiteral("温度类型");
        const auto at = [&](const char* board, const QString& productType, const QDate& day,
                            bool passes) {
            // Noon of the local day, as in localNoon, so a record's day does not shift with the
            // time zone. The offset stored below is that of the same local noon.
            auto r = sampleRecord(QString::fromLatin1(board), QDateTime(day, QTime(12, 0)).toUTC(),
                                  passes);
            r.productType = productType;
            r.utcOffsetSeconds = QDateTime(day, QTime(12, 0)).offsetFromUtc();
            return r;
        };
        // With twelve months, SOON falls due in 5 days and OVERDUE was due 2 days ago. FAR falls
        // due in about eleven months. SHORT, on three months, falls due in about 20 days. NEVER
        // has no passing record at all.
        passedSoon = today.addMonths(-12).addDays(5);
        passedOverdue = today.addMonths(-12).addDays(-2);
        passedShort = today.addMonths(-3).addDays(20);
        seed(fileLocation(),
             {
                 at("SOON", pressure, passedSoon, true),
                 at("SOON", pressure, today.addDays(-3), false),  // failed since: changes nothing
                 at("OVERDUE", pressure, passedOverdue, true),
                 at("FAR", pressure, today.addMonths(-1), true),
                 at("SHORT", temperature, passedShort, true),  // 3 months: due in ~20 days
                 at("NEVER", temperature, today.addDays(-1), false),
             });
        // Written and synced before start(), so the window installed on these settings finds the
        // three-month interval for the temperature type.
        settings->setValue(QStringLiteral("records/calibrationIntervalMonths/") + temperature, 3);
        settings->sync();
        start(fileLocation());
        find<QPushButton>("Command_records")->click();
        settle();
    }

    void tickDue(bool on) {
        find<QCheckBox>("Check_records_due")->setChecked(on);
        settle();
    }
    std::vector<QString> boards() const {
        std::vector<QString> out;
        for (const auto& r : recordsWindow->records()) out.push_back(r.boardId);
        return out;
    }
    static QString date(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

    // Every seeded date and every expected day count is an offset from this one reading of the
    // date.
    const QDate today = QDate::currentDate();
    QDate passedSoon, passedOverdue, passedShort;
};

TEST_F(RecordsDueWindow, ListsTheBoardsDueByDueDateAndBackToTheRecords) {
    ASSERT_EQ(recordsWindow->records().size(), 6u);
    tickDue(true);
    EXPECT_TRUE(recordsWindow->listsDue());
    EXPECT_FALSE(find<QComboBox>("ComboBox_records_result")->isEnabled());
    // Within the default 30 days, OVERDUE (2 days ago) and NEVER, due now, come first, then SOON
    // (+5) and SHORT (+20). FAR, about eleven months out, is left out.
    EXPECT_EQ(boards(), (std::vector<QString>{"OVERDUE", "NEVER", "SOON", "SHORT"}));
    EXPECT_EQ(statusLine(), QStringLiteral("4 块板卡到期或已逾期（30 天内）。"));
    const QDate overdueDue = passedOverdue.addMonths(12);
    const QDate soonDue = passedSoon.addMonths(12);
    EXPECT_EQ(
        row(0)[3],
        QStringLiteral("%1（已逾期 %2 天）").arg(date(overdueDue)).arg(-today.daysTo(overdueDue)));
    EXPECT_EQ(row(1)[0], QStringLiteral("—"));
    EXPECT_EQ(row(1)[3], QStringLiteral("从未合格，现在到期"));
    // The passing record the due date comes from, not the failed one after it.
    EXPECT_EQ(recordsWindow->records()[2].recorded.toLocalTime().date(), passedSoon);
    EXPECT_EQ(row(2)[3],
              QStringLiteral("%1（还有 %2 天）").arg(date(soonDue)).arg(today.daysTo(soonDue)));
    // Only the date part is compared; the day count after it is left unchecked.
    EXPECT_EQ(row(3)[3].left(10), date(passedShort.addMonths(3)));
    auto* table = find<QTableWidget>("Table_records");
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("上次合格"));
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QStringLiteral("到期"));

    struct Case {
        const char* days;
        const char* board;
        std::vector<QString> boards;
        QString status;
    };
    for (const Case& c : std::vector<Case>{
             {"0", "", {"OVERDUE", "NEVER"}, QStringLiteral("2 块板卡到期或已逾期（0 天内）。")},
             {"400", "FAR", {"FAR"}, QStringLiteral("1 块板卡到期或已逾期（400 天内）。")},
             {"10", "FAR", {}, QStringLiteral("没有 10 天内到期或已逾期的板卡。")},
             {"", "", {}, QStringLiteral("请在“到期板卡”框中填写天数（0 至 3650）。")},
         }) {
        SCOPED_TRACE(c.days);
        find<QLineEdit>("Text_records_due_days")->setText(QString::fromLatin1(c.days));
        find<QLineEdit>("Text_records_board")->setText(QString::fromLatin1(c.board));
        search();
        // An empty days box is refused with a message, so only the status line is checked for that
        // case and the list is not read.
        if (c.boards.empty() && QString::fromLatin1(c.days).isEmpty()) {
            EXPECT_EQ(statusLine(), c.status);
            continue;
        }
        EXPECT_EQ(boards(), c.boards);
        EXPECT_EQ(statusLine(), c.status);
    }

    find<QLineEdit>("Text_records_board")->clear();
    // Unticking restores the plain list. The result filter is enabled again, the first column is
    // the time, and all six records show, the failed ones included.
    tickDue(false);
    EXPECT_FALSE(recordsWindow->listsDue());
    EXPECT_TRUE(find<QComboBox>("ComboBox_records_result")->isEnabled());
    EXPECT_EQ(recordsWindow->records().size(), 6u);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("时间"));
    EXPECT_EQ(statusLine(), QStringLiteral("共 6 条记录。"));
}

}  // namespace
}  // namespace vantor::testing
