// The marks of fields that do not hold what the board holds, and the question before closing
// while such fields are neither on the board nor in a file.
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "config/ui/config_frames.h"
#include "config_bench.h"
#include "shell/script_runner.h"
#include "shell/skins.h"
#include "sim/faults.h"

namespace vantor::testing {
namespace {

// A fixture that reads the change marks through the changed tracker and through the automation's
// dump of a control.
class ChangedMarks : public ConfigBench {
  protected:
    std::vector<std::string> markedFields() const {
        // Lists the marked fields in kept-parameter order, not in the order they were edited. That
        // order is why the expected lists below put Text_pga before Text_gain.
        std::vector<std::string> out;
        for (const editor::Parameter* p : editor::keptParameters())
            if (changed->isMarked(*p)) out.push_back(std::string(p->field));
        return out;
    }
    // What the automation's dump tells of a control.
    QJsonValue dumpedChanged(const char* name) {
        std::ostringstream out;
        // The runner writes to a stream that is thrown away; only the "changed" entry of its
        // description of the control is returned.
        shell::JsonLines json(out);
        shell::ScriptRunner runner(*window, json, session.get());
        return runner.describeControl(QString::fromLatin1(name))[QStringLiteral("changed")];
    }
    using Names = std::vector<std::string>;
};

TEST_F(ChangedMarks, FollowEditsLoadsWritesAndReads) {
    type("Text_lvbo", "7");
    // There are no board values to compare against yet, so an edit marks nothing.
    EXPECT_EQ(markedFields(), Names{}) << "nothing is known of the board before a read all";

    readAll();
    EXPECT_EQ(markedFields(), Names{});
    EXPECT_EQ(dumpedChanged("Text_lvbo"), QJsonValue(false));
    const QString filter = find<QLineEdit>("Text_lvbo")->text();

    // The new value is chosen to differ from whatever the board holds.
    type("Text_lvbo", filter == QLatin1String("9") ? "8" : "9");
    EXPECT_EQ(markedFields(), Names{"Text_lvbo"});
    EXPECT_EQ(dumpedChanged("Text_lvbo"), QJsonValue(true));
    type("Text_lvbo", filter);
    EXPECT_EQ(markedFields(), Names{}) << "back to the board's value";

    // A text with no valid value also counts as changed.
    type("Text_gain", "abc");
    pick("ComboBox_pga", find<QComboBox>("ComboBox_pga")->currentIndex() == 2 ? "8" : "4");
    EXPECT_EQ(markedFields(), (Names{"Text_pga", "Text_gain"}));
    // The combo box is marked under its parameter's field name, Text_pga, while the dump is asked
    // by the control's own name.
    EXPECT_EQ(dumpedChanged("ComboBox_pga"), QJsonValue(true)) << "the list the engineer sees";
    type("Text_gain", "1.25");

    writeAll();
    EXPECT_EQ(markedFields(), Names{}) << "the board holds what was written";

    // A file with another filter coefficient, loaded after a read all.
    type("Text_lvbo", "5");
    saveTo(path("five.json"));
    readAll();
    EXPECT_EQ(markedFields(), Names{});
    // The file holds 5, but the last read all took the board's value, so loading the file marks
    // the filter coefficient.
    loadFrom(path("five.json"), false, false);
    EXPECT_EQ(markedFields(), Names{"Text_lvbo"});
    readAll();
    EXPECT_EQ(markedFields(), Names{});
}

// A write all that did not go through leaves every mark where it was, whether its writes reached
// the board before it ended or not (unsaved, they are gone after the next power cycle), and closing
// still asks; the next write all that goes through clears them.
TEST_F(ChangedMarks, StayAfterAWriteAllThatDidNotGoThrough) {
    // The three ways this test makes a write all end without going through.
    enum class Ending { WriteNotAnswered, Stopped, SaveNotConfirmed };
    struct Case {
        const char* what;
        Ending ending;
        std::string message;  // the message it ends with, if any
    };
    const std::vector<Case> cases = {
        {"a write the board does not answer", Ending::WriteNotAnswered, "写入数据出错了"},
        {"stopped", Ending::Stopped, ""},
        {"a save the board does not confirm", Ending::SaveNotConfirmed,
         "板卡没有确认保存命令，参数可能没有保存到板卡，请重新写入。"},
    };
    const std::vector<std::string> question{ui::CloseQuestion::kQuestion.toStdString()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        readAll();
        // Written before the filter coefficient (0x18), the filter coefficient, written after.
        type("Text_gain", find<QLineEdit>("Text_gain")->text() == "1.250" ? "1.5" : "1.25");
        type("Text_lvbo", find<QLineEdit>("Text_lvbo")->text() == "7" ? "6" : "7");
        type("Text_xfh", find<QLineEdit>("Text_xfh")->text() == "21.250" ? "21.5" : "21.25");
        const Names marked{"Text_lvbo", "Text_gain", "Text_xfh"};
        ASSERT_EQ(markedFields(), marked);

        // Atomic because the fault plan runs on the thread that talks to the board, while this
        // thread polls the flag.
        std::atomic<bool> gainSent = false;
        sim::FaultSettings faults;
        faults.planned = [&c, &gainSent](std::string_view command, int) {
            const bool silent =
                (c.ending == Ending::WriteNotAnswered && command.starts_with("OWIWA=24N")) ||
                (c.ending == Ending::SaveNotConfirmed && command == "OWIWA=255N=3D=5E=8F=170G=9");
            // Sets the flag for the gain's write, then holds its reply back so the cancel below
            // lands while the write waits.
            if (c.ending == Ending::Stopped && command.starts_with("OWIWA=109N")) {
                gainSent = true;
                // The stop arrives while the gain's write waits for its reply.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            return silent ? std::vector<sim::Fault>{sim::Fault::BoardSilent}
                          : std::vector<sim::Fault>{};
        };
        host.setFaultSettings(faults);
        prompter.clear();
        if (c.ending == Ending::Stopped) {
            // The button is clicked directly so control returns while the write is under way. The
            // loop then pumps events until the gain's write has been sent.
            find<QAbstractButton>("Command_write_all")->click();
            while (!gainSent) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            click("Command_cancel");
            EXPECT_EQ(status.status(), "校准全写已停止：板卡已重新上电，保存的参数没有改变。");
        } else {
            click("Command_write_all");
        }
        // Clears the faults so the next pass and the final write all talk to a board that answers.
        host.setFaultSettings({});
        EXPECT_EQ(prompter.messages(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});

        EXPECT_EQ(markedFields(), marked);
        EXPECT_EQ(dumpedChanged("Text_gain"), QJsonValue(true));
        // The answer "no" refuses the close, so endActions must stay at zero.
        prompter.setAnswer(false);
        click("Command_end");
        EXPECT_EQ(prompter.questions(), question);
        EXPECT_EQ(endActions, 0);
    }
    prompter.clear();
    // A write all that goes through clears every mark left by the failed ones.
    writeAll();
    EXPECT_EQ(markedFields(), Names{});
}

TEST_F(ChangedMarks, ShowInEverySkin) {
    readAll();
    auto* filter = find<QLineEdit>("Text_lvbo");
    const QString board = filter->text();
    const QString other = board == QLatin1String("9") ? QStringLiteral("8") : QStringLiteral("9");
    // The colour at the box's edge, where the mark draws its border.
    const auto edge = [filter] { return filter->grab().toImage().pixelColor(1, 1); };
    const QColor markBorder(0xff, 0x99, 0x00);
    QStringList skins = shell::skinNames();
    // An empty name stands for no style sheet at all.
    skins.prepend(QString());  // no skin
    for (const QString& skin : skins) {
        qApp->setStyleSheet(skin.isEmpty() ? QString() : *shell::skinStyleSheet(skin));
        settle();
        // The box holds the board's value first, so the plain colour is measured with no mark.
        type("Text_lvbo", board);
        const QColor plain = edge();
        type("Text_lvbo", other);
        ASSERT_TRUE(changed->isMarked(*editor::findByField("Text_lvbo")));
        EXPECT_EQ(edge(), markBorder) << "skin " << skin.toStdString();
        EXPECT_NE(plain, markBorder) << "skin " << skin.toStdString();
    }
    // Resets the application-wide style sheet so later tests draw without a skin.
    qApp->setStyleSheet(QString());
}

// What happened before closing.
enum class Before { EditedWithoutRead, Read, ReadAndEdited, Saved, SavedAndEditedAgain, Written };
struct CloseCase {
    const char* what;
    Before before;
    // Whether the close should ask the question for this case.
    bool asks;
};

class Closing : public ConfigBench, public ::testing::WithParamInterface<CloseCase> {
  protected:
    // Brings the bench into the given state. Each edit flips the filter coefficient away from its
    // current text, so the field always differs from the board.
    void prepare(Before before) {
        if (before == Before::EditedWithoutRead) {
            type("Text_lvbo", "7");
            return;
        }
        readAll();
        if (before == Before::Read) return;
        type("Text_lvbo", find<QLineEdit>("Text_lvbo")->text() == QLatin1String("7") ? "6" : "7");
        if (before == Before::Saved || before == Before::SavedAndEditedAgain)
            saveTo(path("fields.json"));
        // The edit comes after the save, so the fields no longer match the file.
        if (before == Before::SavedAndEditedAgain) type("Text_gain", "1.75");
        if (before == Before::Written) writeAll();
    }
};

TEST_P(Closing, AsksOnlyWhileChangedFieldsAreNeitherOnTheBoardNorInAFile) {
    const CloseCase& c = GetParam();
    prepare(c.before);
    const std::vector<std::string> question{ui::CloseQuestion::kQuestion.toStdString()};

    // "No" keeps the program and its window, from the button and from the window's close.
    prompter.clear();
    prompter.setAnswer(false);
    click("Command_end");
    EXPECT_EQ(prompter.questions(), c.asks ? question : std::vector<std::string>{});
    EXPECT_EQ(endActions, c.asks ? 0 : 1);
    // The cases that do not ask end on the first close, so the rest applies only to cases that
    // ask.
    if (!c.asks) return;
    prompter.clear();
    // A refused close returns false and leaves the window open.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompter.questions(), question);
    EXPECT_FALSE(window->ended());
    EXPECT_EQ(endActions, 0);
    // A read all still works after the refusal, showing the window was kept and not just hidden.
    click("Command_read_all");  // the bench still works
    EXPECT_EQ(status.status(), "数据读取更新完毕。");

    // "Yes" ends it.
    type("Text_lvbo", find<QLineEdit>("Text_lvbo")->text() == QLatin1String("7") ? "6" : "7");
    prompter.clear();
    prompter.setAnswer(true);
    // This close ends the program only because the answer is "yes"; the edit just before makes
    // sure the question is asked again.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompter.questions(), question);
    EXPECT_EQ(endActions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Closing,
    ::testing::Values(CloseCase{"edited before any read all", Before::EditedWithoutRead, false},
                      CloseCase{"read, not edited", Before::Read, false},
                      CloseCase{"read and edited", Before::ReadAndEdited, true},
                      CloseCase{"edited, saved to a file", Before::Saved, false},
                      CloseCase{"saved, edited again", Before::SavedAndEditedAgain, true},
                      CloseCase{"edited, written to the board", Before::Written, false}),
    [](const auto& info) {
        // Turns the case description into a valid test name, as in the file tests.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace vantor::testing
