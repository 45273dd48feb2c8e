#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "pdf_tools.h"
#include "records/due_dates.h"
#include "records/record_chain.h"
#include "records/record_csv.h"
#include "records/record_json.h"
#include "records_fixture.h"
#include "support/chinese_text.h"

// vantor-cli's records commands run as a program, on SQLite files and the PostgreSQL server.
namespace vantor::records {
namespace {

using testing::sampleRecord;
using testing::utcAt;

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

class RecordsCli : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ensureApplication();
        ASSERT_TRUE(home.isValid());
    }

    // The default records file and the settings file go to the temporary folder, not the user's.
    CliRun run(const QStringList& args, const QString& workingFolder = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path());  // the settings file too
        process.setProcessEnvironment(env);
        if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
        process.start(QStringLiteral(VANTOR_CLI_PATH), args);
        CliRun result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Writes the records to the store at `where`, as the store keeps them.
    std::vector<CalibrationRecord> fill(const StoreLocation& where,
                                        const std::vector<CalibrationRecord>& records) {
        StoreOptions options;
        options.localFile = home.filePath("outbox.sqlite");
        auto opened = RecordStore::open(where, options);
        EXPECT_TRUE(opened.store) << opened.error.toStdString();
        if (!opened.store) return {};
        for (const auto& record : records)
            EXPECT_EQ(opened.store->write(record).outcome, WriteOutcome::Stored);
        return opened.store->list().records;
    }

    QString file(const char* name) const { return home.filePath(QLatin1String(name)); }

    QTemporaryDir home;
};

const std::vector<CalibrationRecord>& twoBoards() {
    static const std::vector<CalibrationRecord> records = {
        sampleRecord("B-7", utcAt("2026-03-01T08:00:00.000Z"), true),
        sampleRecord("B-8", utcAt("2026-03-02T08:00:00.000Z"), false),
        sampleRecord("B-7", utcAt("2026-03-03T08:00:00.000Z"), false),
    };
    return records;
}

TEST_F(RecordsCli, ListsAndExportsTheRecordsOfAFile) {
    StoreLocation where;
    where.path = file("records.sqlite");
    const auto stored = fill(where, twoBoards());
    ASSERT_EQ(stored.size(), 3u);
    const std::vector<CalibrationRecord> boardSeven = {stored[0], stored[2]};

    struct Case {
        QStringList args;
        QByteArray out;
    };
    const QString url = "sqlite://" + where.path;
    const std::vector<Case> cases = {
        {{"records", "list", "--records", where.path, "--format", "json"}, toJson(stored)},
        {{"--records", url, "records", "list", "--board", "B-7", "--format", "json"},
         toJson(boardSeven)},
        {{"records", "list", "--records", url, "--since", "2026-03-02", "--format", "csv"},
         recordsCsv({stored[0], stored[1]})},
        {{"records", "list", "--records", url, "--since", "2026-03-02T09:00:00+01:00", "--result",
          "fail", "--format", "json"},
         toJson(std::vector{stored[0], stored[1]})},
        {{"records", "list", "--records", url, "--board", "B-9", "--format", "json"}, "[\n]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun result = run(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out);
    }

    const CliRun table = run({"records", "list", "--records", url, "--board", "B-8"});
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_EQ(table.out.count('\n'), 1);
    EXPECT_TRUE(table.out.startsWith("2026-03-02T08:00:00.000Z  B-8 ")) << table.out.data();
    EXPECT_TRUE(table.out.contains(stored[1].id.toString(QUuid::WithoutBraces).toUtf8()));

    const CliRun exported = run({"records", "export", "--records", url, "--out", file("all.csv")});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.err, "vantor-cli: 3 records written to " + file("all.csv") + "\n");
    QFile csv(file("all.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), recordsCsv(stored));
}

// The id as records list shows it.
QString idOf(const CalibrationRecord& record) {
    return record.id.toString(QUuid::WithoutBraces);
}

// A board configured without any verification run: "not_verified" in the list, the filter, the
// JSON and the certificate, in both languages.
TEST_F(RecordsCli, ShowsABoardConfiguredWithoutARunAsNotVerified) {
    StoreLocation where;
    where.path = file("records.sqlite");
    CalibrationRecord configured = sampleRecord("B-9", utcAt("2026-03-04T08:00:00.000Z"));
    configured.runs.clear();
    const auto stored = fill(where, {twoBoards()[0], configured});
    ASSERT_EQ(stored.size(), 2u);

    const CliRun table = run({"records", "list", "--records", where.path});
    EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_TRUE(table.out.startsWith("2026-03-04T08:00:00.000Z  B-9           not_verified  "))
        << table.out.data();
    const CliRun filtered =
        run({"records", "list", "--records", where.path, "--result", "not_verified"});
    EXPECT_EQ(filtered.out.count('\n'), 1);
    EXPECT_TRUE(filtered.out.contains(idOf(configured).toUtf8())) << filtered.out.data();
    const CliRun json =
        run({"records", "list", "--records", where.path, "--board", "B-9", "--format", "json"});
    EXPECT_EQ(QJsonDocument::fromJson(json.out).array()[0].toObject()["result"].toString(),
              "not_verified");

    struct Case {
        const char* language;
        const char* word;
        const char* note;
    };
    for (const Case c : {Case{"zh", "未校验", "已写入板卡，没有校验"},
                         Case{"en", "not verified", "written to the board, not verified"}}) {
        SCOPED_TRACE(c.language);
        const CliRun certificate =
            run({"records", "certificate", idOf(configured), "--out", file("configured.pdf"),
                 "--records", where.path, "--lang", c.language});
        ASSERT_EQ(certificate.exitCode, 0) << certificate.err.toStdString();
        EXPECT_TRUE(certificate.err.contains("(record " + idOf(configured) + ", not_verified)"))
            << certificate.err.toStdString();
        const QString text = testing::pdfText(file("configured.pdf")).simplified();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.word), Qt::CaseInsensitive))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.note), Qt::CaseInsensitive))
            << text.toStdString();
        QFile::remove(file("configured.pdf"));
    }
}

