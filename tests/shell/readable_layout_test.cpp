/*
 * Checks that the scaled window shows every text whole and, in English, shows no Chinese.
 * ReadableLayout starts the window, shows it and fills its boxes with the widest values they hold
 * before each test, then clears the application style sheet after it. ReadableInEachLanguage adds
 * a language case: the language is installed either before the window starts, or after it runs
 * with its LanguageBox attached. The main test walks no skin and every skin, each screen size and
 * both tabs, and asks clippedOnPage and chineseOnPage for offenders. The other tests check the
 * smallest size, the cursor of value boxes, the calibration boxes against converter texts, and
 * green buttons keeping their scaled font.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include "i18n/language.h"
#include "shell/language_box.h"
#include "shell/layout_scaling.h"
#include "shell/skins.h"
#include "shell/text_fit.h"
#include "support/chinese_text.h"
#include "uikit/window_context.h"
#include "window_fixture.h"

namespace vantor::shell::testing {
namespace {

// The widest values the boxes hold in use: a board's serial number, currents in mA, DAC codes,
// singles as the fields show them, thousandths, the meters' counts and readings.
const struct {
    // fill looks each name up as a line edit first, and as a label otherwise.
    const char* box;
    const char* value;
} kWidestValues[] = {
    {"Text_id", "22092401"},          {"Text_dbsl", "4.000"},
    {"Text_dbsh", "20.000"},          {"Text_ADACL", "65535"},
    {"Text_ADACH", "65535"},          {"Text_iul", "-12345.68"},
    {"Text_iuh", "-12345.68"},        {"Text_dsl", "-12345.68"},
    {"Text_dsh", "-12345.68"},        {"Text_gain", "65.535"},
    {"Text_pianyi", "-12345.68"},     {"Text_clear", "-12345.68"},
    {"Text_pingbi", "65.535"},        {"Text_xfl", "65.535"},
    {"Text_xfh", "65.535"},           {"Text_lvbo", "20"},
    {"Text_gyhcjl", "-8.888888E+38"}, {"Text_gyhcjh", "-8.888888E+38"},
    {"Text_gyhdsl", "-8.888888E+38"}, {"Text_gyhdsh", "-8.888888E+38"},
    {"Text_ds(0)", "-8.888888E+38"},  {"Text_ds(4)", "-8.888888E+38"},
    {"Text_cj(0)", "-8.888888E+38"},  {"Text_cj(4)", "-8.888888E+38"},
    {"Text_dsp", "-12345.68"},        {"Text_gyh", "-12345.68"},
    {"Text_mv", "-12345.68"},         {"Text_adc", "-12345.68"},
    {"Text_AMP", "20.000"},           {"Lable_bfb", "100%"},
    {"Text_A_ADC", "198630"},         {"Text_A_ADL", "40689"},
    {"Text_A_ADH", "198630"},         {"Text_A_DSL", "4.0000"},
    {"Text_A_DSH", "20.0000"},        {"Text_A_ADP", "20.0000"},
    {"Text_V_ADC", "83807"},          {"Text_V_ADH", "83807"},
    {"Text_V_DSH", "30.000"},         {"Text_V_ADP", "30.000"},
};

// The controls of a page that show a text and are visible, and the ones among them that do not
// show it whole.
QStringList clippedOnPage(FrmTest& window) {
    // Holds the object names of clipped controls, and for a list also the item, as "name=item".
    QStringList clipped;
    for (QWidget* w : scaledControls(window)) {
        // isVisibleTo is asked relative to the window, so the controls of the tab page not shown
        // are skipped; each page is checked while it is current.
        if (!w->isVisibleTo(&window)) continue;
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            // Every item a list can show.
            for (int i = 0; i < box->count(); ++i) {
                // Each item is made current in turn, since a list measures only the text it shows.
                box->setCurrentIndex(i);
                // A control whose clipping cannot be told counts as whole here.
                if (textClipped(*box).value_or(false))
                    clipped << w->objectName() + '=' + box->currentText();
            }
            // The list is left with no item picked, not on its last one; the index it had before
            // is not put back.
            box->setCurrentIndex(-1);
        } else if (textClipped(*w).value_or(false)) {
            clipped << w->objectName();
        }
    }
    return clipped;
}

class ReadableLayout : public StartedWindow {
  protected:
    void SetUp() override {
        start();
        window->show();
        // fill runs after show, on the window that start built.
        fill();
    }
    // Each test starts without any application style sheet the one before it left.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    void fill() {
        // The meters' boxes take text only once unlocked, as in use.
        for (const char* frame : {"Frame0(0)", "Frame0(1)"}) find<QWidget>(frame)->setEnabled(true);
        for (const auto& v : kWidestValues) {
            // window->control gives null for a name that is no line edit, and that name is then
            // looked up as a label; "Lable_bfb", for example, takes "100%" as a label.
            if (auto* edit = window->control<QLineEdit>(QString::fromUtf8(v.box)))
                edit->setText(QString::fromUtf8(v.value));
            else
                find<QLabel>(v.box)->setText(QString::fromUtf8(v.value));
        }
        // Three items of growing width, each of which clippedOnPage makes current in turn.
        find<QComboBox>("Com")->addItems({"1", "12", "255"});
    }
};

using vantor::testing::hasChinese;

// Every text a visible control of the window shows or offers (captions, values, list items,
// tooltips, tab captions, the title), as "name: text", that holds Chinese. The language box
// names Chinese in Chinese.
QStringList chineseOnPage(FrmTest& window) {
    QStringList found;
    // Records "name: text" for each text in which hasChinese finds Chinese.
    auto check = [&found](const QWidget& w, const QString& text) {
        if (hasChinese(text)) found << w.objectName() + ": " + text;
    };
    // The title is checked on the window itself, before the children and whatever their
    // visibility.
    check(window, window.windowTitle());
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Hidden controls, such as those on the page not shown, are left out, as in clippedOnPage.
        if (!w->isVisibleTo(&window)) continue;
        check(*w, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) check(*w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) check(*w, button->text());
        if (auto* frame = qobject_cast<QGroupBox*>(w)) check(*w, frame->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) check(*w, edit->text());
        // Hidden tabs are skipped; the visible ones are checked by caption, whichever page is
        // current.
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) check(*w, tabs->tabText(i));
        // Every item counts, picked or not; only the item 中文 of ComboBox_language is let through.
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i)
                if (!(w->objectName() == "ComboBox_language" && box->itemText(i) == "中文"))
                    check(*w, box->itemText(i));
    }
    return found;
}

// The window in each language: built in it, or switched to it while running.
struct LanguageCase {
    // The language installed for the case.
    i18n::Language language;
    // False installs the language before the window is built; true installs it once the window
    // runs with its LanguageBox attached.
    bool switchedWhileRunning;
};

// Gives gtest a readable case name: {English, true} becomes "EnglishSwitchedWhileRunning", and any
// language other than English is named "Chinese".
std::string languageCaseName(const ::testing::TestParamInfo<LanguageCase>& info) {
    return (info.param.language == i18n::Language::English ? std::string("English")
                                                           : std::string("Chinese")) +
           (info.param.switchedWhileRunning ? "SwitchedWhileRunning" : "");
}

class ReadableInEachLanguage : public ReadableLayout,
                               public ::testing::WithParamInterface<LanguageCase> {
  protected:
    void SetUp() override {
        // Installed first, so the window below is built in the language.
        if (!GetParam().switchedWhileRunning) i18n::installLanguage(GetParam().language);
        ReadableLayout::SetUp();
        // Made after ReadableLayout::SetUp, since the list it wraps exists only once the window
        // has started.
        languageBox = std::make_unique<LanguageBox>(*find<QComboBox>("ComboBox_language"), nullptr);
        if (GetParam().switchedWhileRunning) {
            i18n::installLanguage(GetParam().language);
            // Lets the window take up the switch before the test measures it.
            QApplication::processEvents();
        }
    }
    void TearDown() override {
        // The box goes first and Chinese is installed again afterwards, so later tests start in
        // Chinese whichever language this case used.
        languageBox.reset();
        i18n::installLanguage(i18n::Language::Chinese);
        ReadableLayout::TearDown();
    }
    std::unique_ptr<LanguageBox> languageBox;
};

TEST_P(ReadableInEachLanguage, EveryTextShowsWholeOnBothPagesAtCommonScreenSizesAndInEverySkin) {
    const bool english = GetParam().language == i18n::Language::English;
    // The sizes the window is asked for; the failure message gives the size it actually took.
    const QSize sizes[] = {{1024, 768},
                           {1280, 1024},
                           {1366, 768},
                           {1920, 1080},
                           // Less a title bar and a task bar.
                           {1024, 700},
                           {1366, 700},
                           // Asked smaller than it can get: the window keeps its smallest size.
                           {640, 480}};
    QStringList skins = skinNames();
    skins.prepend(QString());  // no skin
    for (const QString& skin : skins) {
        // Each skin is applied over an empty application style sheet.
        qApp->setStyleSheet(QString());
        applySkin(skin);
        for (const QSize& size : sizes) {
            resizeAndSettle(*window, size.width(), size.height());
            // Both pages at each size, since clippedOnPage skips the page not shown.
            for (int tab : {kMainTab, kServiceTab}) {
                window->tabs()->setCurrentIndex(tab);
                QApplication::processEvents();
                // The message names the skin, the size the window took and the tab, so a failure
                // at 640x480 shows the larger size it kept.
                EXPECT_EQ(clippedOnPage(*window), QStringList())
                    << skin.toStdString() << " " << window->width() << "x" << window->height()
                    << " tab " << tab;
                if (english) {
                    // Only the English cases look for Chinese; the Chinese case checks clipping
                    // alone.
                    EXPECT_EQ(chineseOnPage(*window), QStringList()) << "tab " << tab;
                }
            }
        }
    }
}

// Three cases: Chinese and English each built in, and English switched to while running; Chinese
// is not switched to at run time.
INSTANTIATE_TEST_SUITE_P(Languages, ReadableInEachLanguage,
                         ::testing::Values(LanguageCase{i18n::Language::Chinese, false},
                                           LanguageCase{i18n::Language::English, false},
                                           LanguageCase{i18n::Language::English, true}),
                         languageCaseName);

TEST_F(ReadableLayout, NeverSmallerThanItsDesignSize) {
    resizeAndSettle(*window, 640, 480);
    // Asked for 640x480, the window keeps the design client size converted from twips to pixels.
    EXPECT_EQ(window->size(),
              QSize(kDesignClientWidth / kTwipsPerPixel, kDesignClientHeight / kTwipsPerPixel));
}

TEST_F(ReadableLayout, ValueBoxesShowTheStartOfWhatTheProgramPutsInButTypingKeepsItsCursor) {
    resizeAndSettle(*window, 1024, 768);
    QLineEdit* box = find<QLineEdit>("Text_dsl");
    const QString wide = QStringLiteral("-1234567.125");  // wider than the box
    // The line edit of the editable skin list, which the program also fills.
    const QLineEdit* list = find<QComboBox>("ComboBox_pifu")->lineEdit();

    box->setText(wide);
    find<QComboBox>("ComboBox_pifu")->setEditText(QStringLiteral("a skin name wider than its box"));
    // Text put in by the program leaves the cursor at 0, so each box shows its start.
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_EQ(list->cursorPosition(), 0);
    box->grab();  // a line edit scrolls to its cursor as it paints
    // Once painted, the box has scrolled to its cursor: the cursor rectangle starts within 4
    // pixels of the contents' left edge, where the text begins.
    EXPECT_LE(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
              box->contentsRect().left() + 4);

    // Typed keys land in order and the cursor follows them, with the focus or without it.
    for (const bool focus : {false, true}) {
        if (focus) {
            window->activateWindow();
            // The window must be active before the box can hold the focus; if it never gets there,
            // the test stops.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            box->setFocus();
        }
        box->clear();
        QTest::keyClicks(box, wide);
        EXPECT_EQ(box->text(), wide) << "focus " << focus;
        // Each key moves the cursor on: after the 12 characters of "-1234567.125" it stands at 12.
        EXPECT_EQ(box->cursorPosition(), wide.size()) << "focus " << focus;
    }
}

TEST_F(ReadableLayout, EveryBoxOfBothCalibrationFramesShowsTheWidestCaptureWhole) {
    // What the board's converter can give as a single's general text: the exponent forms, and
    // the longest plain one.
    const QStringList captures = {QStringLiteral("1.234568E+07"), QStringLiteral("-8.888888E+38"),
                                  QStringLiteral("-1.234568E-38"), QStringLiteral("-0.0001234568")};
    QList<QLineEdit*> boxes;
    for (const char* frame : {"Frame9", "Frame8"})
        for (QLineEdit* box : find<QWidget>(frame)->findChildren<QLineEdit*>())
            if (findControl(box->objectName().toStdString())) boxes << box;
    ASSERT_EQ(boxes.size(), 14);
    QStringList skins = skinNames();
    skins.prepend(QString());  // no skin
    for (const QString& skin : skins) {
        qApp->setStyleSheet(QString());
        applySkin(skin);
        for (const QSize size :
             {QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768), QSize(1920, 1080)}) {
            resizeAndSettle(*window, size.width(), size.height());
            window->tabs()->setCurrentIndex(kMainTab);
            QApplication::processEvents();
            for (QLineEdit* box : boxes)
                for (const QString& capture : captures) {
                    // Every capture goes into every box, one after the other.
                    box->setText(capture);
                    // As the automation's dump measures it.
                    EXPECT_FALSE(textClipped(*box).value_or(true))
                        << box->objectName().toStdString() << " = " << capture.toStdString()
                        << " at " << size.width() << "x" << size.height() << " skin "
                        << skin.toStdString();
                }
        }
    }
}

// Reads the record kept in kRecordProperty and scales it by 1 in both directions, which gives the
// font size before scaling; the record must carry a font size.
double recordedFont(const QWidget& control) {
    return *scaleRecord(control.property(kRecordProperty).toString(), 1, 1).fontPt;
}

// The four buttons that turn green.
const char* const kGreenButtons[] = {"Command1_find_com", "Command_LJ_EVM", "Command_jz_en",
                                     "Command_dac_jz"};

TEST_F(ReadableLayout, AGreenButtonKeepsItsScaledFontInEverySkin) {
    // Only named skins; no skin is not a case here.
    for (const QString& skin : skinNames()) {
        SCOPED_TRACE(skin.toStdString());
        // Start-up restores a skin before the window first takes its size.
        window = std::make_unique<FrmTest>();
        startUp(*window);
        applySkin(skin);
        window->show();
        resizeAndSettle(*window, 1280, 1024);
        for (const char* name : kGreenButtons) {
            auto* button = find<QPushButton>(name);
            const double scaled = button->font().pointSizeF();
            // At 1280x1024 the scaled font must be larger than the recorded one, otherwise the
            // checks below could pass on an unscaled font.
            EXPECT_GT(scaled, recordedFont(*button)) << name;
            // Green, then plain again with an invalid QColor, each after the event loop runs; the
            // font must stay at the scaled size both times and the caption must stay whole.
            ui::setButtonColour(button, ui::kGreen);
            QApplication::processEvents();
            EXPECT_DOUBLE_EQ(button->font().pointSizeF(), scaled) << name << " green";
            EXPECT_FALSE(*textClipped(*button)) << name << " green";
            ui::setButtonColour(button, QColor());
            QApplication::processEvents();
            EXPECT_DOUBLE_EQ(button->font().pointSizeF(), scaled) << name << " plain again";
        }
        // Another skin picked later keeps the fonts too.
        applySkin(skinNames().first());
        QApplication::processEvents();
        for (const char* name : kGreenButtons) {
            auto* button = find<QPushButton>(name);
            EXPECT_GT(button->font().pointSizeF(), recordedFont(*button)) << name << " other skin";
            EXPECT_FALSE(*textClipped(*button)) << name << " other skin";
        }
        // Cleared so the next skin's window starts from no style sheet.
        qApp->setStyleSheet(QString());
    }
}

}  // namespace
}  // namespace vantor::shell::testing
