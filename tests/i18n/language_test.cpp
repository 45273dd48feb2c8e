/*
 * Checks the language choice: parsing accepts only "zh" and "en", ignoring case and surrounding
 * spaces; a stored choice that is missing or unknown, or a null settings pointer, gives Chinese.
 * Installing a language changes what QCoreApplication::translate and records::productTypeText
 * return. The installed language belongs to the whole process, so every test that switches to
 * English switches back to Chinese before it ends, and later tests assert Chinese at their start.
 */
#include "i18n/language.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

#include "records/record.h"

namespace vantor::i18n {
namespace {

// Region forms like "zh_CN" and full names like "english" are refused, as is the empty text.
TEST(LanguageTest, ParsesTheTwoCodesOnly) {
    const struct {
        const char* code;
        std::optional<Language> language;
    } cases[] = {
        {"zh", Language::Chinese}, {"en", Language::English}, {" EN ", Language::English},
        {"Zh", Language::Chinese}, {"", std::nullopt},        {"fr", std::nullopt},
        {"zh_CN", std::nullopt},   {"english", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseLanguage(QString::fromUtf8(c.code)), c.language) << c.code;
}

TEST(LanguageTest, SavedChoiceComesBackAndAnythingElseIsChinese) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("vantor.ini")), QSettings::IniFormat);
    EXPECT_EQ(savedLanguage(&settings), Language::Chinese);  // nothing kept yet
    EXPECT_EQ(savedLanguage(nullptr), Language::Chinese);
    saveLanguage(&settings, Language::English);
    EXPECT_EQ(savedLanguage(&settings), Language::English);
    // Any stored code the parser refuses falls back to Chinese.
    settings.setValue(QStringLiteral("ui/language"), QStringLiteral("de"));
    EXPECT_EQ(savedLanguage(&settings), Language::Chinese);
    saveLanguage(&settings, Language::Chinese);
    // The choice is stored as the lower-case code under ui/language.
    EXPECT_EQ(settings.value(QStringLiteral("ui/language")).toString(), QStringLiteral("zh"));
}

TEST(LanguageTest, EnglishCataloguesTranslateAndChineseRestoresTheSourceTexts) {
    // A text of the main window's status bar, translated by the built-in catalogues.
    const auto shown = [] { return QCoreApplication::translate("Messages", "通信超时！"); };
    // Holds only if no earlier test left English installed.
    ASSERT_EQ(currentLanguage(), Language::Chinese);
    EXPECT_EQ(shown(), QStringLiteral("通信超时！"));
    installLanguage(Language::English);
    EXPECT_EQ(currentLanguage(), Language::English);
    // English must give some text other than the source, and not an empty one.
    EXPECT_NE(shown(), QStringLiteral("通信超时！"));
    EXPECT_FALSE(shown().isEmpty());
    installLanguage(Language::Chinese);
    EXPECT_EQ(shown(), QStringLiteral("通信超时！"));
}

// Records keep the window's Chinese list word for the product type and show it in the reader's
// language; a type written some other way is data and shows as it is.
TEST(LanguageTest, RecordedProductTypesAreShownInTheChosenLanguage) {
    const QString pressure = QStringLiteral("压力类型");
    const QString other = QStringLiteral("压力变送器");
    EXPECT_EQ(records::productTypeText(pressure), pressure);
    installLanguage(Language::English);
    EXPECT_EQ(records::productTypeText(pressure), QStringLiteral("Pressure"));
    EXPECT_EQ(records::productTypeText(QStringLiteral("温度类型")), QStringLiteral("Temperature"));
    // A type that is not one of the list words comes back unchanged, even in English.
    EXPECT_EQ(records::productTypeText(other), other);
    installLanguage(Language::Chinese);
    EXPECT_EQ(records::productTypeText(pressure), pressure);
}

}  // namespace
}  // namespace vantor::i18n

// One application object is made before the tests and lasts for the whole run, so each test's
// language switches act on the same application.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