TEST_F(RecordsCli, RefusesWhatItCannotUseWithItsStatus) {
    QFile plain(file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    StoreLocation where;
    where.path = file("records.sqlite");
    fill(where, {twoBoards()[0]});
    struct Case {
        QStringList args;
        int exitCode;
        QString err;  // a part of standard error
    };
    const std::vector<Case> cases = {
        {{"records", "list", "--records", file("plain/sub.db")},
         5,
         "cannot create the folder " + file("plain")},
        {{"records", "list", "--records", "mysql://h/db"}, 2, "use postgresql://, sqlite://"},
        {{"records", "list", "--format", "xml"}, 2, "--format must be csv or json"},
        {{"records", "list", "--since", "yesterday"}, 2, "--since 'yesterday' must be a date"},
        {{"records", "list", "--since", "2026-05-04T08:00:00"}, 2, "a time with its offset"},
        {{"records", "export"}, 2, "records export needs --out FILE"},
        {{"records", "sync", "--board", "B-7"}, 2, "--board applies to records list and"},
        {{"records", "certify"}, 2, "records takes list, export or sync"},
        {{"config", "diff", "a.json", "--records", "x"}, 2, "--records applies to the records"},
        {{"records", "export", "--records", where.path, "--out", file("plain/x.csv")},
         5,
         "cannot write " + file("plain/x.csv")},
        {{"records", "sync", "--records", where.path}, 0, "sent 0, waiting 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(c.err)) << result.err.toStdString();
    }
}

TEST_F(RecordsCli, WritesTheCertificateOfOneRecordOfAFile) {
    StoreLocation where;
    where.path = file("records.sqlite");
    const auto stored = fill(where, twoBoards());
    ASSERT_EQ(stored.size(), 3u);

    // By its id as listed, in upper case or in braces too; the default store is not touched.
    const CalibrationRecord& b8 = stored[1];
    for (const QString& id : {idOf(b8), idOf(b8).toUpper(), b8.id.toString()}) {
        SCOPED_TRACE(id.toStdString());
        QFile::remove(file("b8.pdf"));
        const CliRun result =
            run({"records", "certificate", id, "--out", file("b8.pdf"), "--records", where.path});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_EQ(result.err, "vantor-cli: the certificate of board B-8 (record " + idOf(b8) +
                                  ", fail) written to " + file("b8.pdf") + "\n");
        const QString text = testing::pdfText(file("b8.pdf"));
        EXPECT_TRUE(text.contains(QStringLiteral("板卡编号"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("B-8")));
        EXPECT_TRUE(text.contains(idOf(b8)));
        EXPECT_FALSE(text.contains(idOf(stored[0])));
    }
    EXPECT_FALSE(QFile::exists(home.filePath("Vantor/vantor/records.sqlite")));
}

using vantor::testing::hasChinese;

TEST_F(RecordsCli, WritesTheCertificateInTheLanguageAsked) {
    StoreLocation where;
    where.path = file("records.sqlite");
    const auto stored = fill(where, twoBoards());
    ASSERT_EQ(stored.size(), 3u);
    const auto certificate = [&](const QStringList& language, const char* name) {
        const CliRun result = run(QStringList{"records", "certificate", idOf(stored[1]), "--out",
                                              file(name), "--records", where.path} +
                                  language);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The record's id and the page numbers change with neither the run nor the language.
        return testing::pdfText(file(name));
    };
    const QString chinese = certificate({}, "default.pdf");
    const struct {
        QStringList language;
        std::vector<const char*> headings;
    } cases[] = {
        {{"--lang", "zh"},
         {"校准证书", "被校准器具与校准条件", "校验结果", "写入记录（审计追踪）",
          "第 1 页，共 2 页", "不合格"}},
        {{"--lang", "en"},
         {"Calibration Certificate", "Instrument and calibration conditions",
          "Verification results", "Writes to the board (audit trail)", "Page 1 of 2", "Error plot",
          "As found", "As left", "Calibrated by:", "Fail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.join(' ').toStdString());
        const QString text = certificate(c.language, "asked.pdf");
        ASSERT_FALSE(text.isEmpty());
        for (const char* heading : c.headings)
            EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
        EXPECT_TRUE(text.contains(idOf(stored[1])));
        if (c.language.last() == "zh") {
            EXPECT_EQ(text, chinese);  // Chinese is the default, unchanged
        } else {
            // The record's own texts stay as they were typed; nothing else is Chinese.
            EXPECT_TRUE(text.contains(QStringLiteral("压力变送器")));
            QString words = text;
            words.remove(QStringLiteral("压力变送器"));
            EXPECT_FALSE(hasChinese(words)) << words.toStdString();
        }
    }
}

TEST_F(RecordsCli, RefusesACertificateOfAnUnknownOrBadIdAndWritesNothing) {
    StoreLocation where;
    where.path = file("records.sqlite");
    const auto stored = fill(where, twoBoards());
    ASSERT_EQ(stored.size(), 3u);
    const QString unknown = QUuid::createUuid().toString(QUuid::WithoutBraces);
    struct Case {
        QStringList args;
        int exitCode;
        QString err;  // a part of standard error
    };
    const std::vector<Case> cases = {
        {{"records", "certificate", unknown, "--out", file("c.pdf"), "--records", where.path},
         5,
         "no record with the id " + unknown + " in " + where.path},
        {{"records", "certificate", "B-7", "--out", file("c.pdf"), "--records", where.path},
         5,
         "'B-7' is not a record id"},
        {{"records", "certificate", "00000000-0000-0000-0000-000000000000", "--out", file("c.pdf"),
          "--records", where.path},
         5,
         "is not a record id"},
        {{"records", "certificate", idOf(stored[0]), "--records", where.path},
         2,
         "records certificate needs --out FILE.pdf"},
        {{"records", "certificate", "--out", file("c.pdf")}, 2, "records certificate takes 1"},
        {{"records", "certificate", idOf(stored[0]), idOf(stored[1]), "--out", file("c.pdf")},
         2,
         "records certificate takes 1"},
        {{"records", "certificate", idOf(stored[0]), "--out", file("c.pdf"), "--board", "B-7"},
         2,
         "--board applies to records list and records export only"},
        {{"records", "certificate", idOf(stored[0]), "--out", file("c.pdf"), "--records",
          file("plain/sub.db")},
         5,
         "cannot create the folder"},
        {{"records", "certificate", idOf(stored[0]), "--out", file("c.pdf"), "--lang", "fr"},
         2,
         "--lang 'fr' must be zh or en"},
        {{"records", "list", "--lang", "en", "--records", where.path},
         2,
         "--lang applies to records certificate only"},
    };
    QFile plain(file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(c.err)) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(file("c.pdf")));
    }

    // A file that cannot be written: status 5, and nothing left beside it.
    const CliRun unwritable = run({"records", "certificate", idOf(stored[0]), "--out",
                                   file("plain/c.pdf"), "--records", where.path});
    EXPECT_EQ(unwritable.exitCode, 5);
    EXPECT_TRUE(unwritable.err.contains("cannot write " + file("plain/c.pdf")))
        << unwritable.err.toStdString();
}

// Needs the server that CTest starts.
TEST_F(RecordsCli, ListShowsTheControlCharactersOfRecordTextsEscapedOneRecordALine) {
    StoreLocation where;
    where.path = file("records.sqlite");
    CalibrationRecord hostile =
        sampleRecord(QStringLiteral("B\x1b[31m-9"), utcAt("2026-03-01T08:00:00.000Z"));
    hostile.operatorName = QStringLiteral("Li\nWei\a");
    hostile.productType = QStringLiteral("压力\r类型\t");
    ASSERT_EQ(fill(where, {hostile}).size(), 1u);

    const CliRun table = run({"records", "list", "--records", where.path});
    EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_EQ(table.out.count('\n'), 1) << table.out.data();
    for (const char raw : {'\x1b', '\a', '\r', '\t'})
        EXPECT_FALSE(table.out.contains(raw)) << int(raw);
    const QString line = QString::fromUtf8(table.out);
    EXPECT_TRUE(line.contains(QStringLiteral("B\\e[31m-9"))) << table.out.data();
    EXPECT_TRUE(line.contains(QStringLiteral("Li\\nWei\\x07"))) << table.out.data();
    EXPECT_TRUE(line.contains(QStringLiteral("压力\\r类型\\t"))) << table.out.data();
}

TEST_F(RecordsCli, ExportAndCertificateReplaceALinkAndNeverWriteThroughAFifo) {
    StoreLocation where;
    where.path = file("records.sqlite");
    const auto stored = fill(where, twoBoards());
    ASSERT_EQ(stored.size(), 3u);
    for (const char* target : {"target.csv", "target.pdf"}) {
        QFile kept(file(target));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("the link's target");
    }
    ASSERT_TRUE(QFile::link(file("target.csv"), file("link.csv")));
    ASSERT_TRUE(QFile::link(file("target.pdf"), file("link.pdf")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("pipe.csv")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("pipe.pdf")).constData(), 0600), 0);

    const QStringList exportTo = {"records", "export", "--records", where.path, "--out"};
    const QStringList certificateTo = {"records",   "certificate", idOf(stored[0]),
                                       "--records", where.path,    "--out"};
    for (const auto& [command, suffix] : {std::pair{exportTo, QStringLiteral("csv")},
                                          std::pair{certificateTo, QStringLiteral("pdf")}}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString link = file("link.") + suffix;
        const CliRun overLink = run(command + QStringList{link});
        EXPECT_EQ(overLink.exitCode, 0) << overLink.err.toStdString();
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link is still there";
        EXPECT_GT(QFileInfo(link).size(), 100);
        QFile target(file("target.") + suffix);
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), "the link's target");

        const QString pipe = file("pipe.") + suffix;
        const CliRun intoPipe = run(command + QStringList{pipe});
        EXPECT_EQ(intoPipe.exitCode, 5);
        EXPECT_TRUE(intoPipe.err.contains("cannot write " + pipe + ": it is a FIFO"))
            << intoPipe.err.toStdString();
        EXPECT_FALSE(QFileInfo(pipe).isFile());
    }
}

