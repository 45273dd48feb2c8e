// Read all and write all over a pseudo-terminal: px27-sim serves a simulated board, the program
// runs bench scripts in its automation mode, and this driver reads the JSON lines it prints.
// What one run writes must come back, after the board has been powered off and on, in a
// second run of the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <vector>

// Readable failures for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

// kStartMs bounds every single wait: a process start, a line from the simulator, bytes written, or
// the wait after a kill. kRunMs bounds one whole scripted run of the program.
constexpr int kStartMs = 10000;
constexpr int kRunMs = 60000;

// Builds the single QCoreApplication on first call and keeps it for the whole test binary. The
// argc and argv values are static because QCoreApplication keeps references to them for as long as
// it lives. Every SetUp calls this so the QProcess members have an application instance.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "editor_e2e";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// What one run of the program printed: the controls of its dumps (the last dump of each name
// wins), the window of the last dump, and every other event in order.
struct ProgramRun {
    // Stays -1 when the program did not start or did not finish, because runScript then returns
    // this run unfilled.
    int exitCode = -1;
    // Each map keys the dumped controls by name and keeps the window object under the empty
    // string, where status() looks for it.
    std::vector<std::map<QString, QJsonObject>> dumps;  // one per dump command
    // Every line whose event is neither control nor window, such as message and refused, kept in
    // output order.
    std::vector<QJsonObject> events;
    // Standard error of the run, streamed into assertion messages when the exit code is not 0.
    QString errors;

    // A name missing from the dump gives "(not dumped)", so a failed comparison prints a readable
    // value instead of matching an empty text. An index past the last dump makes at() throw.
    QString text(std::size_t dump, const QString& name) const {
        const auto& d = dumps.at(dump);
        const auto it = d.find(name);
        return it == d.end() ? QStringLiteral("(not dumped)")
                             : it->second.value(QStringLiteral("text")).toString();
    }
    // A missing control gives an empty object, so value(...).toBool() is false and toString() is
    // empty.
    QJsonObject control(std::size_t dump, const QString& name) const {
        const auto& d = dumps.at(dump);
        const auto it = d.find(name);
        return it == d.end() ? QJsonObject() : it->second;
    }
    // Reads the window object, which runScript stores under the empty name.
    QString status(std::size_t dump) const {
        return control(dump, QString()).value(QStringLiteral("status")).toString();
    }
    // Collects the given key from each event of the given kind, in output order. For example,
    // eventsOf("refused", "name") lists the controls whose action was refused.
    std::vector<QString> eventsOf(const char* kind, const char* key) const {
        std::vector<QString> out;
        for (const auto& e : events)
            if (e.value(QStringLiteral("event")).toString() == QLatin1String(kind))
                out.push_back(e.value(QLatin1String(key)).toString());
        return out;
    }
};

