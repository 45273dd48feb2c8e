/*
 * Checks the records window across language switches. In English, the texts, rows and record
 * details must hold no Chinese, must fit both small screen sizes unclipped, and must come back
 * exactly to the Chinese they were. The fixture seeds two ASCII records into the bench's file and
 * starts the window; a test may seed more before opening one. Every switch goes through switchTo,
 * which waits for the re-read list, and TearDown puts Chinese back.
 */
#include <QCoreApplication>
#include <QTableWidget>

#include "i18n/language.h"
#include "records_bench.h"
#include "support/language_switch.h"
#include "support/shown_texts.h"

// The records window in English: every text it shows, whole, and back in Chinese as it was.
namespace vantor::testing {
namespace {

using records::testing::sampleRecord;

// The records of the bench's data in plain ASCII, so that any Chinese shown is the program's.
class RecordsInEnglish : public RecordsBench {
  protected:
    void SetUp() override {
        auto record = sampleRecord(QStringLiteral("B-100"), localNoon(2026, 11, 3));
        record.productType = QStringLiteral("PX pressure");
        auto failed = sampleRecord(QStringLiteral("B-200"), localNoon(2026, 11, 10), false);
        failed.productType = QStringLiteral("PX pressure");
        seed(fileLocation(), {record, failed});
        start(fileLocation());
    }
    // Ends every test in Chinese, which the Chinese expectations at the start of the other tests
    // assume.
    void TearDown() override { switchTo(i18n::Language::Chinese); }

    // As the language box does, and then the records window's list read again.
    void switchTo(i18n::Language language) {
        switchLanguage(language);
        // After the switch the window's list is read again; settle waits for that answer, and
        // processEvents lets the window show it.
        settle();
        QCoreApplication::processEvents();
    }
    void openWithRecord() {
        find<QPushButton>("Command_records")->click();
        settle();
        // Opens the record selected after listing; the tests rely on that being the newest.
        find<QPushButton>("Command_record_open")->click();
    }
};

TEST_F(RecordsInEnglish, ShowsEveryTextInEnglishAndWholeOnSmallScreens) {
    switchTo(i18n::Language::English);
    // Each size re-places the open window. Its frame must stay within the screen, and no control
    // may be clipped.
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(screen.width());
        window->resize(screen);
        openWithRecord();
        QCoreApplication::processEvents();
        // The window as placed fits the screen.
        EXPECT_LE(recordsWindow->frameGeometry().width(), screen.width());
        EXPECT_LE(recordsWindow->frameGeometry().height(), screen.height());
        EXPECT_EQ(recordsWindow->windowTitle(), QStringLiteral("Calibration records"));
        EXPECT_EQ(statusLine(), QStringLiteral("2 records."));
        EXPECT_TRUE(details().contains(QStringLiteral("Writes to the board (audit)")));
        for (const Shown& s : shownTexts(*recordsWindow))
            EXPECT_FALSE(hasChinese(s.text))
                << s.where.toStdString() << ": " << s.text.toStdString();
        for (const QString& control : clippedControls(*recordsWindow))
            ADD_FAILURE() << "clipped: " << control.toStdString();
    }
}

TEST_F(RecordsInEnglish, AnOpenWindowFollowsTheLanguageAndComesBackToTheSameChinese) {
    window->resize(1024, 768);
    openWithRecord();
    // Kept to compare against after switching to English and back again.
    const std::vector<Shown> chinese = shownTexts(*recordsWindow);
    ASSERT_EQ(recordsWindow->windowTitle(), QStringLiteral("校准记录"));
    ASSERT_EQ(statusLine(), QStringLiteral("共 2 条记录。"));

    switchTo(i18n::Language::English);
    const std::vector<Shown> english = shownTexts(*recordsWindow);
    // Same count and same places in the same order, so each English text stands where exactly one
    // Chinese one stood.
    ASSERT_EQ(english.size(), chinese.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(english[i].where, chinese[i].where);
        EXPECT_FALSE(hasChinese(english[i].text))
            << english[i].where.toStdString() << ": " << english[i].text.toStdString();
    }
    // B-200 (10 November) lists before B-100 (3 November). The time is read back from the table
    // itself, so only the board and the translated result are checked.
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "B-200 " + row(0)[0].toStdString() + " Fail",
                          "B-100 " + row(1)[0].toStdString() + " Pass",
                      }));

    switchTo(i18n::Language::Chinese);
    EXPECT_EQ(shownTexts(*recordsWindow), chinese);
}