TEST_F(RecordsCli, AStoreUrlThatIsNeitherAFullUrlNorAFileMakesNoFileInTheWorkingFolder) {
    QTemporaryDir working;
    const struct {
        QString url;
        const char* reason;
    } cases[] = {
        {QStringLiteral("sqlite:/x.sqlite"), "sqlite:// needs a path"},
        {QStringLiteral("sqlite:"), "sqlite:// needs a path"},
        {"sqlite://" + working.path(), "is a folder, not a records file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const CliRun result = run({"records", "list", "--records", c.url}, working.path());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains(c.reason)) << result.err.toStdString();
        EXPECT_EQ(
            QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{});
    }
}

using PostgresRecordsCli = RecordsCli;

TEST_F(PostgresRecordsCli, WritesTheCertificateOfARecordOnTheServer) {
    const auto server = testing::postgresUrl();
    ASSERT_TRUE(server) << "run it under ctest: the server's URL is missing";
    testing::ScratchDatabase database(*server);
    const auto stored = fill(database.location(), twoBoards());
    ASSERT_EQ(stored.size(), 3u);

    const CliRun result = run({"records", "certificate", idOf(stored[2]), "--out",
                               file("server.pdf"), "--records", database.url()});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString text = testing::pdfText(file("server.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("板卡编号")));
    EXPECT_TRUE(text.contains(QStringLiteral("B-7")));
    EXPECT_TRUE(text.contains(idOf(stored[2])));

    const QString unknown = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const CliRun missing = run({"records", "certificate", unknown, "--out", file("none.pdf"),
                                "--records", database.url()});
    EXPECT_EQ(missing.exitCode, 5);
    EXPECT_TRUE(missing.err.contains("no record with the id " + unknown))
        << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("none.pdf")));

    // A server out of reach: status 5, no file.
    StoreLocation away = database.location();
    away.port = 1;
    const CliRun unreachable = run({"records", "certificate", idOf(stored[2]), "--out",
                                    file("away.pdf"), "--records", away.displayText()});
    EXPECT_EQ(unreachable.exitCode, 5);
    EXPECT_FALSE(QFile::exists(file("away.pdf")));
}

// Records waiting in the local outbox (the default file of the user's data folder), then
// records sync: one line that tells what went and what waits, or only why nothing could.
TEST_F(PostgresRecordsCli, SyncTellsOneAccountOfWhatItSentAndWhatWaits) {
    const auto server = testing::postgresUrl();
    ASSERT_TRUE(server) << "run it under ctest: the server's URL is missing";
    testing::ScratchDatabase database(*server);
    StoreLocation away = database.location();
    away.port = 1;
    StoreOptions options;
    options.localFile = home.filePath("Vantor/vantor/records.sqlite");
    {
        auto opened = RecordStore::open(away, options);
        ASSERT_TRUE(opened.store) << opened.error.toStdString();
        for (const auto& record : twoBoards())
            ASSERT_EQ(opened.store->write(record).outcome, WriteOutcome::Queued);
    }

    const CliRun unreachable = run({"records", "sync", "--records", away.displayText()});
    EXPECT_EQ(unreachable.exitCode, 5);
    EXPECT_EQ(unreachable.err.count('\n'), 1) << unreachable.err.toStdString();
    EXPECT_TRUE(unreachable.err.startsWith("vantor-cli: cannot open the records database "))
        << unreachable.err.toStdString();
    EXPECT_TRUE(unreachable.err.endsWith(" (3 records wait in the local outbox)\n"))
        << unreachable.err.toStdString();

    const CliRun sent = run({"records", "sync", "--records", database.url()});
    EXPECT_EQ(sent.exitCode, 0);
    EXPECT_EQ(sent.err, "vantor-cli: sent 3, waiting 0\n");
    const CliRun again = run({"records", "sync", "--records", database.url()});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.err, "vantor-cli: sent 0, waiting 0\n");
}

