#include <QCoreApplication>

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
    void TearDown() override { switchTo(i18n::Language::Chinese); }

    // As the language box does, and then the records window's list read again.
    void switchTo(i18n::Language language) {
        switchLanguage(language);
        settle();
        QCoreApplication::processEvents();
    }
    void openWithRecord() {
        find<QPushButton>("Command_records")->click();
        settle();
        find<QPushButton>("Command_record_open")->click();
    }
};

TEST_F(RecordsInEnglish, ShowsEveryTextInEnglishAndWholeOnSmallScreens) {
    switchTo(i18n::Language::English);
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
    const std::vector<Shown> chinese = shownTexts(*recordsWindow);
    ASSERT_EQ(recordsWindow->windowTitle(), QStringLiteral("校准记录"));
    ASSERT_EQ(statusLine(), QStringLiteral("共 2 条记录。"));

    switchTo(i18n::Language::English);
    const std::vector<Shown> english = shownTexts(*recordsWindow);
    ASSERT_EQ(english.size(), chinese.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(english[i].where, chinese[i].where);
        EXPECT_FALSE(hasChinese(english[i].text))
            << english[i].where.toStdString() << ": " << english[i].text.toStdString();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "B-200 " + row(0)[0].toStdString() + " Fail",
                          "B-100 " + row(1)[0].toStdString() + " Pass",
                      }));

    switchTo(i18n::Language::Chinese);
    EXPECT_EQ(shownTexts(*recordsWindow), chinese);
}

// A point whose current never settled says so beside its fail, in either language.
TEST_F(RecordsInEnglish, APointThatNeverSettledShowsWhyBesideItsFail) {
    auto unsettled = records::testing::withUnsettledPoint(
        sampleRecord(QStringLiteral("B-300"), localNoon(2026, 11, 20)));
    unsettled.productType = QStringLiteral("PX pressure");
    seed(fileLocation(), {unsettled});
    openWithRecord();  // the newest
    ASSERT_TRUE(details().contains(QStringLiteral("B-300")));
    EXPECT_EQ(details().count(QStringLiteral("不合格（未稳定）")), 1) << details().toStdString();

    switchTo(i18n::Language::English);
    EXPECT_EQ(details().count(QStringLiteral("Fail (not settled)")), 1) << details().toStdString();
    EXPECT_FALSE(hasChinese(details())) << details().toStdString();
}

}  // namespace
}  // namespace vantor::testing