// Each test gets a fresh temporary directory holding a ports subdirectory, its own simulator and
// its own board.bin. Board state therefore carries over between the runs inside one test, but
// never from one test to the next.
class EditorEndToEnd : public ::testing::Test {
  protected:
    // Separate channels keep the simulator's standard error out of the lines simLine reads. Setup
    // only passes once the first line the simulator prints is an absolute device path.
    void SetUp() override {
        application();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("ports")));
        sim_.setProcessChannelMode(QProcess::SeparateChannels);
        sim_.start(
            QStringLiteral(PX27_SIM_PATH),
            {QStringLiteral("--ports"), portsDir(), QStringLiteral("--port"), QStringLiteral("1"),
             QStringLiteral("--board-file"), dir_.filePath(QStringLiteral("board.bin"))});
        ASSERT_TRUE(sim_.waitForStarted(kStartMs)) << "px27-sim did not start";
        // The device path is not kept. Waiting for it only makes sure the simulator is serving
        // before any program run searches the ports directory.
        const auto device = simLine();
        ASSERT_TRUE(device && device->startsWith(QLatin1Char('/')))
            << sim_.readAllStandardError().toStdString();
    }

    // Returns early if the simulator already ended. Otherwise it waits up to 5 s after closing its
    // input and kills it only if it is still running then.
    void TearDown() override {
        if (sim_.state() == QProcess::NotRunning) return;
        sim_.closeWriteChannel();  // end of input ends the bench
        if (!sim_.waitForFinished(5000)) {
            sim_.kill();
            sim_.waitForFinished(5000);
        }
    }

    QString portsDir() const { return dir_.filePath(QStringLiteral("ports")); }

    // Blocks until a whole line is buffered, allowing kStartMs for each readyRead. It gives
    // nullopt on a timeout or when the process closes. trimmed() drops the line ending.
    std::optional<QString> simLine() {
        while (!sim_.canReadLine())
            if (!sim_.waitForReadyRead(kStartMs)) return std::nullopt;
        return QString::fromUtf8(sim_.readLine()).trimmed();
    }
    // One command to the bench's console; its one-line answer.
    QString bench(const QString& command) {
        // The newline ends the command, and the answer is read back as one line. A timeout gives
        // "(no answer)", so a comparison with "ok" fails with a visible value.
        sim_.write((command + QLatin1Char('\n')).toUtf8());
        sim_.waitForBytesWritten(kStartMs);
        return simLine().value_or(QStringLiteral("(no answer)"));
    }

    // Runs the program on a script and collects what it printed.
    ProgramRun runScript(const QStringList& lines) {
        // The counter gives each run its own file (script1.txt, script2.txt, ...), so a second run
        // in the same test never overwrites the first script.
        const QString path = dir_.filePath(QStringLiteral("script%1.txt").arg(++scripts_));
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        file.close();

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run its windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        // The program gets the same ports directory as the simulator, which is how it finds the
        // simulated port.
        program.start(QStringLiteral(VANTOR_PATH),
                      {QStringLiteral("--script"), path, QStringLiteral("--ports"), portsDir()});
        ProgramRun run;
        // If the start fails, the short-circuit skips the finish wait. Either failure kills the
        // program and returns the run with exitCode -1 and no dumps, so the caller's exit-code
        // assertion stops the test.
        if (!program.waitForStarted(kStartMs) || !program.waitForFinished(kRunMs)) {
            program.kill();
            program.waitForFinished(kStartMs);
            ADD_FAILURE() << "the program did not run to its end";
            return run;
        }
        run.exitCode = program.exitCode();
        run.errors = QString::fromUtf8(program.readAllStandardError());
        std::map<QString, QJsonObject> dump;
        // Output is parsed once, after the program has ended. A line that is not valid JSON
        // becomes an empty object, and its empty event lands in events.
        for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString event = o.value(QStringLiteral("event")).toString();
            // Control lines build up the pending dump, and a repeated name overwrites the earlier
            // one. A window line closes the dump: it is stored under the empty name, the dump is
            // pushed, and a new one starts. Controls printed after the last window line are
            // dropped.
            if (event == QLatin1String("control")) {
                dump[o.value(QStringLiteral("name")).toString()] = o;
            } else if (event == QLatin1String("window")) {
                dump[QString()] = o;
                run.dumps.push_back(std::move(dump));
                dump.clear();
            } else {
                run.events.push_back(o);
            }
        }
        return run;
    }

    // Removed together with the board file and scripts when the fixture is destroyed.
    QTemporaryDir dir_;
    QProcess sim_;
    int scripts_ = 0;
};

// Scan for the debugger, then read all. Every script that needs board values begins with these two
// clicks.
const QStringList kConnectAndRead = {QStringLiteral("click Command1_find_com"),
                                     QStringLiteral("click Command_read_all")};

QStringList concat(std::initializer_list<QStringList> parts) {
    QStringList out;
    for (const auto& p : parts) out += p;
    return out;
}

