#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>
#include <vector>

// Runs the program itself in its automation mode, as bench scripts and end-to-end tests do.
namespace {

struct Outcome {
    int exitCode = -1;
    std::vector<QJsonObject> events;
    QJsonObject control(const char* name) const {
        for (const QJsonObject& e : events)
            if (e.value("event").toString() == QLatin1String("control") &&
                e.value("name").toString() == QLatin1String(name))
                return e;
        ADD_FAILURE() << "no dump of " << name;
        return {};
    }
    QJsonObject last(const char* event) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->value("event").toString() == QLatin1String(event)) return *it;
        ADD_FAILURE() << "no event " << event;
        return {};
    }
};

class Program : public ::testing::Test {
  protected:
    // A copy of the program in a folder of its own: no choice file from another run beside it.
    QString programCopy() {
        QDir(dir.path()).mkpath("program");
        const QString copy = dir.filePath("program/vantor");
        EXPECT_TRUE(QFile::copy(QStringLiteral(VANTOR_PROGRAM), copy));
        return copy;
    }
    Outcome run(const QString& script, QStringList options = {},
                const QString& program = QStringLiteral(VANTOR_PROGRAM)) {
        const QString path = dir.filePath("script.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        // An empty ports folder: no real serial device of this machine takes part.
        QDir(dir.path()).mkpath("ports");
        env.insert("VANTOR_PORTS_DIR", dir.filePath("ports"));
        process.setProcessEnvironment(env);
        options << "--script" << path;
        process.start(program, options);
        EXPECT_TRUE(process.waitForFinished(60000));
        Outcome r;
        r.exitCode = process.exitCode();
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const QJsonDocument doc = QJsonDocument::fromJson(line);
            EXPECT_TRUE(doc.isObject()) << line.toStdString();
            r.events.push_back(doc.object());
        }
        return r;
    }
    QTemporaryDir dir;
};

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

TEST_F(Program, ConsoleSendsThroughTheLinkWithoutADebugger) {
    const Outcome r = run("tab 0\nclick Command_D_SEND\ndump Text_d_recv\n", {"--service"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.control("Text_d_recv").value("text").toString(), QStringLiteral("Err"));
}

TEST_F(Program, ErrorsEndWithANonZeroStatus) {
    const Outcome r = run("click Nothing\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.last("error").value("line").toInt(), 1);
}

TEST_F(Program, EndButtonEndsTheProgram) {
    const Outcome r = run("click Command_end\ndump Text_dsl\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.events.empty());
}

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

}  // namespace