TEST_F(PostgresRecordsCli, ListsTheSameRecordsAsTheFileAndNeverShowsThePassword) {
    const auto server = testing::postgresUrl();
    ASSERT_TRUE(server) << "run it under ctest: the server's URL is missing";
    testing::ScratchDatabase database(*server);
    StoreLocation file;
    file.path = this->file("records.sqlite");
    fill(file, twoBoards());
    fill(database.location(), twoBoards());

    // The server takes no password here (trust); the one in the URL must still stay hidden.
    QString withPassword = database.url();
    withPassword.replace("postgresql://vantor@", "postgresql://vantor:Zebra-42-secret@");
    for (const QStringList& filter : {QStringList{}, QStringList{"--board", "B-8"}}) {
        const CliRun fromFile = run(
            QStringList{"records", "list", "--format", "json", "--records", file.path} + filter);
        const CliRun fromServer = run(
            QStringList{"records", "list", "--format", "json", "--records", withPassword} + filter);
        EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
        EXPECT_EQ(fromServer.exitCode, 0) << fromServer.err.toStdString();
        EXPECT_FALSE(fromServer.out.isEmpty());
        EXPECT_EQ(fromServer.out, fromFile.out);
        EXPECT_FALSE(fromServer.out.contains("Zebra-42-secret"));
        EXPECT_FALSE(fromServer.err.contains("Zebra-42-secret"));
    }

    // A server out of reach: status 5, the URL shown without its password.
    StoreLocation away = database.location();
    away.port = 1;
    away.password = QStringLiteral("Zebra-42-secret");
    QString awayUrl = away.displayText();
    awayUrl.replace("postgresql://vantor@", "postgresql://vantor:Zebra-42-secret@");
    for (const char* command : {"list", "sync"}) {
        const CliRun result = run({"records", command, "--records", awayUrl});
        EXPECT_EQ(result.exitCode, 5) << command;
        EXPECT_TRUE(result.err.contains(away.displayText())) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("Zebra-42-secret")) << result.err.toStdString();
    }
    // The default local file (the outbox) is made in the user's data folder.
    EXPECT_TRUE(QFile::exists(home.filePath("Vantor/vantor/records.sqlite")));
}

