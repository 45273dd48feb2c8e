#include "i18n/language.h"

#include <QCoreApplication>

#include "support/language_switch.h"
#include "support/shown_texts.h"
#include "verification_bench.h"

// The verification window in English, and back in Chinese as it was.
namespace vantor::testing {
namespace {

using verification::RunKind;

class VerificationInEnglish : public VerificationBench {
  protected:
    void TearDown() override { switchTo(i18n::Language::Chinese); }
    static void switchTo(i18n::Language language) { switchLanguage(language); }
};

TEST_F(VerificationInEnglish, AnOpenWindowWithItsRunsFollowsTheLanguageAndFitsSmallScreens) {
    calibrate();
    window->resize(1024, 768);
    verification->open();
    run(RunKind::AsFound);
    run(RunKind::AsLeft);
    const std::vector<Shown> chinese = shownTexts(*verification);
    ASSERT_EQ(verification->windowTitle(), QStringLiteral("校验"));

    switchTo(i18n::Language::English);
    const std::vector<Shown> english = shownTexts(*verification);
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
        QCoreApplication::processEvents();
        for (const QString& control : clippedControls(*verification))
            ADD_FAILURE() << "clipped: " << control.toStdString();
    }

    switchTo(i18n::Language::Chinese);
    EXPECT_EQ(shownTexts(*verification), chinese);
}

TEST_F(VerificationInEnglish, AnOutputRangeWithoutASpanIsRefusedNamingTheFieldsAsShown) {
    readAll();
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
