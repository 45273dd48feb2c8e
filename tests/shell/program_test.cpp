/*
 * Runs the built program as a child process through the Program fixture. The fixture writes each
 * script to a file and starts the program with --script, an offscreen platform, its own
 * configuration folder and an empty ports folder. It parses standard output as one JSON event per
 * line. Tests check the exit code, control dumps, the last window or error event and the answers
 * to questions. Tests that touch the skin choice file run a copy of the program in a folder of its
 * own.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "program_run.h"

namespace {

using vantor::shell::testing::Outcome;
using vantor::shell::testing::Program;

// A fresh copy has no choice file beside it. Start-up must give a maximised window on tab 1 with
// an empty status, an empty skin box with index -1 and no message event, and it must not create
// pifu.csv.
TEST_F(Program, WithoutAChoiceFileOpensMaximisedOnTheMainPageWithNoSkin) {
    const QString program = programCopy();
    const Outcome r = run("dump SSTab1 ComboBox_pifu\n", {}, program);
    EXPECT_EQ(r.exitCode, 0);
    const QJsonObject window = r.last("window");
    EXPECT_TRUE(window.value("maximized").toBool());
    EXPECT_EQ(window.value("tab").toInt(), 1);
    EXPECT_EQ(window.value("status").toString(), QString());
    EXPECT_EQ(r.control("SSTab1").value("index").toInt(), 1);
    EXPECT_EQ(r.control("ComboBox_pifu").value("text").toString(), QString());
    EXPECT_EQ(r.control("ComboBox_pifu").value("index").toInt(), -1);
    for (const QJsonObject& e : r.events)
        EXPECT_NE(e.value("event").toString(), QStringLiteral("message"));
    EXPECT_FALSE(QFile::exists(QFileInfo(program).dir().filePath("pifu.csv")));
}

// Frame0(3), the third tab and the raw page follow the --service option. The script's tab 2 only
// takes effect when that tab can be chosen; otherwise tab 0 remains and the run still ends with 0.
TEST_F(Program, ServiceOptionShowsTheRawPageAndTheConsole) {
    const struct {
        QStringList options;
        bool shown;
    } cases[] = {{{}, false}, {{"--service"}, true}};
    for (const auto& c : cases) {
        const Outcome r =
            run("tab 0\ndump Frame0(3) Command_D_SEND SSTab1\ntab 2\ndump Picture2\n", c.options);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.control("Frame0(3)").value("visible").toBool(), c.shown);
        EXPECT_EQ(r.control("SSTab1").value("tabsVisible").toVariant().toList().at(2).toBool(),
                  c.shown);
        EXPECT_EQ(r.control("Picture2").value("visible").toBool(), c.shown);
        EXPECT_EQ(r.last("window").value("tab").toInt(), c.shown ? 2 : 0);
    }
}

// With no demo bench and an empty ports folder there is no device, yet sending from the console
// must end normally and put Err in the receive field.
TEST_F(Program, ConsoleSendsThroughTheLinkWithoutADebugger) {
    const Outcome r = run("tab 0\nclick Command_D_SEND\ndump Text_d_recv\n", {"--service"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.control("Text_d_recv").value("text").toString(), QStringLiteral("Err"));
}

// A control name that does not exist fails the run, and the error event gives the script line,
// counted from 1.
TEST_F(Program, ErrorsEndWithANonZeroStatus) {
    const Outcome r = run("click Nothing\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.last("error").value("line").toInt(), 1);
}

// The end button quits before the following dump, so not even a window event is printed, and the
// status is still 0.
TEST_F(Program, EndButtonEndsTheProgram) {
    const Outcome r = run("click Command_end\ndump Text_dsl\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.events.empty());
}

// The demo board's configuration is saved to board.json, Text_lvbo is then changed and compared
// against the file, and one differing field is reported. With answer no, the first end click keeps
// the program and the next dump runs. With answer yes, the second end click quits before the last
// dump, which leaves two Text_lvbo dumps.
TEST_F(Program, ConfigurationWindowAndTheCloseQuestionOnTheDemoBench) {
    const QString file = dir.filePath("board.json");
    const Outcome r = run(QStringLiteral("click Command1_find_com\n"
                                         "click Command_read_all\n"
                                         "click Command_config\n"
                                         "type Text_config_file %1\n"
                                         "click Command_config_save\n"
                                         "type Text_lvbo 19\n"
                                         "click Command_config_compare_fields\n"
                                         "dump Text_lvbo Label_config_result Check_config_id\n"
                                         "answer no\n"
                                         "click Command_end\n"
                                         "dump Text_lvbo\n"
                                         "answer yes\n"
                                         "click Command_end\n"
                                         "dump Text_lvbo\n")
                              .arg(file),
                          {"--demo"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(r.control("Text_lvbo").value("changed"), QJsonValue(true));
    EXPECT_EQ(r.control("Label_config_result").value("text").toString(), "1 项不同");
    EXPECT_EQ(r.control("Check_config_id").value("checked"), QJsonValue(false));
    std::vector<QString> answers, dumpsAfter;
    for (const QJsonObject& e : r.events) {
        if (e.value("event").toString() == QLatin1String("question"))
            answers.push_back(e.value("answer").toString());
    }
    EXPECT_EQ(answers, (std::vector<QString>{"no", "yes"}));
    // "No" kept the program: the dump after it ran; "yes" ended it before the last dump.
    int lvboDumps = 0;
    for (const QJsonObject& e : r.events)
        lvboDumps += e.value("name").toString() == QLatin1String("Text_lvbo");
    EXPECT_EQ(lvboDumps, 2);
}

// The demo bench applies the points 0 and 100 itself. Column 2 must show 4.0000 and 20.0000 for
// them and column 6 the verdict, and the run list must hold one as-found run that ends in the
// failing verdict.
TEST_F(Program, VerificationOnTheDemoBenchAppliesEachInputItself) {
    const Outcome r =
        run("click Command1_find_com\n"
            "click Command_read_all\n"
            "click Command_verify\n"
            "type Text_verify_points 0, 100\n"
            "type Text_verify_settle 0.3\n"
            "click Command_verify_as_found\n"
            "dump Table_verify_points List_verify_runs Label_verify_result\n",
            {"--demo"});
    EXPECT_EQ(r.exitCode, 0);
    const QJsonArray rows = r.control("Table_verify_points").value("cells").toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toArray()[2].toString(), QStringLiteral("4.0000"));
    EXPECT_EQ(rows[1].toArray()[2].toString(), QStringLiteral("20.0000"));
    // The factory board does not know its sensor's zero: it fails at the bottom of the range.
    EXPECT_EQ(rows[0].toArray()[6].toString(), QStringLiteral("不合格"));
    const QJsonArray runs = r.control("List_verify_runs").value("items").toArray();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].toString().contains(QStringLiteral("来料校验")));
    EXPECT_TRUE(runs[0].toString().endsWith(QStringLiteral("不合格")));
    EXPECT_EQ(r.control("Label_verify_result").value("clipped"), QJsonValue(false));
    // Nobody was asked: the demo bench set each input.
    for (const QJsonObject& e : r.events) EXPECT_NE(e.value("event").toString(), "question");
}

// Finding a port on the demo bench gives port 1 and a green find button. Reading then enables
// writing, fills the type and sets the status text.
TEST_F(Program, DemoBenchConnectsAndReads) {
    const Outcome r =
        run("click Command1_find_com\n"
            "dump Com Command1_find_com\n"
            "click Command_read_all\n"
            "dump Command_write_all ComboBox_type Text_AMP\n",
            {"--demo"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.control("Com").value("text").toString(), QStringLiteral("1"));
    EXPECT_EQ(r.control("Command1_find_com").value("colour").toString(), QStringLiteral("#00FF00"));
    EXPECT_TRUE(r.control("Command_write_all").value("enabled").toBool());
    EXPECT_EQ(r.control("ComboBox_type").value("text").toString(), QStringLiteral("压力类型"));
    EXPECT_EQ(r.last("window").value("status").toString(), QStringLiteral("数据读取更新完毕。"));
}

// This test runs the real program, not a copy, so the choice file beside it is saved first and
// then written back, or removed if there was none. A choice kept in the configuration folder lies
// in the fixture's temporary folder and goes away with it.
TEST_F(Program, SkinPickRemembered) {
    // The choice file sits beside the program (or, where that folder cannot be written, in the
    // configuration folder): keep whatever choice was there before this test.
    const QString beside = QFileInfo(QStringLiteral(VANTOR_PROGRAM)).dir().filePath("pifu.csv");
    std::optional<QByteArray> before;
    if (QFile f(beside); f.open(QIODevice::ReadOnly)) before = f.readAll();

    Outcome r = run("tab 0\npick ComboBox_pifu qq2009.she\n");
    EXPECT_EQ(r.exitCode, 0);
    r = run("dump ComboBox_pifu\n");
    EXPECT_EQ(r.control("ComboBox_pifu").value("text").toString(), QStringLiteral("qq2009.she"));

    QFile::remove(beside);
    if (before) {
        QFile f(beside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*before);
    }
}

// Files start-up reads that are not what they should be: a FIFO (a read would wait for a writer
// for ever), a link to /dev/zero (a read would never end) and one far too big. Start-up reads none
// of them, runs without a remembered skin and with the factory access code, and leaves each as it
// was.
enum class StartUpFile { ChoiceBesideProgram, ChoiceInConfiguration, Settings };
enum class Oddity { Fifo, LinkToDevZero, Oversized };

struct OddFileCase {
    StartUpFile file;
    Oddity oddity;
};

// The arrays are indexed by enum value, so they must list the names in the same order as
// StartUpFile and Oddity.
std::string oddCaseName(const OddFileCase& c) {
    static const char* const files[] = {"ChoiceBesideProgram", "ChoiceInConfiguration", "Settings"};
    static const char* const oddities[] = {"Fifo", "LinkToDevZero", "Oversized"};
    return std::string(files[int(c.file)]) + oddities[int(c.oddity)];
}

// gtest uses this to print a parameter in failure messages instead of its raw bytes.
void PrintTo(const OddFileCase& c, std::ostream* os) {
    *os << oddCaseName(c);
}

class OddStartUpFile : public Program, public ::testing::WithParamInterface<OddFileCase> {
  protected:
    // The configuration paths sit under dir/config, which runFile passes to the program as
    // XDG_CONFIG_HOME.
    QString path(const QString& program) const {
        switch (GetParam().file) {
            case StartUpFile::ChoiceBesideProgram:
                return QFileInfo(program).dir().filePath("pifu.csv");
            case StartUpFile::ChoiceInConfiguration:
                return dir.filePath("config/Vantor/vantor/pifu.csv");
            case StartUpFile::Settings:
                return dir.filePath("config/Vantor/vantor.conf");
        }
        return {};
    }
    // What would be read: a skin, or settings whose access code is "ABCDE", not the factory one.
    QByteArray content() const {
        if (GetParam().file != StartUpFile::Settings) return "aero.she\r\n";
        return "[service]\naccessCodeHash=00112233$"
               "a7a3082c5a373cc9509321fb4e7bad469cdb4f1a2ff6c6d505165fb10e9171e3\n";
    }
    // A FIFO is made with owner-only rights. The oversized file is the real content followed by
    // one mebibyte of newlines, so only its size makes it odd.
    void make(const QString& file) const {
        QDir().mkpath(QFileInfo(file).path());
        switch (GetParam().oddity) {
            case Oddity::Fifo:
                ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
                break;
            case Oddity::LinkToDevZero:
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file));
                break;
            case Oddity::Oversized: {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(content());
                f.write(QByteArray(1 << 20, '\n'));
                break;
            }
        }
    }
    // What the file is, to see that start-up left it alone.
    static QString kindOf(const QString& file) {
        const QFileInfo info(file);
        if (info.isSymLink()) return "link to " + info.symLinkTarget();
        struct stat st {};
        if (lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
            return QStringLiteral("fifo");
        return QStringLiteral("file of %1 bytes").arg(info.size());
    }
};

// The 20-second limit, instead of the default minute, makes a start-up that hangs on the FIFO fail
// sooner. The empty skin box shows that no choice was read.
TEST_P(OddStartUpFile, IsNeitherReadNorWrittenAndStartUpGoesOn) {
    const QString program = programCopy();
    const QString file = path(program);
    make(file);
    const QString before = kindOf(file);

    const Outcome r = run("dump ComboBox_pifu\ntab 0\ntype ComboBox_pifu TARVO\ndump Frame0(0)\n",
                          {}, program, 20000);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.control("ComboBox_pifu").value("text").toString(), QString());
    EXPECT_TRUE(r.control("Frame0(0)").value("enabled").toBool()) << "the factory code unlocks";
    EXPECT_EQ(kindOf(file), before);
}

// Each case is named from its file and oddity, such as ChoiceBesideProgramFifo.
INSTANTIATE_TEST_SUITE_P(
    Files, OddStartUpFile,
    ::testing::Values(OddFileCase{StartUpFile::ChoiceBesideProgram, Oddity::Fifo},
                      OddFileCase{StartUpFile::ChoiceBesideProgram, Oddity::LinkToDevZero},
                      OddFileCase{StartUpFile::ChoiceBesideProgram, Oddity::Oversized},
                      OddFileCase{StartUpFile::ChoiceInConfiguration, Oddity::Fifo},
                      // Not a settings file linked to a device: a program that wrote its
                      // settings through the link would, run as root, replace the device.
                      OddFileCase{StartUpFile::Settings, Oddity::Fifo},
                      OddFileCase{StartUpFile::Settings, Oddity::Oversized}),
    [](const ::testing::TestParamInfo<OddFileCase>& test) { return oddCaseName(test.param); });

// The choice file beside the copy is a link to a file holding china.she, and start-up shows that
// skin through the link. A new pick must put a regular file holding aero.she in the link's place
// and leave the target's bytes unchanged.
TEST_F(Program, ASkinPickReplacesAChoiceFileLinkAndLeavesItsTargetAlone) {
    const QString program = programCopy();
    const QString choice = QFileInfo(program).dir().filePath("pifu.csv");
    const QString target = dir.filePath("shared-choice.csv");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("china.she\r\n");
    }
    ASSERT_TRUE(QFile::link(target, choice));

    const Outcome r = run("dump ComboBox_pifu\ntab 0\npick ComboBox_pifu aero.she\n", {}, program);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.control("ComboBox_pifu").value("text").toString(), QStringLiteral("china.she"));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("china.she\r\n"));
    EXPECT_FALSE(QFileInfo(choice).isSymLink());
    QFile written(choice);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("aero.she\r\n"));
}

}  // namespace