// A point whose current never settled says so beside its fail, in either language.
TEST_F(RecordsInEnglish, APointThatNeverSettledShowsWhyBesideItsFail) {
    // Seeded after SetUp's two records and dated 20 November, this is the newest, so
    // openWithRecord opens it.
    auto unsettled = records::testing::withUnsettledPoint(
        sampleRecord(QStringLiteral("B-300"), localNoon(2026, 11, 20)));
    unsettled.productType = QStringLiteral("PX pressure");
    seed(fileLocation(), {unsettled});
    openWithRecord();  // the newest
    ASSERT_TRUE(details().contains(QStringLiteral("B-300")));
    // Exactly once, for the one point that never settled, shown in Chinese before any switch.
    EXPECT_EQ(details().count(QStringLiteral("不合格（未稳定）")), 1) << details().toStdString();

    switchTo(i18n::Language::English);
    EXPECT_EQ(details().count(QStringLiteral("Fail (not settled)")), 1) << details().toStdString();
    EXPECT_FALSE(hasChinese(details())) << details().toStdString();
}

// A run shows each point's U and decision, its rule, its ratio and the budgets; a run of a record
// made before uncertainty was kept says so; in either language.
TEST_F(RecordsInEnglish, RunsShowTheirUncertaintyOrThatNoneWasRecorded) {
    // Dated 20 December, this is the newest of the three records.
    auto kept = records::testing::withUncertainty(
        sampleRecord(QStringLiteral("B-600"), localNoon(2026, 12, 20)));
    kept.productType = QStringLiteral("PX pressure");
    seed(fileLocation(), {kept});
    openWithRecord();  // the newest
    ASSERT_TRUE(details().contains(QStringLiteral("B-600")));
    for (const char* expected :
         {"U mA (k=2)", "待定", "判定规则：保护带接受", "TUR 3.7:1（低于 4:1）",
          "判定规则：简单接受", "TUR —（参考源或电流表的不确定度未登记）", "未登记", "读数不足",
          "0.00400 (k=2)", "不合格（未稳定）"})
        EXPECT_TRUE(details().contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                     << details().toStdString();
    // This record kept its uncertainty, so no run says that none was recorded.
    EXPECT_FALSE(details().contains(QStringLiteral("未记录")));
    switchTo(i18n::Language::English);
    for (const char* expected : {"Conditional", "Decision rule: guarded acceptance",
                                 "TUR 3.7:1 (below 4:1)", "not registered", "too few readings"})
        EXPECT_TRUE(details().contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(hasChinese(details())) << details().toStdString();

    switchTo(i18n::Language::Chinese);
    auto* table = find<QTableWidget>("Table_records");
    // Rows run newest first: B-600, B-200, B-100. Row 1 is therefore a record made without
    // uncertainty.
    ASSERT_EQ(table->item(1, 1)->text(), QStringLiteral("B-200"));
    emit table->cellDoubleClicked(1, 0);
    EXPECT_EQ(details().count(QStringLiteral("未记录不确定度。")), 2);
    // Each of the two run sentences counted above contains the word itself, hence the 2. The 10
    // are the missing U of each point.
    EXPECT_EQ(details().count(QStringLiteral("未记录")), 2 + 10);  // the runs, each point's U
    switchTo(i18n::Language::English);
    EXPECT_EQ(details().count(QStringLiteral("no uncertainty recorded.")), 2);
    EXPECT_FALSE(hasChinese(details())) << details().toStdString();
}

}  // namespace
}  // namespace vantor::testing
