/*
 * Tests of the window as start-up leaves it: captions, Tab order, enabled and visible states, list
 * contents, tabs, the register grid, tooltips, fonts, timers, the status bar and how the program
 * ends. Each test looks controls up by object name and compares them with a table of expected
 * values, naming the control in any failure. The status tests drive a StatusBarSink over the
 * window's status bar and read the text back both from the sink and from the panel itself. One
 * test also switches the language and back, so the texts can be checked in both languages.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "i18n/translated.h"
#include "shell/grid_setup.h"
#include "shell/status_panels.h"
#include "support/language_switch.h"
#include "window_fixture.h"

namespace vantor::shell::testing {
namespace {

// Reads the caption of whichever of four widget kinds the object is. Any other kind gives "<no
// text>", so a control of an unexpected kind fails the comparison with a readable value instead of
// being skipped.
QString shownText(QObject* o) {
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
    return QStringLiteral("<no text>");
}

// Starts the window before every test, so each test sees exactly the state that startUp leaves
// behind.
class StartUp : public StartedWindow {
  protected:
    void SetUp() override { start(); }
};

TEST_F(StartUp, CaptionsAndInitialTexts) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantor校准软件"));
    EXPECT_EQ(window->objectName(), QStringLiteral("frmTest"));
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"Frame_0(0)", "串口选择       第1步"},
        {"Frame11", "校准量程设置     第5步"},
        {"Frame9", "归一化校准  按需使用，一般温度变送器建议使用"},
        {"Frame8", "线性化校准采集数据  第7.1步"},
        {"Frame0(3)", "调试器单指令收发测试"},
        {"Command_LJ_EVM", "连接PX27"},
        {"Command_read_all", "全部读取更新"},
        {"Command_write_all", "校准全写并保存"},
        {"Command_config", "配置文件"},
        {"Command_verify", "校验"},
        {"Command_end", "关闭软件"},
        {"Command_cj(0)", "采集1"},
        {"Command_cj(4)", "采集5"},
        {"Command_WR_A_DSH", "写入满位电流值"},
        {"Command_V_WRITE", "全写/保存"},
        {"Label10", "恒 流 源:"},
        {"Label18", "标准值："},
        {"Label4(0)", "电流ADC:"},
        {"Label4(5)", "电流ADC:"},
        {"Label4(10)", "实时电流值:"},
        {"Label4(11)", "实时电压值:"},
        {"Label0(0)",
         "    调试器内部的电压表和电流表是锁定的，如果确实需要校准时，请联系Orvane。"
         "错误的数据修改会导致调试器无法工作。"},
        {"Label7", "界面换肤:"},
        {"Lable_bfb", "0%"},
        {"Text_id", "---------"},
        {"Text_AMP", "------"},
        {"Text_d_send", "VER"},
        {"Text_d_recv", ""},
        {"Text_ad", "0"},
        {"Text_num", "3"},
        {"Text_data", ""},
        {"Text_ds(2)", ""},
        {"Command_rd_ram_all", "读取全部数据"},
        {"Command_js", "激死"},
    };
    for (const auto& c : cases) {
        // The names in the table belong to group boxes, buttons, labels and line edits, so the
        // search is for any QObject and shownText picks the right getter.
        QObject* o = window->findChild<QObject*>(QString::fromUtf8(c.name));
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(shownText(o), QString::fromUtf8(c.text)) << c.name;
    }
}

TEST_F(StartUp, TheBigButtonsTakeTheFocusLeftToRight) {
    // The Tab key walks the row below the frames from left to right: the verification button
    // between read all and write all, the configuration file button between write all and the
    // program's end.
    const char* const row[] = {"Command_read_all", "Command_verify", "Command_write_all",
                               "Command_config",   "Command_end",    "Command_cancel"};
    // Pairs each name with the one after it, giving five checks for six names. Controls with
    // Qt::NoFocus are skipped while walking the chain, so only widgets that Tab can actually land
    // on count as neighbours.
    for (std::size_t i = 0; i + 1 < std::size(row); ++i) {
        QWidget* next = find<QWidget>(row[i])->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        EXPECT_EQ(next->objectName().toStdString(), row[i + 1]) << "after " << row[i];
    }
}

TEST_F(StartUp, EnabledAndVisibleStates) {
    const struct {
        const char* name;
        bool enabled;
        bool visible;
    } cases[] = {
        {"Command_write_all", false, true},
        {"Command_read_all", true, true},
        {"Frame9", false, true},
        {"Command_gyh_cjl", false, true},
        {"Frame12", false, true},
        {"Text_dsp", false, true},
        {"Frame13", true, true},
        {"Frame0(0)", false, false},
        {"Frame0(1)", false, false},
        {"Command_A_READ", false, false},
        {"Frame0(2)", true, false},
        {"Frame0(3)", true, false},
        {"Text_pga", true, false},
        {"Text_odr", true, false},
        {"Text_si", true, false},
        {"Text_vref", true, false},
        {"Text_fdp", true, false},
        {"Text_xf_en", true, false},
        {"Picture1", true, true},
        {"Picture0", true, false},
        {"Picture2", true, false},
        {"MSFlexGrid2", true, false},
        {"ComboBox_pga", true, true},
        {"ProgressBar", true, true},
    };
    for (const auto& c : cases) {
        auto* w = find<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isEnabled(), c.enabled) << c.name;
        // Visibility is measured against the window rather than the screen, so the test does not
        // need the window to be shown.
        EXPECT_EQ(w->isVisibleTo(window.get()), c.visible) << c.name;
    }
    // The console frame stays hidden even while its page is shown.
    window->tabs()->setCurrentIndex(kServiceTab);
    // Once the service page is current, its frame becomes visible. Its hidden state in the table
    // therefore came from its page not being current, while Frame0(3) was hidden on its own.
    EXPECT_TRUE(find<QWidget>("Frame0(2)")->isVisibleTo(window.get()));
    EXPECT_FALSE(find<QWidget>("Frame0(3)")->isVisibleTo(window.get()));
}

TEST_F(StartUp, ListsFilledInOrderWithNothingChosen) {
    const struct {
        const char* box;
        QStringList items;
    } cases[] = {
        {"ComboBox_pifu", {"china.she", "vista.she", "qq2009.she", "0020.she", "aero.she"}},
        {"ComboBox_num", {"1", "2", "3", "4", "5"}},
        {"ComboBox_pga", {"1", "2", "4", "8", "16", "32", "64", "128", "256"}},
        {"ComboBox_odr", {"2.5Hz", "5Hz", "10Hz", "20Hz", "40Hz", "80Hz", "160Hz", "320Hz"}},
        {"ComboBox_si", {"0.5mA", "0.3mA"}},
        {"ComboBox_vref", {"3", "1.5", "2.0", "2.4", "3.0"}},
        {"ComboBox_fdp", {"0", "0.0", "0.00", "0.000"}},
        {"ComboBox_type", {"压力类型", "温度类型"}},
        {"ComboBox_xfe", {"关闭", "打开"}},
        {"Com", {}},
    };
    // Every list is editable, inserts nothing typed into it and has a completer. Each one starts
    // with no current item and empty text, and "Com" starts with no items at all.
    for (const auto& c : cases) {
        auto* box = find<QComboBox>(c.box);
        ASSERT_NE(box, nullptr);
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        EXPECT_EQ(items, c.items) << c.box;
        EXPECT_EQ(box->currentIndex(), -1) << c.box;
        EXPECT_EQ(box->currentText(), QString()) << c.box;
        EXPECT_TRUE(box->isEditable()) << c.box;
        EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert) << c.box;
        ASSERT_NE(box->completer(), nullptr) << c.box;
    }
    // "3" and "3.0" are distinct items at the two ends of the list, so the first and last items
    // are checked separately from the full list.
    auto* vref = find<QComboBox>("ComboBox_vref");
    EXPECT_EQ(vref->itemText(0), QStringLiteral("3"));
    EXPECT_EQ(vref->itemText(vref->count() - 1), QStringLiteral("3.0"));
    // Filling the skin list applies no skin by itself.
    EXPECT_TRUE(applied.isEmpty());
}

TEST_F(StartUp, TwoTabsShownTheMainPageCurrent) {
    QTabWidget* tabs = window->tabs();
    // Three pages exist but only two are shown. The kRawTab page stays hidden, and the main page
    // is the current one.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(kServiceTab), QStringLiteral("调试器电流/电压表校准"));
    EXPECT_EQ(tabs->tabText(kMainTab), QStringLiteral("变送器校准(用户操作)"));
    EXPECT_EQ(tabs->tabText(kRawTab), QStringLiteral("Tab2"));
    EXPECT_TRUE(tabs->isTabVisible(kServiceTab));
    EXPECT_TRUE(tabs->isTabVisible(kMainTab));
    EXPECT_FALSE(tabs->isTabVisible(kRawTab));
    EXPECT_EQ(tabs->currentIndex(), kMainTab);
}

// Row 0 and column 0 are headers. Column headers are the hex digits 0 to F, and each row header is
// the address of its row's first byte in four hex digits. For example, row 11 starts at (11 − 1) ×
// 16 = 160, which is written as "00A0".
TEST_F(StartUp, RegisterGridLabelledWithZeroBody) {
    QTableWidget* grid = window->grid();
    ASSERT_EQ(grid->rowCount(), 17);
    ASSERT_EQ(grid->columnCount(), 17);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Addr"));
    const char* digits = "0123456789ABCDEF";
    for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(grid->item(0, c)->text(), QString(QChar::fromLatin1(digits[c - 1])));
    const struct {
        int row;
        const char* header;
    } rows[] = {{1, "0000"}, {2, "0010"}, {11, "00A0"}, {16, "00F0"}};
    for (const auto& r : rows)
        EXPECT_EQ(grid->item(r.row, 0)->text(), QString::fromLatin1(r.header));
    for (int r = 1; r <= 16; ++r)
        for (int c = 1; c <= 16; ++c) {
            EXPECT_EQ(grid->item(r, c)->text(), QStringLiteral("00")) << r << "," << c;
            EXPECT_EQ(grid->item(r, c)->textAlignment(), int(Qt::AlignCenter));
        }
    EXPECT_EQ(grid->item(5, 0)->textAlignment(), int(Qt::AlignCenter));
    // At its design size of 10935 x 5415 twips.
    EXPECT_EQ(twips(grid->width()), 10935);
    EXPECT_EQ(twips(grid->height()), 5415);
    EXPECT_EQ(gridColumnWidthsTwips(*grid), QList<int>(17, 621));
    EXPECT_EQ(gridRowHeightsTwips(*grid), QList<int>(17, 305));
}

TEST_F(StartUp, TooltipsLooksAndTimers) {
    const struct {
        const char* name;
        const char* tooltip;
    } tips[] = {
        {"Command_LJ_EVM", "搜索端口，自动连接调试工具。"},
        {"Command_dac_jz",
         "每一个板卡只需要做一次校准即可，这是板卡的基础电流校准。校准完立即保存。"},
        {"Text_gain", "测参数的意义=工厂校准值*增效益系数"},
        {"Text_pianyi", "测量值=工厂假期准直+偏移值"},
        {"Text_clear", "测量值=工厂假期准直+清零值"},
        {"Text_pingbi", "切除范围=小信号*测量值"},
        {"Text_xf_en", "0为关闭，1位开启"},
        {"Text_xfl", "单位mA"},
        {"Text_xfh", "单位mA"},
        {"Text_lvbo", "0-20"},
        {"Text_gyhdsh", "一般就填个0-10万即可。不能太大。也不能太小。"},
        {"ComboBox_num", "压力类型至少2点，温度至少3点"},
        {"Text_dsl", ""},
    };
    // Text_dsl is expected to have an empty tooltip, so it is checked that it has none.
    for (const auto& t : tips)
        EXPECT_EQ(find<QWidget>(t.name)->toolTip(), QString::fromUtf8(t.tooltip)) << t.name;

    const struct {
        const char* name;
        const char* family;
        double points;
        bool bold;
    } fonts[] = {
        {"Text_AMP", "黑体", 42, true},       {"Text_dsl", "宋体", 12, false},
        {"Text_A_ADC", "宋体", 12, false},    {"ComboBox_pifu", "宋体", 12, false},
        {"Label8", "宋体", 10.5, false},      {"Label4(3)", "宋体", 12, false},
        {"Command_jz_en", "宋体", 12, false}, {"Command_yjcs_en", "宋体", 10.5, false},
        {"Label0(0)", "宋体", 10.5, false},
    };
    // Point sizes are compared as doubles because some fonts are 10.5 points.
    for (const auto& f : fonts) {
        const QFont font = find<QWidget>(f.name)->font();
        EXPECT_EQ(font.family(), QString::fromUtf8(f.family)) << f.name;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), f.points) << f.name;
        EXPECT_EQ(font.bold(), f.bold) << f.name;
    }

    const struct {
        const char* name;
        int interval;
    } timers[] = {{"Timer_adc", 500}, {"Timer_amp", 0}, {"Timer_VOT", 0}};
    // Only Timer_adc has an interval set at start-up, 500 ms. None of the three timers is running
    // yet.
    for (const auto& t : timers) {
        auto* timer = find<QTimer>(t.name);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), t.interval) << t.name;
        EXPECT_FALSE(timer->isActive()) << t.name;
    }
    EXPECT_EQ(window->progress()->minimum(), 0);
    EXPECT_EQ(window->progress()->maximum(), 100);
    EXPECT_EQ(window->progress()->value(), 0);
}

TEST_F(StartUp, StatusTextInPanelOneWithDateAndTime) {
    // setStatus writes into the first panel of the status bar, and status() gives back the same
    // text. The date and time panels are only checked for being non-empty, since their text
    // follows the clock.
    StatusBarSink sink(*window->statusBar());
    sink.setStatus("数据读取更新完毕。");
    EXPECT_EQ(sink.status(), "数据读取更新完毕。");
    EXPECT_EQ(statusTextPanel(*window->statusBar())->text(), QStringLiteral("数据读取更新完毕。"));
    sink.setStatus("通信超时！");
    EXPECT_EQ(sink.status(), "通信超时！");
    EXPECT_FALSE(datePanel(*window->statusBar())->text().isEmpty());
    EXPECT_FALSE(timePanel(*window->statusBar())->text().isEmpty());
}

// A status text as an operation makes it (its source, context and values) is translated where
// the panel shows it, and shown again whole in the new language when the language changes.
TEST_F(StartUp, StatusTextsMadeWithValuesFollowTheLanguage) {
    // The cases cover three shapes. The first translates a text of another context with a
    // translated argument and plain numbers. The second joins a message to a number with no
    // separator, as in "激活板卡。3". The third is a literal value that stays the same in every
    // language.
    const struct {
        const char* what;
        TranslatableText text;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"a text of another context, with a translated value and numbers",
         i18n::textOf("Verification", QStringLiteral("%1 第%2/%3点：等待电流稳定…"),
                      {i18n::textOf("Verification", QStringLiteral("来料校验")), literalText("2"),
                       literalText("5")}),
         "来料校验 第2/5点：等待电流稳定…",
         "As found point 2/5: waiting for the current to settle…"},
        {"a status text followed by a number",
         joinedText(i18n::messageText(QStringLiteral("激活板卡。")), literalText("3")),
         "激活板卡。3", "Activating the board.3"},
        {"a value alone", literalText("Err"), "Err", "Err"},
    };
    StatusBarSink sink(*window->statusBar());
    const auto shown = [&] { return statusTextPanel(*window->statusBar())->text(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.setStatusText(c.text);
        EXPECT_EQ(shown(), QString::fromUtf8(c.chinese));
        // After the switch, both the panel and sink.status() must show the English text. Switching
        // back restores Chinese, so the next case starts again from Chinese.
        vantor::testing::switchLanguage(i18n::Language::English);
        EXPECT_EQ(shown(), QString::fromUtf8(c.english));
        EXPECT_EQ(sink.status(), c.english);
        vantor::testing::switchLanguage(i18n::Language::Chinese);
        EXPECT_EQ(shown(), QString::fromUtf8(c.chinese));
    }
}

// A confirmation stays for a while against the timers' routine texts, the last of which shows
// once the time is over; anything else replaces it at once.
TEST_F(StartUp, AConfirmationKeepsItsPlaceAgainstRoutineTextsForAWhile) {
    const std::string saved = "校准记录已保存：板卡 7，合格。";
    const std::string timeout = "通信超时！";
    // The 300 is how long a confirmation holds its place against routine texts.
    StatusBarSink sink(*window->statusBar(), 300);
    sink.setRoutineStatus(timeout);
    EXPECT_EQ(sink.status(), timeout);

    sink.confirm(saved);
    // Both routine texts arrive while the confirmation is held. Only the last one, the timeout, is
    // expected once the hold ends, and the wait allows up to 10 s for that.
    sink.setRoutineStatus("ERR");
    sink.setRoutineStatus(timeout);
    EXPECT_EQ(sink.status(), saved);
    EXPECT_EQ(statusTextPanel(*window->statusBar())->text(), QString::fromStdString(saved));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sink.status() == timeout; }, 10000));

    sink.confirm(saved);
    sink.setRoutineStatus(timeout);
    // A plain status text replaces the confirmation at once. The 600 ms wait that follows, twice
    // the hold time, shows that the routine text held back is dropped and does not come back.
    sink.setStatus("数据读取更新完毕。");
    EXPECT_EQ(sink.status(), "数据读取更新完毕。");
    // The routine text held back meanwhile does not come back over it.
    QTest::qWait(600);
    EXPECT_EQ(sink.status(), "数据读取更新完毕。");
}

TEST_F(StartUp, EndButtonAndClosingEndTheProgram) {
    // The fixture counts calls to the end action, so clicking the end button must call it exactly
    // once.
    find<QPushButton>("Command_end")->click();
    EXPECT_EQ(ends, 1);
    // A second window, built by hand with its own end action, checks that closing the window ends
    // the program too. close() returning true means the close was accepted even though Timer_amp
    // is running.
    FrmTest other;
    int otherEnds = 0;
    other.setEndAction([&] { ++otherEnds; });
    startUp(other);
    other.show();
    // A live meter timer does not hold the end up, and nothing is asked.
    auto* amp = other.control<QTimer>(QStringLiteral("Timer_amp"));
    amp->setInterval(300);
    amp->start();
    EXPECT_TRUE(other.close());
    EXPECT_EQ(otherEnds, 1);
    EXPECT_TRUE(other.ended());
}

}  // namespace
}  // namespace vantor::shell::testing