// records verify on a file: one line for an intact chain, each record changed or removed by SQL
// named, with status 1.
TEST_F(RecordsCli, VerifyNamesWhatWasChangedOrRemovedAndPassesAnIntactChain) {
    const auto tampered = [&](const StoreLocation& where, const QString& statement,
                              const QString& id) {
        auto c = Connection::open(where);
        ASSERT_TRUE(c.connection) << c.error.toStdString();
        QSqlQuery query(c.connection->database());
        query.prepare(statement);
        query.addBindValue(id);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    };
    struct Case {
        const char* name;
        QStringList statements;  // on the second record listed (B-8)
        int exitCode;
        std::function<QStringList(const std::vector<CalibrationRecord>&)> lines;
    };
    const std::vector<Case> cases = {
        {"intact",
         {},
         0,
         [](const std::vector<CalibrationRecord>&) {
             return QStringList{
                 QStringLiteral("intact: 3 records in the chain of %1, the last %2 (SHA-256 %3)")};
         }},
        {"a station changed",
         {"UPDATE records SET station = 'elsewhere' WHERE id = ?"},
         1,
         [](const std::vector<CalibrationRecord>& stored) {
             return QStringList{"changed: " + idOf(stored[1]) +
                                    " (board B-8): its content no longer matches its hash",
                                "not intact: 1 problem in the chain of 3 records of %1"};
         }},
        {"a record deleted",
         {"DELETE FROM points WHERE record_id = ?", "DELETE FROM runs WHERE record_id = ?",
          "DELETE FROM audit WHERE record_id = ?", "DELETE FROM records WHERE id = ?"},
         1,
         [](const std::vector<CalibrationRecord>& stored) {
             return QStringList{
                 "removed: 1 record after " + idOf(stored[2]) + " (before " + idOf(stored[0]) + ")",
                 "not intact: 1 problem in the chain of 2 records of %1"};
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreLocation where;
        where.path = file("records.sqlite") + QString::number(++n);
        const auto stored = fill(where, twoBoards());  // newest first
        ASSERT_EQ(stored.size(), 3u);
        for (const QString& statement : c.statements) tampered(where, statement, idOf(stored[1]));
        const CliRun result = run({"records", "verify", "--records", where.path});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        QStringList expected = c.lines(stored);
        expected.last() = expected.last().arg(where.displayText());
        if (c.exitCode == 0) {
            auto read = Connection::open(where);
            ASSERT_TRUE(read.connection);
            expected.last() = expected.last().arg(
                idOf(stored[0]),
                contentHash(selectRecords(read.connection->database(), {}).records.front()));
        }
        EXPECT_EQ(QString::fromUtf8(result.out), expected.join('\n') + '\n');
    }
}

// records due on a file: the boards due within the days asked or overdue, by due date, the
// interval of a product type from the settings file, in each format.
TEST_F(RecordsCli, DueListsTheBoardsDueByDueDateInEachFormat) {
    const QString pressure = QStringLiteral("压力类型");
    const QString temperature = QStringLiteral("温度类型");
    {
        QDir().mkpath(home.filePath("Vantor"));
        QFile settings(home.filePath("Vantor/vantor.conf"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[records]\ncalibrationIntervalMonths\\温度类型=3\n");
    }
    // Dates from today, at noon on this machine, which is the station.
    const QDate today = QDate::currentDate();
    const auto at = [&](const char* board, const QString& productType, const QDate& day,
                        bool passes) {
        CalibrationRecord r = sampleRecord(board, QDateTime(day, QTime(12, 0)).toUTC(), passes);
        r.productType = productType;
        r.utcOffsetSeconds = QDateTime(day, QTime(12, 0)).offsetFromUtc();
        return r;
    };
    const std::vector<CalibrationRecord> records = {
        at("B-OVER", pressure, today.addMonths(-12).addDays(-3), true),
        at("B-SOON", pressure, today.addMonths(-12).addDays(10), true),
        at("B-FAR", pressure, today.addMonths(-6), true),
        at("B-TEMP", temperature, today.addMonths(-3).addDays(5), true),  // 3 months, set
        at("B-NEVER", temperature, today.addDays(-1), false),
    };
    StoreLocation where;
    where.path = file("records.sqlite");
    fill(where, records);
    const auto dueOf = [&](const CalibrationRecord& r, int months) {
        const QDate last = r.recorded.toLocalTime().date();
        const QDate due = last.addMonths(months);
        return DueBoard{r.boardId, r.productType, last, due, static_cast<int>(today.daysTo(due)),
                        r.id};
    };
    const std::vector<DueBoard> within30 = {
        dueOf(records[0], 12),
        {"B-NEVER", temperature, {}, today, 0, records[4].id},
        dueOf(records[3], 3),
        dueOf(records[1], 12),
    };
    const std::vector<DueBoard> overdue = {within30[0], within30[1]};

    struct Case {
        QStringList args;
        QByteArray out;
    };
    const std::vector<Case> cases = {
        {{"--format", "csv"}, dueBoardsCsv(within30)},
        {{"--format", "json", "--within", "30"}, dueBoardsJson(within30)},
        {{"--within", "0", "--format", "json"}, dueBoardsJson(overdue)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun result = run(QStringList{"records", "due", "--records", where.path} + c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out);
    }
    // The table: a line a board, by due date, its days left and when it last passed.
    const CliRun table = run({"records", "due", "--records", where.path});
    EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
    const QStringList lines = QString::fromUtf8(table.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << table.out.toStdString();
    for (std::size_t i = 0; i < within30.size(); ++i) {
        const QStringList words = lines[static_cast<int>(i)].split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(words.size(), 4);
        EXPECT_EQ(words[0], within30[i].due.toString(Qt::ISODate));
        EXPECT_EQ(words[1], QString::number(within30[i].daysLeft));
        EXPECT_EQ(words[2], within30[i].boardId);
        EXPECT_EQ(words[3], within30[i].productType);
    }
    EXPECT_TRUE(lines[1].endsWith("never passed")) << lines[1].toStdString();
    EXPECT_TRUE(
        lines[0].endsWith("last passed " + within30[0].lastCalibration.toString(Qt::ISODate)));
}

}  // namespace
}  // namespace vantor::records
