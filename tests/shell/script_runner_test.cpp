/*
 * Checks parseScriptLine and ScriptRunner, which drives a started window from a script of one
 * command per line and reports through JsonLines as one JSON object per output line. The Script
 * fixture clears its stream and builds a new ScriptRunner for every run, so events() parses only
 * what the last run wrote. events(kind) keeps the events whose "event" field matches, and
 * control(name) picks one "control" dump. The tests show that commands act as a user would, and
 * that what a user could not do is refused with a "refused" event and a zero result. They also
 * show that the first error stops the script with one "error" event giving its line, and that
 * JsonPrompter prints messages, beeps and answered questions.
 */
#include "shell/script_runner.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <sstream>

#include "shell/status_panels.h"
#include "uikit/window_context.h"
#include "window_fixture.h"

namespace vantor::shell::testing {
namespace {

TEST(ScriptLineParsing, WordsQuotesAndComments) {
    const struct {
        const char* line;
        // False for lines that parse to nothing without an error: empty lines and comments.
        bool isCommand;
        const char* command;
        // The words after the command, with quotes removed and a quoted text kept whole, blanks
        // and # included.
        QStringList words;
        // The raw rest of the line after the first word: "type Text_d_send W_A_ADL= 12  34" gives
        // "W_A_ADL= 12  34" with both blanks kept, and "resize 800 600" gives "600".
        const char* text;
    } cases[] = {
        {"", false, "", {}, ""},
        {"   # a comment", false, "", {}, ""},
        {"click Command_end", true, "click", {"Command_end"}, ""},
        {"  click   Text_ds(2)  # trailing comment", true, "click", {"Text_ds(2)"}, ""},
        {"type Text_dsl 12.5", true, "type", {"Text_dsl", "12.5"}, "12.5"},
        {"type Text_d_send W_A_ADL= 12  34",
         true,
         "type",
         {"Text_d_send", "W_A_ADL=", "12", "34"},
         "W_A_ADL= 12  34"},
        {"type Text_d_send \"  two  blanks # kept \"",
         true,
         "type",
         {"Text_d_send", "  two  blanks # kept "},
         "  two  blanks # kept "},
        {"type Text_d_send \"\"", true, "type", {"Text_d_send", ""}, ""},
        {"pick ComboBox_type 温度类型", true, "pick", {"ComboBox_type", "温度类型"}, "温度类型"},
        {"dump", true, "dump", {}, ""},
        {"resize 800 600", true, "resize", {"800", "600"}, "600"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto parsed = parseScriptLine(QString::fromUtf8(c.line), error);
        EXPECT_TRUE(error.isEmpty()) << c.line;
        // A wrong has_value stops the case before parsed is read.
        ASSERT_EQ(parsed.has_value(), c.isCommand) << c.line;
        if (!parsed) continue;
        EXPECT_EQ(parsed->command, QString::fromUtf8(c.command)) << c.line;
        EXPECT_EQ(parsed->words, c.words) << c.line;
        EXPECT_EQ(parsed->textAfterName, QString::fromUtf8(c.text)) << c.line;
    }
    QString error;
    // An unclosed quote gives no command and an error, unlike a blank or comment line, which gives
    // no command and no error.
    EXPECT_FALSE(parseScriptLine(QStringLiteral("type Text_dsl \"open"), error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

class Script : public StartedWindow {
  protected:
    void SetUp() override {
        // Starts the window with false passed to start, shows it and lets pending events run
        // before any script.
        start(false);
        window->show();
        QApplication::processEvents();
    }

    int run(const QString& script) {
        // Cleared before each run, so events() sees only this run.
        out.str({});
        // A new runner per run, borrowing the window and writing to lines.
        ScriptRunner runner(*window, lines);
        return runner.run(script);
    }

    std::vector<QJsonObject> events() const {
        std::vector<QJsonObject> parsed;
        std::istringstream in(out.str());
        // Every output line must be a JSON object; a line that is not fails the test and is still
        // kept, as an empty object.
        for (std::string line; std::getline(in, line);) {
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line));
            EXPECT_TRUE(doc.isObject()) << line;
            parsed.push_back(doc.object());
        }
        return parsed;
    }
    // The events of one kind.
    std::vector<QJsonObject> events(const char* kind) const {
        std::vector<QJsonObject> picked;
        for (const QJsonObject& e : events())
            if (e.value("event").toString() == QLatin1String(kind)) picked.push_back(e);
        return picked;
    }
    // The dump of one control from the last run.
    QJsonObject control(const char* name) const {
        for (const QJsonObject& e : events("control"))
            if (e.value("name").toString() == QLatin1String(name)) return e;
        // An absent dump fails the test and gives an empty object, so reads from it fall back to
        // defaults.
        ADD_FAILURE() << "no dump of " << name;
        return {};
    }

    std::ostringstream out;
    // Declared after out, so out is built before lines takes it, since members are built in order
    // of declaration.
    JsonLines lines{out};
};

TEST_F(Script, ClickRunsTheButtonsHandler) {
    int clicks = 0;
    QObject::connect(find<QPushButton>("Command_jfd"), &QPushButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(run("click Command_jfd\nclick Command_jfd\n"), 0);
    EXPECT_EQ(clicks, 2);
    // A click that runs prints no event.
    EXPECT_TRUE(events().empty());
}

TEST_F(Script, ClicksAUserCouldNotMakeAreRefused) {
    const struct {
        const char* setup;  // a tab to show first, or ""
        const char* name;
        const char* reason;
    } cases[] = {
        {"", "Command_write_all", "disabled"},    // disabled itself
        {"", "Command_gyh_cjl", "disabled"},      // inside the disabled Frame9
        {"tab 0", "Command_A_READ", "disabled"},  // inside a locked meter frame
        {"tab 0", "Command_D_SEND", "hidden"},    // the hidden console frame
        {"", "Command_rd_ram_all", "hidden"},     // the page of the hidden tab
        {"", "Command_CJ_V_ADL", "disabled"},     // another page, locked as well
        {"tab 0", "Command_read_all", "hidden"},  // the main page while the service page shows
    };
    for (const auto& c : cases) {
        // Each case starts with tab 1 shown, then runs its setup line; an empty setup makes a
        // blank line, which the parser skips.
        run("tab 1\n");
        int clicks = 0;
        auto* button = find<QPushButton>(c.name);
        const auto connection = QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
        EXPECT_EQ(run(QStringLiteral("%1\nclick %2\n")
                          .arg(QLatin1String(c.setup), QLatin1String(c.name))),
                  0);
        EXPECT_EQ(clicks, 0) << c.name;
        const auto refused = events("refused");
        // Exactly one refusal, naming the control, the command and the reason, disabled or hidden.
        ASSERT_EQ(refused.size(), 1u) << c.name;
        EXPECT_EQ(refused[0].value("name").toString(), QLatin1String(c.name));
        EXPECT_EQ(refused[0].value("command").toString(), QStringLiteral("click"));
        EXPECT_EQ(refused[0].value("reason").toString(), QLatin1String(c.reason)) << c.name;
        // The handler captures this case's clicks, so it is disconnected before the next case.
        QObject::disconnect(connection);
    }
}

TEST_F(Script, UnknownCommandsAndNamesEndTheScriptWithAnError) {
    const struct {
        const char* script;
        int errorLine;
    } cases[] = {
        {"click NoSuchButton\nclick Command_jfd\n", 1},
        {"tab 1\nfrobnicate\nclick Command_jfd\n", 2},
        {"type NoSuchBox 12\n", 1},
        {"type Label8 12\n", 1},  // a label takes no typing
        {"pick ComboBox_type 不存在\n", 1},
        {"pick Text_dsl 1\n", 1},
        {"tick Command_end\n", 1},
        {"tick NoSuchTimer\n", 1},
        {"tab 7\n", 1},
        {"tab one\n", 1},
        {"wait soon\n", 1},
        {"resize 800\n", 1},
        {"dump Text_dsl NoSuchBox\n", 1},
        {"click\n", 1},
        {"quit now\n", 1},
        {"# fine\n\ntype Text_dsl \"unterminated\n", 3},
    };
    for (const auto& c : cases) {
        int clicks = 0;
        const auto connection = QObject::connect(find<QPushButton>("Command_jfd"),
                                                 &QPushButton::clicked, [&] { ++clicks; });
        EXPECT_NE(run(QString::fromUtf8(c.script)), 0) << c.script;
        const auto errors = events("error");
        ASSERT_EQ(errors.size(), 1u) << c.script;
        // Lines are counted from 1.
        EXPECT_EQ(errors[0].value("line").toInt(), c.errorLine) << c.script;
        EXPECT_FALSE(errors[0].value("message").toString().isEmpty());
        // Command_jfd is clicked only in lines after the bad one, so any click means the runner
        // went on.
        EXPECT_EQ(clicks, 0) << "the script went on after the error: " << c.script;
        // No dump was printed either.
        EXPECT_TRUE(events("control").empty()) << c.script;
        QObject::disconnect(connection);
    }
}

TEST_F(Script, TypeRunsTheChangeNotifications) {
    auto* edit = find<QLineEdit>("Text_dsl");
    QStringList changed, edited;
    QObject::connect(edit, &QLineEdit::textChanged, [&](const QString& t) { changed << t; });
    QObject::connect(edit, &QLineEdit::textEdited, [&](const QString& t) { edited << t; });
    edit->setText(QStringLiteral("old"));
    // The notifications from setting "old" are dropped, so only those of the script are checked.
    changed.clear();
    EXPECT_EQ(run("type Text_dsl 12.5\n"), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("12.5"));
    EXPECT_EQ(changed.last(), QStringLiteral("12.5"));
    // textEdited, which setText does not emit, is emitted too, as it is for keys a user types.
    EXPECT_EQ(edited.last(), QStringLiteral("12.5"));
    // type with no text empties the box.
    EXPECT_EQ(run("type Text_dsl\n"), 0);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(changed.last(), QString());

    // An editable list: its edit text changes, nothing is picked.
    auto* box = find<QComboBox>("ComboBox_pifu");
    QStringList editTexts;
    int picks = 0;
    QObject::connect(box, &QComboBox::editTextChanged, [&](const QString& t) { editTexts << t; });
    QObject::connect(box, &QComboBox::activated, [&] { ++picks; });
    // Typing into an editable list changes only its edit text: no item is activated and the index
    // stays -1.
    EXPECT_EQ(run("tab 0\ntype ComboBox_pifu TARVO\n"), 0);
    EXPECT_EQ(box->currentText(), QStringLiteral("TARVO"));
    EXPECT_EQ(editTexts.last(), QStringLiteral("TARVO"));
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(box->currentIndex(), -1);

    // A box inside a disabled frame cannot be typed into.
    EXPECT_EQ(run("type Text_gyhcjl 5\n"), 0);
    EXPECT_EQ(events("refused").size(), 1u);
    EXPECT_EQ(find<QLineEdit>("Text_gyhcjl")->text(), QString());
}

TEST_F(Script, PickChoosesTheItemAsAUserWould) {
    auto* box = find<QComboBox>("ComboBox_odr");
    QList<int> activated, changed;
    QObject::connect(box, &QComboBox::activated, [&](int i) { activated << i; });
    QObject::connect(box, &QComboBox::currentIndexChanged, [&](int i) { changed << i; });
    // Picking 10Hz twice activates it both times but changes the index once; 2.5Hz is item 0 and
    // 10Hz is item 2.
    EXPECT_EQ(run("pick ComboBox_odr 10Hz\npick ComboBox_odr 10Hz\npick ComboBox_odr 2.5Hz\n"), 0);
    EXPECT_EQ(activated, (QList<int>{2, 2, 0}));
    EXPECT_EQ(changed, (QList<int>{2, 0}));
    EXPECT_EQ(box->currentText(), QStringLiteral("2.5Hz"));
}

TEST_F(Script, TabsSwitchPagesAndTicksRunRunningTimers) {
    EXPECT_EQ(run("tab 0\n"), 0);
    // After tab 0, kServiceTab is current, Picture0 shows and Picture1 does not.
    EXPECT_EQ(window->tabs()->currentIndex(), kServiceTab);
    EXPECT_TRUE(find<QWidget>("Picture0")->isVisible());
    EXPECT_FALSE(find<QWidget>("Picture1")->isVisible());
    // tab 2 is refused, not an error, and the page stays as it was.
    EXPECT_EQ(run("tab 2\n"), 0);
    EXPECT_EQ(events("refused").size(), 1u);
    EXPECT_EQ(window->tabs()->currentIndex(), kServiceTab);

    auto* adc = find<QTimer>("Timer_adc");
    auto* amp = find<QTimer>("Timer_amp");
    int adcTicks = 0, ampTicks = 0;
    QObject::connect(adc, &QTimer::timeout, [&] { ++adcTicks; });
    QObject::connect(amp, &QTimer::timeout, [&] { ++ampTicks; });
    // A tick on a stopped timer is refused.
    EXPECT_EQ(run("tick Timer_adc\n"), 0);  // stopped: no tick
    EXPECT_EQ(adcTicks, 0);
    EXPECT_EQ(events("refused").size(), 1u);
    adc->start();
    amp->start();  // running, but without an interval it never ticks
    // Each tick of a running timer with an interval emits timeout once, so two ticks give 2, while
    // Timer_amp gives none.
    EXPECT_EQ(run("tick Timer_adc\ntick Timer_adc\ntick Timer_amp\n"), 0);
    EXPECT_EQ(adcTicks, 2);
    EXPECT_EQ(ampTicks, 0);
    // Stopped so they do not run on after the test.
    adc->stop();
    amp->stop();
}

TEST_F(Script, HoverSendsEnterAndMove) {
    struct Recorder : QObject {
        QList<QEvent::Type> seen;
        // Records Enter and mouse moves in the order they arrive and returns false, so the widget
        // still gets them.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) seen << e->type();
            return false;
        }
    } recorder;
    find<QWidget>("Text_ds(1)")->installEventFilter(&recorder);
    EXPECT_EQ(run("hover Text_ds(1)\n"), 0);
    // Enter arrives first, then one move.
    EXPECT_EQ(recorder.seen, (QList<QEvent::Type>{QEvent::Enter, QEvent::MouseMove}));
}

TEST_F(Script, WaitLetsTheEventLoopRun) {
    bool fired = false;
    // Due at 30 ms, inside the 80 ms wait, so it fires only if the runner lets the event loop run.
    QTimer::singleShot(30, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run("wait 80\n"), 0);
    EXPECT_TRUE(fired);
    // The wait lasts at least about the 80 ms asked.
    EXPECT_GE(clock.elapsed(), 79);
}

TEST_F(Script, ResizeRescalesTheWindow) {
    // The design client size in pixels; the script asks for twice each side.
    const int w = kDesignClientWidth / kTwipsPerPixel, h = kDesignClientHeight / kTwipsPerPixel;
    EXPECT_EQ(run(QStringLiteral("resize %1 %2\n").arg(2 * w).arg(2 * h)), 0);
    EXPECT_EQ(window->size(), QSize(2 * w, 2 * h));
    // The vertical ratio follows the new height, giving 2.0 for twice the design height, and
    // Label8's font is scaled with it.
    EXPECT_DOUBLE_EQ(window->layout().ratioY, 2.0);
    EXPECT_DOUBLE_EQ(find<QWidget>("Label8")->font().pointSizeF(), 21.0);
}

TEST_F(Script, DumpDescribesControlsAndTheWindow) {
    // Each field below is set to a known value before the dump; the timer is stopped again
    // afterwards.
    find<QLineEdit>("Text_dsl")->setText(QStringLiteral("-10"));
    ui::setButtonColour(find<QPushButton>("Command_jz_en"), ui::kGreen);
    window->progress()->setMaximum(140);
    window->progress()->setValue(36);
    find<QTimer>("Timer_adc")->start();
    EXPECT_EQ(run("dump Text_dsl Command_jz_en Command_write_all ComboBox_vref Timer_adc "
                  "Timer_amp MSFlexGrid2 Frame0(3) Text_xfl SSTab1\n"),
              0);
    find<QTimer>("Timer_adc")->stop();

    const QJsonObject dsl = control("Text_dsl");
    EXPECT_EQ(dsl.value("kind").toString(), QStringLiteral("textbox"));
    EXPECT_EQ(dsl.value("text").toString(), QStringLiteral("-10"));
    EXPECT_TRUE(dsl.value("enabled").toBool());
    EXPECT_TRUE(dsl.value("visible").toBool());

    // The green set above reads back as "#00FF00", together with the button's Chinese caption.
    EXPECT_EQ(control("Command_jz_en").value("colour").toString(), QStringLiteral("#00FF00"));
    EXPECT_EQ(control("Command_jz_en").value("text").toString(), QStringLiteral("校准使能"));
    const QJsonObject write = control("Command_write_all");
    EXPECT_FALSE(write.value("enabled").toBool());
    // The disabled button is not reported green.
    EXPECT_NE(write.value("colour").toString(), QStringLiteral("#00FF00"));

    const QJsonObject vref = control("ComboBox_vref");
    // No item picked gives index -1, while items lists every item in order.
    EXPECT_EQ(vref.value("index").toInt(), -1);
    EXPECT_EQ(vref.value("items").toArray().first().toString(), QStringLiteral("3"));
    EXPECT_EQ(vref.value("items").toArray().last().toString(), QStringLiteral("3.0"));

    EXPECT_TRUE(control("Timer_adc").value("active").toBool());
    // A running timer reports active together with its interval.
    EXPECT_EQ(control("Timer_adc").value("interval").toInt(), 500);
    EXPECT_FALSE(control("Timer_amp").value("active").toBool());

    const QJsonArray cells = control("MSFlexGrid2").value("cells").toArray();
    // A header row plus 16 address rows; each row's first cell names it and the header runs up to
    // F.
    ASSERT_EQ(cells.size(), 17);
    EXPECT_EQ(cells[0].toArray()[0].toString(), QStringLiteral("Addr"));
    EXPECT_EQ(cells[0].toArray()[16].toString(), QStringLiteral("F"));
    EXPECT_EQ(cells[16].toArray()[0].toString(), QStringLiteral("00F0"));
    EXPECT_EQ(cells[4].toArray()[11].toString(), QStringLiteral("00"));

    // A hidden frame is still dumped, with its caption as text.
    EXPECT_FALSE(control("Frame0(3)").value("visible").toBool());
    EXPECT_EQ(control("Frame0(3)").value("text").toString(),
              QStringLiteral("调试器单指令收发测试"));
    EXPECT_EQ(control("Text_xfl").value("tooltip").toString(), QStringLiteral("单位mA"));
    EXPECT_EQ(control("SSTab1").value("index").toInt(), kMainTab);

    const auto windows = events("window");
    // Whatever names are asked for, one window event is printed with the caption, the progress
    // value and maximum, and the tab.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].value("caption").toString(), QStringLiteral("Vantor校准软件"));
    EXPECT_EQ(windows[0].value("progress").toInt(), 36);
    EXPECT_EQ(windows[0].value("maximum").toInt(), 140);
    EXPECT_EQ(windows[0].value("tab").toInt(), kMainTab);
}

TEST_F(Script, DumpTellsWhetherAControlShowsItsWholeText) {
    find<QLineEdit>("Text_dsl")->setText(QStringLiteral("1.5"));
    find<QLineEdit>("Text_dsh")->setText(QStringLiteral("-1234567.125 mA, far wider than the box"));
    EXPECT_EQ(run("dump Text_dsl Text_dsh Command_read_all ProgressBar\n"), 0);
    EXPECT_FALSE(control("Text_dsl").value("clipped").toBool());
    EXPECT_TRUE(control("Text_dsh").value("clipped").toBool());
    // Compared as a value, so a missing field would fail where toBool would just read false.
    EXPECT_EQ(control("Command_read_all").value("clipped"), QJsonValue(false));
    // A control without a text of its own has no such field.
    EXPECT_FALSE(control("ProgressBar").contains("clipped"));
}

TEST_F(Script, DumpWithoutNamesCoversTheWholeModel) {
    // Without names, every control of windowModel is dumped, plus one window event.
    EXPECT_EQ(run("dump\n"), 0);
    QStringList dumped;
    for (const QJsonObject& e : events("control")) dumped << e.value("name").toString();
    for (const char* name : {"SSTab1", "Text_ds(2)", "Label4(10)", "Frame0(1)", "Timer_VOT",
                             "MSFlexGrid2", "StatusBar1", "ComboBox_pifu"})
        EXPECT_TRUE(dumped.contains(QLatin1String(name))) << name;
    EXPECT_EQ(dumped.size(), static_cast<qsizetype>(windowModel().size()));
    EXPECT_EQ(events("window").size(), 1u);
}

TEST_F(Script, StatusShownInTheWindowDump) {
    // The status set through StatusBarSink on the window's status bar reaches the window event.
    StatusBarSink status(*window->statusBar());
    status.setStatus("数据读取更新完毕。");
    EXPECT_EQ(run("dump Text_dsl\n"), 0);
    EXPECT_EQ(events("window")[0].value("status").toString(), QStringLiteral("数据读取更新完毕。"));
}

TEST_F(Script, EndingTheProgramStopsTheScript) {
    int clicks = 0;
    QObject::connect(find<QPushButton>("Command_jfd"), &QPushButton::clicked, [&] { ++clicks; });
    // Command_end ends the program, which stops the script: the later click and the bad command
    // never run, the run returns 0 and nothing is printed.
    EXPECT_EQ(run("click Command_end\nclick Command_jfd\nnonsense\n"), 0);
    // ends, kept by the fixture, counts how often the program ended.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(Script, QuitStopsTheScript) {
    // quit stops the script without ending the program, so ends stays 0 and the bad line is never
    // reached.
    EXPECT_EQ(run("quit\nnonsense\n"), 0);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(ends, 0);
}

TEST_F(Script, ShotSavesThePicture) {
    const QString file = programDir.filePath("main.png");
    EXPECT_EQ(run(QStringLiteral("shot %1\n").arg(file)), 0);
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    // The picture is in device pixels: the window size times its pixel ratio.
    EXPECT_EQ(image.size(), window->size() * window->devicePixelRatio());
    EXPECT_EQ(events("shot").size(), 1u);
    // A path into missing folders fails, and so does a window name that does not exist.
    EXPECT_NE(run(QStringLiteral("shot %1\n").arg(programDir.filePath("no/such/dir/x.png"))), 0);
    EXPECT_NE(run(QStringLiteral("shot %1 NoSuchWindow\n").arg(file)), 0);
}

TEST_F(Script, MessagesAndBeepsPrintedAndAcknowledged) {
    // The prompter writes to the same lines as the runner, so its events land in out.
    JsonPrompter prompter(lines);
    // Cleared after the prompter is built, so only the message and the beep are read.
    out.str({});
    prompter.message("请先读取数据，在进行写入操作。");
    prompter.beep(2000, 300);
    const auto all = events();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0],
              (QJsonObject{{"event", "message"}, {"text", "请先读取数据，在进行写入操作。"}}));
    EXPECT_EQ(all[1], (QJsonObject{{"event", "beep"}, {"hz", 2000}, {"ms", 300}}));
}

TEST_F(Script, QuestionsAnsweredAsTheScriptSaysAndPrinted) {
    JsonPrompter prompter(lines);
    // Given the prompter, the runner's answer command sets what the prompter replies; the third
    // argument is nullptr.
    ScriptRunner runner(*window, lines, nullptr, &prompter);
    out.str({});
    // Before any answer command, a question is answered yes.
    EXPECT_TRUE(prompter.ask("一")) << "yes unless told";
    EXPECT_EQ(runner.run("answer no\n"), 0);
    EXPECT_FALSE(prompter.ask("二"));
    EXPECT_FALSE(prompter.ask("三")) << "the answer holds until the next";
    EXPECT_EQ(runner.run("answer yes\n"), 0);
    EXPECT_TRUE(prompter.ask("四"));
    const auto asked = events("question");
    // Every question is printed with its answer, the first one included.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[1], (QJsonObject{{"event", "question"}, {"text", "二"}, {"answer", "no"}}));
    EXPECT_EQ(asked[3], (QJsonObject{{"event", "question"}, {"text", "四"}, {"answer", "yes"}}));

    // "answer maybe" and a bare "answer" make the run return 1, and so does an answer given to a
    // runner without a prompter.
    EXPECT_EQ(runner.run("answer maybe\n"), 1);
    EXPECT_EQ(runner.run("answer\n"), 1);
    ScriptRunner withoutPrompter(*window, lines);
    EXPECT_EQ(withoutPrompter.run("answer yes\n"), 1);
}

TEST_F(Script, ScriptFileThatCannotBeReadIsAnError) {
    ScriptRunner runner(*window, lines);
    // A missing script file fails the run with a single error event.
    EXPECT_NE(runner.runFile(programDir.filePath("missing.txt")), 0);
    EXPECT_EQ(events("error").size(), 1u);
}

}  // namespace
}  // namespace vantor::shell::testing
