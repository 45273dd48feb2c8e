/*
 * Checks the code typed into the skin combo box that enables the two meter frames. With the
 * factory settings only the exact text TARVO unlocks them, and once unlocked they never lock
 * again. unlocked() reads both frames and fails the test if they differ, so every check also
 * proves they move together. Further tests read the settings file written when the check object is
 * deleted. useStoredForm swaps the check for one built on a separate ini file, so that other
 * stored forms, including malformed ones, can be tried without touching vantor.ini.
 */
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "service_bench.h"

namespace vantor::testing {
namespace {

class AccessCodeTest : public ServiceBench {
  protected:
    QComboBox* skinBox() const { return find<QComboBox>("ComboBox_pifu"); }
    // The EXPECT_EQ fails the running test whenever one frame is enabled without the other; the
    // returned value is the first frame's state.
    bool unlocked() const {
        const bool ammeter = find<QWidget>("Frame0(0)")->isEnabled();
        EXPECT_EQ(ammeter, find<QWidget>("Frame0(1)")->isEnabled());
        return ammeter;
    }
    QString settingsPath() const { return settingsDir.filePath(QStringLiteral("vantor.ini")); }
    // Replaces the window's check by one reading the given stored form.
    void useStoredForm(const QString& stored) {
        // The old check is deleted before the new one is built, so only one object reacts to the
        // combo box's text.
        delete accessCode;
        const QString path = settingsDir.filePath(QStringLiteral("other.ini"));
        {
            QSettings s(path, QSettings::IniFormat);
            s.setValue(ui::AccessCode::kAccessCodeKey, stored);
        }
        accessCode = new ui::AccessCode(
            *context, std::make_unique<QSettings>(path, QSettings::IniFormat), window.get());
    }
};

struct TextCase {
    const char* text;
    bool unlocks;
};
// gtest names each case by its quoted text, so cases that differ only by surrounding spaces can be
// told apart in failure output.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class AccessCodeTextTest : public AccessCodeTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(AccessCodeTextTest, OnlyTheExactCodeUnlocksBothMeterFrames) {
    // Each case starts locked, so a true result can only come from the text set below.
    ASSERT_FALSE(unlocked());
    skinBox()->setEditText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(unlocked(), GetParam().unlocks);
    // Neither a right nor a wrong code raises a prompt.
    EXPECT_TRUE(prompter.events().empty());
}

// Matching is exact: changed case, a leading or trailing space, a trailing newline, a missing or
// extra letter and empty text all fail.
INSTANTIATE_TEST_SUITE_P(Texts, AccessCodeTextTest,
                         ::testing::Values(TextCase{"TARVO", true}, TextCase{"tarvo", false},
                                           TextCase{"Tarvo", false}, TextCase{"TARVO ", false},
                                           TextCase{" TARVO", false}, TextCase{"TARV", false},
                                           TextCase{"TARVOO", false}, TextCase{"", false},
                                           TextCase{"TARVO\n", false}));

TEST_F(AccessCodeTest, TypingTheCodeLetterByLetterUnlocks) {
    // keyClicks types through the line edit, so the check must run on every edit and not only on
    // setEditText; after TARV the text is still one letter short.
    QTest::keyClicks(skinBox()->lineEdit(), QStringLiteral("TARV"));
    EXPECT_FALSE(unlocked());
    QTest::keyClicks(skinBox()->lineEdit(), QStringLiteral("O"));
    EXPECT_TRUE(unlocked());
}

TEST_F(AccessCodeTest, NothingLocksTheFramesAgain) {
    skinBox()->setEditText(QStringLiteral("TARVO"));
    // Clearing the text, picking entry 1 and typing a wrong word after the code leave the frames
    // enabled.
    skinBox()->setEditText(QString());
    EXPECT_TRUE(unlocked());
    skinBox()->setCurrentIndex(1);
    skinBox()->setEditText(QStringLiteral("wrong"));
    EXPECT_TRUE(unlocked());
}

TEST_F(AccessCodeTest, LockedFramesIgnoreTheirButtons) {
    // With a port attached, any command a button sent would appear in sent; the empty list shows
    // that the disabled frames swallow the clicks.
    attachSilent();
    for (const char* button :
         {"Command_A_READ", "Command_V_WRITE", "Command_CJ_A_ADL", "Command_WR_V_DSH"})
        click(button);
    EXPECT_TRUE(sent.empty());

    unlockMeters();
    click("Command_CJ_A_ADL");
    // Once unlocked, the ammeter capture button sends its single A_ADC read.
    EXPECT_EQ(commands(), std::vector<std::string>{"A_ADC"});
}

TEST_F(AccessCodeTest, SettingsHoldOnlyASaltedHash) {
    skinBox()->setEditText(QStringLiteral("TARVO"));
    // A wrong code after the right one checks that neither typed text reaches the file.
    skinBox()->setEditText(QStringLiteral("tarvo"));
    delete accessCode;  // writes the settings out
    accessCode = nullptr;

    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    // The raw file is searched in upper case, so the code is absent in any letter case.
    EXPECT_FALSE(contents.toUpper().contains("TARVO"));
    QSettings settings(settingsPath(), QSettings::IniFormat);
    const QString stored = settings.value(ui::AccessCode::kAccessCodeKey).toString();
    // Typing does not change the stored value: it still equals the default form.
    EXPECT_EQ(stored, ui::AccessCode::defaultStoredForm());
    EXPECT_FALSE(stored.toUpper().contains(QStringLiteral("TARVO")));
    // Salt and SHA-256, both as hexadecimal.
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Exactly one $ separates the two parts; 64 hex digits are 32 bytes, the SHA-256 length.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].size(), 64);
    EXPECT_FALSE(parts[0].isEmpty());
}

TEST_F(AccessCodeTest, AnotherStoredCodeReplacesTheFactoryCode) {
    // The form for ABCDE with salt 00112233 replaces the default, so TARVO no longer unlocks but
    // ABCDE does.
    useStoredForm(ui::AccessCode::storedForm(QByteArray::fromHex("00112233"), "ABCDE"));

    skinBox()->setEditText(QStringLiteral("TARVO"));
    EXPECT_FALSE(unlocked());
    skinBox()->setEditText(QStringLiteral("ABCDE"));
    EXPECT_TRUE(unlocked());
}

TEST_F(AccessCodeTest, TheSaltTakesPartInTheHash) {
    const QString a = ui::AccessCode::storedForm(QByteArray::fromHex("01"), "ABCDE");
    const QString b = ui::AccessCode::storedForm(QByteArray::fromHex("02"), "ABCDE");
    // The same code with salts 01 and 02 must give different hash parts.
    EXPECT_NE(a.section(QLatin1Char('$'), 1), b.section(QLatin1Char('$'), 1));
}

class DamagedSettingTest : public AccessCodeTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedSettingTest, UnlocksNothing) {
    // Each malformed stored form must keep the frames locked, both for the factory code and for
    // empty text.
    useStoredForm(QString::fromLatin1(GetParam()));
    skinBox()->setEditText(QStringLiteral("TARVO"));
    EXPECT_FALSE(unlocked());
    skinBox()->setEditText(QString());
    EXPECT_FALSE(unlocked());
}

// The values cover an empty setting, the plain code unhashed, text with no separator, a bare
// separator, non-hex parts, and a hash part of 32 digits instead of 64.
INSTANTIATE_TEST_SUITE_P(Values, DamagedSettingTest,
                         ::testing::Values("", "TARVO", "abcd", "$", "zz$zz",
                                           "4d4b$5bf8e942802c74be666637f0856039e5"));

}  // namespace
}  // namespace vantor::testing
