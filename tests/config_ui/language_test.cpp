/*
 * Switches the open configuration window to English and back, checking that its shown words
 * change, fit the screen and come back exactly, while the CSV and JSON it writes stay identical.
 * The fixture reuses the bench's window and board, and its TearDown returns to Chinese so that
 * every test after this one starts in Chinese.
 */
#include "i18n/language.h"

#include <QCoreApplication>

#include "config_bench.h"
#include "support/language_switch.h"
#include "support/shown_texts.h"

// The configuration file window in English: its own words translated, the files it writes the
// same in both languages, and back in Chinese as it was.
namespace vantor::testing {
namespace {

class ConfigInEnglish : public ConfigBench {
  protected:
    void TearDown() override { switchTo(i18n::Language::Chinese); }
    static void switchTo(i18n::Language language) { switchLanguage(language); }
    // Sets the CSV path, exports the current differences, and returns the file's bytes for
    // comparison across languages.
    QByteArray exported(const char* name) {
        const QString csv = path(name);
        find<QLineEdit>("Text_config_csv")->setText(csv);
        click("Command_config_export");
        QFile file(csv);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }
};

TEST_F(ConfigInEnglish, AnOpenWindowFollowsTheLanguageAndItsFilesDoNot) {
    window->resize(1024, 768);
    readAll();
    const QString file = path("board.json");
    saveTo(file);
    useFile(file);
    // The typed value always differs from the file's, so the comparison shows exactly one row.
    type("Text_lvbo", fileValue(file, "filter_coefficient") == 9 ? "8" : "9");
    click("Command_config_compare_fields");
    configWindow->open();
    const QByteArray chineseCsv = exported("chinese.csv");
    // The Chinese texts, kept to check that switching back restores every one of them.
    const std::vector<Shown> chinese = shownTexts(*configWindow);

    switchTo(i18n::Language::English);
    auto* table = find<QTableWidget>("Table_config_diff");
    EXPECT_EQ(configWindow->windowTitle(), QStringLiteral("Configuration file"));
    EXPECT_EQ(find<QLabel>("Label_config_result")->text(), QStringLiteral("Differences: 1"));
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Fields"));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Configuration"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Filter"));
    // Every word, the parameters' names in the table included.
    for (const Shown& s : shownTexts(*configWindow))
        EXPECT_FALSE(hasChinese(s.text)) << s.where.toStdString() << ": " << s.text.toStdString();
    // At both screen sizes no control may clip its English text.
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(screen.width());
        window->resize(screen);
        QCoreApplication::processEvents();
        for (const QString& control : clippedControls(*configWindow))
            ADD_FAILURE() << "clipped: " << control.toStdString();
    }
    // Files keep their keys and titles whatever the language.
    EXPECT_EQ(exported("english.csv"), chineseCsv);
    saveTo(path("english.json"));
    EXPECT_EQ(readJson(path("english.json")).keys(), readJson(file).keys());

    switchTo(i18n::Language::Chinese);
    EXPECT_EQ(shownTexts(*configWindow), chinese);
}

}  // namespace
}  // namespace vantor::testing
