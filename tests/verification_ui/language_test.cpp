/*
 * Checks that the verification window switches language with real runs in it. The fixture goes
 * back to Chinese after every test. The first test snapshots every shown text in Chinese, switches
 * to English and checks that no Chinese remains and nothing is clipped at 1024×768 or 1366×768,
 * then compares the texts with the snapshot after switching back. The others check that pass and
 * fail words stand out and fit in both languages, and that a zero-span range is refused in
 * English.
 */
#include "i18n/language.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QStyle>

#include "support/language_switch.h"
#include "support/shown_texts.h"
#include "verification/ui/verification_table.h"
#include "verification_bench.h"

// The verification window in English, and back in Chinese as it was.
namespace vantor::testing {
namespace {

using verification::RunKind;

class VerificationInEnglish : public VerificationBench {
  protected:
    // Runs even when a test fails partway, so the next test starts in Chinese, which other tests
    // assert on.
    void TearDown() override { switchTo(i18n::Language::Chinese); }
    static void switchTo(i18n::Language language) { switchLanguage(language); }
};

TEST_F(VerificationInEnglish, AnOpenWindowWithItsRunsFollowsTheLanguageAndFitsSmallScreens) {
    calibrate();
    window->resize(1024, 768);
    verification->open();
    run(RunKind::AsFound);
    run(RunKind::AsLeft);
    // Taken after the two runs, so the result label and the runs list already hold text; it is
    // compared with the texts after switching back at the end.
    const std::vector<Shown> chinese = shownTexts(*verification);
    ASSERT_EQ(verification->windowTitle(), QStringLiteral("校验"));

    switchTo(i18n::Language::English);
    const std::vector<Shown> english = shownTexts(*verification);
    // Switching rewords the texts but must neither add nor drop any.
    ASSERT_EQ(english.size(), chinese.size());
    for (const Shown& s : english)
        EXPECT_FALSE(hasChinese(s.text)) << s.where.toStdString() << ": " << s.text.toStdString();
    EXPECT_EQ(verification->windowTitle(), QStringLiteral("Verification"));
    EXPECT_EQ(find<QLabel>("Label_verify_result")->text(), QStringLiteral("As left: Pass"));
    auto* runs = find<QListWidget>("List_verify_runs");
    ASSERT_EQ(runs->count(), 2);
    EXPECT_TRUE(runs->item(0)->text().startsWith(QStringLiteral("1. As found ")));
    EXPECT_TRUE(runs->item(1)->text().endsWith(QStringLiteral("Pass")));
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(screen.width());
        window->resize(screen);
        // Lets the layout follow the resize before the controls are measured for clipping.
        QCoreApplication::processEvents();
        for (const QString& control : clippedControls(*verification))
            ADD_FAILURE() << "clipped: " << control.toStdString();
    }

    switchTo(i18n::Language::Chinese);
    // Back in Chinese every text must match the snapshot exactly, with nothing lost or left in
    // English.
    EXPECT_EQ(shownTexts(*verification), chinese);
}

// Each text as the given language words it.
struct Words {
    // The words the table and runs list use for a pass, a fail and a point that never settled.
    QString pass, fail, notSettled;
};

// 合格 / 不合格 stand out in the table and the runs list: green or red with the word kept, in a
// bold font larger than the rest, and shown whole at the smallest screen in both languages.
TEST_F(VerificationInEnglish, ResultsStandOutInColourAndALargerBoldFontAndShowWhole) {
    calibrate();
    swingTheLoopBelowMidRange();  // that point never settles
    setText("Text_verify_points", QStringLiteral("25, 75"));
    run(RunKind::AsFound);
    replyOverride = nullptr;
    run(RunKind::AsLeft);
    window->resize(1024, 768);
    verification->open();
    QCoreApplication::processEvents();

    auto* table = find<QTableWidget>("Table_verify_points");
    auto* list = find<QListWidget>("List_verify_runs");
    const auto standsOut = [](const QFont& font, const QFont& rest, const QBrush& colour,
                              bool pass) {
        EXPECT_TRUE(font.bold());
        // At least 20 % larger: beside a 9 pt font the result needs 10.8 pt or more.
        EXPECT_GE(font.pointSizeF(), rest.pointSizeF() * 1.2);
        EXPECT_EQ(colour.color(), pass ? QColor(0, 128, 0) : QColor(192, 0, 0));
    };
    // The cell's text margins and the grid line.
    const int margins =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 1;
    // For each of the two runs, selecting it in the list fills the table with its points. Fit
    // counts twice the focus-frame margin plus one, plus one pixel of grid: a margin of 2 gives 7
    // pixels.
    const auto check = [&](const Words& words) {
        ASSERT_EQ(list->count(), 2);
        for (int r = 0; r < list->count(); ++r) {
            SCOPED_TRACE(r);
            const QListWidgetItem* item = list->item(r);
            const bool pass = verification->runs()[static_cast<std::size_t>(r)].pass();
            EXPECT_TRUE(item->text().endsWith(pass ? words.pass : words.fail));
            standsOut(item->font(), list->font(), item->foreground(), pass);
            EXPECT_LE(QFontMetrics(item->font()).horizontalAdvance(item->text()),
                      list->viewport()->width());

            list->setCurrentRow(r);
            const auto& points = verification->runs()[static_cast<std::size_t>(r)].points;
            ASSERT_EQ(table->rowCount(), 2);
            for (int row = 0; row < table->rowCount(); ++row) {
                SCOPED_TRACE(row);
                const auto& point = points[static_cast<std::size_t>(row)];
                const QTableWidgetItem* cell = table->item(row, ui::kResultColumn);
                EXPECT_EQ(cell->text(), point.pass ? words.pass : words.fail);
                // Only a point without a measured current shows the not-settled word, and it does
                // so in column 3.
                if (!point.measuredMa) {
                    EXPECT_EQ(table->item(row, 3)->text(), words.notSettled);
                }
                standsOut(cell->font(), table->font(), cell->foreground(), point.pass);
                // Every cell shows whole, the results' larger words beside the numbers.
                for (int c = 0; c < table->columnCount(); ++c) {
                    const QTableWidgetItem* any = table->item(row, c);
                    // A 40-pixel text with 7 pixels of margins needs a column at least 47 pixels
                    // wide.
                    EXPECT_LE(QFontMetrics(any->font()).horizontalAdvance(any->text()) + margins,
                              table->columnWidth(c))
                        << any->text().toStdString();
                }
            }
        }
    };
    // Without an unsettled first point the not-settled check above would never be exercised.
    ASSERT_FALSE(verification->runs()[0].points[0].measuredMa) << "the first point settled";
    check({QStringLiteral("合格"), QStringLiteral("不合格"), QStringLiteral("未稳定")});
    switchTo(i18n::Language::English);
    // Checked again without reopening the window, so the items already shown must be reworded in
    // place.
    check({QStringLiteral("Pass"), QStringLiteral("Fail"), QStringLiteral("not settled")});
}

TEST_F(VerificationInEnglish, AnOutputRangeWithoutASpanIsRefusedNamingTheFieldsAsShown) {
    readAll();
    // Out full takes Out zero's text, so the range has no span.
    setText("Text_iuh", text("Text_iul"));
    switchTo(i18n::Language::English);
    forget();
    verification->start(RunKind::AsFound);
    idle();
    EXPECT_EQ(prompter.messages(),
              std::vector<std::string>{
                  "“Out zero” and “Out full” are both 0: the range has no span, so no current can "
                  "be expected. Make them two different values; the run did not start."});
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace vantor::testing