TEST_F(EditorEndToEnd, ScanFindsTheDebuggerAndFillsTheMeters) {
    const QStringList meterBoxes = {QStringLiteral("Text_A_ADL"), QStringLiteral("Text_A_ADH"),
                                    QStringLiteral("Text_A_DSL"), QStringLiteral("Text_A_DSH"),
                                    QStringLiteral("Text_A_ADP"), QStringLiteral("Text_V_ADL"),
                                    QStringLiteral("Text_V_ADH"), QStringLiteral("Text_V_DSL"),
                                    QStringLiteral("Text_V_DSH"), QStringLiteral("Text_V_ADP")};
    // Only the scan runs, without a read all. The single window line yields exactly one dump.
    const auto run = runScript({QStringLiteral("click Command1_find_com"),
                                QStringLiteral("dump Com ") + meterBoxes.join(QLatin1Char(' ')),
                                QStringLiteral("quit")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.status(0), QStringLiteral("当前端口1与调试器连接成功！请继续点击 全部读取更新 "));
    EXPECT_TRUE(run.control(0, QString())
                    .value(QStringLiteral("caption"))
                    .toString()
                    .endsWith(QStringLiteral("/已建立连接!")));
    // "1" is the port number the simulator was started with in SetUp.
    EXPECT_EQ(run.text(0, QStringLiteral("Com")), QStringLiteral("1"));
    // Only checks that each meter text parses as a number, not its value.
    for (const QString& box : meterBoxes) {
        SCOPED_TRACE(box.toStdString());
        const QString value = run.text(0, box);
        bool number = false;
        value.toDouble(&number);
        EXPECT_TRUE(number) << value.toStdString();
    }
}

TEST_F(EditorEndToEnd, WrittenParametersComeBackAfterAPowerCycle) {
    // The edits: field, what is typed or picked, what a later read all shows.
    struct Edit {
        const char* field;
        const char* command;
        const char* value;
        const char* shown;
    };
    // The shown text differs from the typed one where a field shows fixed decimals: 1.25 reads
    // back as 1.250, and 21.25 as 21.250.
    const std::vector<Edit> edits = {
        {"Text_dsh", "type", "250", "250"},          {"Text_gain", "type", "1.25", "1.250"},
        {"Text_id", "type", "20240917", "20240917"}, {"Text_pianyi", "type", "-0.75", "-0.75"},
        {"Text_xfh", "type", "21.25", "21.250"},     {"Text_lvbo", "type", "12", "12"},
        {"ComboBox_pga", "pick", "64", "64"},        {"ComboBox_fdp", "pick", "0.000", "0.000"},
        {"ComboBox_num", "pick", "4", "4"},          {"ComboBox_xfe", "pick", "关闭", "关闭"},
    };
    QStringList editLines;
    QStringList names;
    for (const auto& e : edits) {
        editLines << QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(e.command), QLatin1String(e.field),
                              QString::fromUtf8(e.value));
        names << QLatin1String(e.field);
    }
    // The four extra fields are not typed directly. The second run expects them to follow the
    // edits, e.g. Text_iuh shows 250 like Text_dsh, and Text_pga shows 6 after ComboBox_pga was
    // picked as 64.
    const QString dumpEdited = QStringLiteral("dump ") + names.join(QLatin1Char(' ')) +
                               QStringLiteral(" Text_iuh Text_clear Text_pga Text_fdp");

    // Order matters: dump 0 is taken right after the read, before any edit. The refused 60 is
    // typed before the valid 12. Write all runs after every edit, and dump 1 follows it.
    const ProgramRun first = runScript(concat(
        {kConnectAndRead,
         {dumpEdited},
         // A filter coefficient beyond 50 is refused as it is typed, before it can be written.
         {QStringLiteral("type Text_lvbo 60")},
         editLines,
         {QStringLiteral("type Text_clear 3.5"), QStringLiteral("click Command_write_all"),
          dumpEdited, QStringLiteral("quit")}}));

    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    ASSERT_EQ(first.dumps.size(), 2u);
    EXPECT_EQ(first.status(0), QStringLiteral("数据读取更新完毕。"));
    // Without this, the second run could pass on values the board held before the write.
    for (const auto& e : edits)  // the board must not already hold the new values
        EXPECT_NE(first.text(0, QLatin1String(e.field)), QString::fromUtf8(e.shown)) << e.field;
    // Exactly one message, from the refused 60. No refused event means write all was enabled once
    // the read all completed.
    EXPECT_EQ(first.eventsOf("message", "text"),
              std::vector<QString>{QStringLiteral("数据在0-50之间")});
    EXPECT_TRUE(first.eventsOf("refused", "name").empty());
    EXPECT_EQ(first.status(1), QStringLiteral("保存数据。"));
    // The same parameter shows "0" right after write all but "0.000" after the next read all. The
    // comparisons are exact texts.
    EXPECT_EQ(first.text(1, QStringLiteral("Text_clear")), QStringLiteral("0"));
    EXPECT_EQ(first.text(1, QStringLiteral("Text_iuh")), QStringLiteral("250"));

    // Power-cycles the board through the simulator's console. board.bin in the test directory
    // carries the written state into the second run.
    ASSERT_EQ(bench(QStringLiteral("power-cycle")), QStringLiteral("ok"));

    // The second run only reads, so every value it shows must come from the board.
    const ProgramRun second =
        runScript(concat({kConnectAndRead, {dumpEdited}, {QStringLiteral("quit")}}));

    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    ASSERT_EQ(second.dumps.size(), 1u);
    EXPECT_EQ(second.status(0), QStringLiteral("数据读取更新完毕。"));
    for (const auto& e : edits)
        EXPECT_EQ(second.text(0, QLatin1String(e.field)), QString::fromUtf8(e.shown)) << e.field;
    EXPECT_EQ(second.text(0, QStringLiteral("Text_iuh")), QStringLiteral("250"));
    EXPECT_EQ(second.text(0, QStringLiteral("Text_clear")), QStringLiteral("0.000"));
    EXPECT_EQ(second.text(0, QStringLiteral("Text_pga")), QStringLiteral("6"));
    EXPECT_EQ(second.text(0, QStringLiteral("Text_fdp")), QStringLiteral("3"));
    // Limiting is off: its limits are shown disabled, with the values written before.
    EXPECT_FALSE(
        second.control(0, QStringLiteral("Text_xfh")).value(QStringLiteral("enabled")).toBool());
    // Neither a message nor a refused event may appear in the read-only run.
    EXPECT_TRUE(second.events.empty());
}

TEST_F(EditorEndToEnd, BoardThatDoesNotAnswerIsNeitherReadNorWritten) {
    // The board is disconnected before the program runs at all, so both the scan and the read meet
    // a silent board.
    ASSERT_EQ(bench(QStringLiteral("board disconnect")), QStringLiteral("ok"));

    // Write all is clicked after the failed read, to show it is refused rather than sent.
    const ProgramRun run =
        runScript(concat({kConnectAndRead,
                          {QStringLiteral("click Command_write_all"),
                           QStringLiteral("dump Text_dsl Text_id"), QStringLiteral("quit")}}));

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.status(0), QStringLiteral("读取失败，不能连接变送器！4"));
    EXPECT_TRUE(run.eventsOf("message", "text").empty());
    // Write all stays disabled until a read all has completed.
    EXPECT_EQ(run.eventsOf("refused", "name"),
              std::vector<QString>{QStringLiteral("Command_write_all")});
    // "---------" is the placeholder this field shows. The codec tests refuse it as a number but
    // let idInRange accept it.
    EXPECT_EQ(run.text(0, QStringLiteral("Text_id")), QStringLiteral("---------"));
}

}  // namespace
