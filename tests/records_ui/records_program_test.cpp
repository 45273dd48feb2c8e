#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "records/record_store.h"
#include "records_fixture.h"

// The program itself with its records: where --records, the records/url setting or the default
// put the store, and the records window driven by the automation mode.
namespace vantor::testing {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString errors;
    std::vector<QJsonObject> events;
    QJsonObject control(const char* name) const {
        for (const QJsonObject& e : events)
            if (e.value("event").toString() == QLatin1String("control") &&
                e.value("name").toString() == QLatin1String(name))
                return e;
        ADD_FAILURE() << "no dump of " << name;
        return {};
    }
};

class RecordsProgram : public ::testing::Test {
  protected:
    QString configFile() const { return dir.filePath("config/Vantor/vantor.conf"); }
    QString dataFile() const { return dir.filePath("data/Vantor/vantor/records.sqlite"); }

    void seed(const QString& path, int count) {
        records::StoreLocation location;
        location.path = path;
        auto opened = records::RecordStore::open(location);
        ASSERT_TRUE(opened.store) << opened.error.toStdString();
        for (int i = 0; i < count; ++i)
            opened.store->write(records::testing::sampleRecord(
                QStringLiteral("B-%1").arg(i),
                records::testing::utcAt("2026-11-01T08:00:00Z").addDays(i)));
    }
    void setting(const QString& url) {
        QSettings settings(configFile(), QSettings::IniFormat);
        settings.setValue("records/url", url);
    }

    ProgramRun run(const QString& script, QStringList options = {}) {
        const QString path = dir.filePath("script.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        QDir(dir.path()).mkpath("ports");
        env.insert("VANTOR_PORTS_DIR", dir.filePath("ports"));
        process.setProcessEnvironment(env);
        options << "--script" << path;
        process.start(QStringLiteral(VANTOR_PROGRAM), options);
        EXPECT_TRUE(process.waitForFinished(60000));
        ProgramRun r;
        r.exitCode = process.exitCode();
        r.errors = QString::fromUtf8(process.readAllStandardError());
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            r.events.push_back(QJsonDocument::fromJson(line).object());
        }
        return r;
    }
    // Opens the records window, gives the store time to answer and dumps what it shows.
    ProgramRun listed(QStringList options = {}) {
        return run(
            "click Command_records\nwait 2500\n"
            "dump Table_records Label_records_status Text_records_store\n",
            options);
    }

    QTemporaryDir dir;
};

TEST_F(RecordsProgram, TheRecordsOptionNamesTheStore) {
    const QString file = dir.filePath("bench.sqlite");
    seed(file, 3);
    const ProgramRun r = listed({"--records", "sqlite://" + file});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(r.control("Text_records_store").value("text").toString(), file);
    EXPECT_EQ(r.control("Label_records_status").value("text").toString(), "共 3 条记录。");
    const QJsonArray cells = r.control("Table_records").value("cells").toArray();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0].toArray()[1].toString(), "B-2");  // newest first
    EXPECT_FALSE(QFileInfo::exists(dataFile()));
}

TEST_F(RecordsProgram, TheSettingNamesTheStoreWhenTheOptionDoesNot) {
    const QString fromSetting = dir.filePath("setting.sqlite");
    const QString fromOption = dir.filePath("option.sqlite");
    seed(fromSetting, 2);
    seed(fromOption, 1);
    setting("sqlite://" + fromSetting);
    ProgramRun r = listed();
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(r.control("Text_records_store").value("text").toString(), fromSetting);
    EXPECT_EQ(r.control("Table_records").value("cells").toArray().size(), 2);
    // A plain file path given as the option wins over the setting.
    r = listed({"--records", fromOption});
    EXPECT_EQ(r.control("Text_records_store").value("text").toString(), fromOption);
    EXPECT_EQ(r.control("Table_records").value("cells").toArray().size(), 1);
}

TEST_F(RecordsProgram, WithoutEitherTheRecordsAreInTheDataFolder) {
    const ProgramRun r = listed();
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(r.control("Text_records_store").value("text").toString(), dataFile());
    EXPECT_EQ(r.control("Label_records_status").value("text").toString(), "没有符合条件的记录。");
    EXPECT_TRUE(QFileInfo::exists(dataFile()));
}

TEST_F(RecordsProgram, ABadUrlEndsTheProgramWithStatusTwoAndItsReason) {
    const struct {
        const char* name;
        QStringList options;
        const char* setting;
        const char* reason;
    } cases[] = {
        {"option, unknown scheme",
         {"--records", "ftp://host/records"},
         nullptr,
         "vantor: --records: records URL: use postgresql://, sqlite:// or a file path"},
        {"option, no database",
         {"--records", "postgresql://cal:secret@records.lab:5432"},
         nullptr,
         "vantor: --records: records URL: name one database after the host"},
        {"setting", {}, "postgres://cal:secret@/vantor", "records/url in "},
    };
    for (const auto& c : cases) {
        if (c.setting) setting(QString::fromUtf8(c.setting));
        const ProgramRun r = run("dump Command_records\n", c.options);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_TRUE(r.errors.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << r.errors.toStdString();
        EXPECT_FALSE(r.errors.contains("secret")) << c.name;
        EXPECT_TRUE(r.events.empty()) << c.name;
    }
}

TEST_F(RecordsProgram, AStoreTheCommandLineClientRefusesEndsTheProgramToo) {
    // The window and vantor-cli parse the same way: a folder, or a URL without its two slashes.
    const QString folder = dir.filePath("records-folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString url;
        const char* reason;
    } cases[] = {
        {"sqlite://" + folder, "is a folder, not a records file"},
        {folder, "is a folder, not a records file"},
        {QStringLiteral("sqlite:/x.sqlite"), "sqlite:// needs a path"},
        {QStringLiteral("sqlite:"), "sqlite:// needs a path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const ProgramRun r = run("dump Command_records\n", {"--records", c.url});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.errors.contains(QString::fromUtf8(c.reason))) << r.errors.toStdString();
        EXPECT_TRUE(r.events.empty());
    }
}

TEST_F(RecordsProgram, InEnglishTheWindowShowsNoChineseAndNothingCutOffOnSmallScreens) {
    const QString file = dir.filePath("bench.sqlite");
    seed(file, 3);
    const char* const controls[] = {
        "Check_records_dates",    "ComboBox_records_result",      "Command_records_search",
        "Label_records_status",   "Command_record_open",          "Command_records_browse",
        "Command_records_export", "Command_record_certificate",   "Frame_records_settings",
        "Check_reference_due",    "Command_records_settings_save"};
    const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}]"));
    for (const char* screen : {"1024 768", "1366 768"}) {
        SCOPED_TRACE(screen);
        QString script = QStringLiteral("resize %1\nclick Command_records\nwait 2500\ndump")
                             .arg(QLatin1String(screen));
        for (const char* name : controls) script += QLatin1Char(' ') + QLatin1String(name);
        const ProgramRun r =
            run(script + QLatin1Char('\n'), {"--demo", "--lang", "en", "--records", file});
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_EQ(r.control("Label_records_status").value("text").toString(), "3 records.");
        for (const char* name : controls) {
            const QJsonObject c = r.control(name);
            EXPECT_TRUE(c.value("visible").toBool()) << name;
            EXPECT_FALSE(c.value("clipped").toBool()) << name;
            const QString text = c.value("text").toString();
            EXPECT_FALSE(text.isEmpty()) << name;
            EXPECT_FALSE(text.contains(chinese)) << name << ": " << text.toStdString();
            EXPECT_FALSE(c.value("tooltip").toString().contains(chinese)) << name;
            for (const QJsonValue item : c.value("items").toArray())
                EXPECT_FALSE(item.toString().contains(chinese)) << name;
        }
    }
}

TEST_F(RecordsProgram, AScriptExportsTheListThroughThePathBox) {
    const QString file = dir.filePath("bench.sqlite");
    seed(file, 2);
    const QString csv = dir.filePath("out.csv");
    const ProgramRun r = run("click Command_records\nwait 2500\ntype Text_records_file " + csv +
                                 "\nclick Command_records_export\n",
                             {"--records", file});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().startsWith("\xEF\xBB\xBFrecord_id,"));
}

TEST_F(RecordsProgram, AScriptPicksARecordByItsIdOrItsRowAndReadsItWhole) {
    const QString file = dir.filePath("bench.sqlite");
    records::StoreLocation location;
    location.path = file;
    std::vector<records::CalibrationRecord> written;
    {
        auto opened = records::RecordStore::open(location);
        ASSERT_TRUE(opened.store) << opened.error.toStdString();
        for (int i = 0; i < 3; ++i) {
            written.push_back(records::testing::sampleRecord(
                QStringLiteral("B-%1").arg(i),
                records::testing::utcAt("2026-11-01T08:00:00Z").addDays(i)));
            ASSERT_EQ(opened.store->write(written.back()).outcome, records::WriteOutcome::Stored);
        }
    }
    const auto id = [&written](int i) {
        return written[static_cast<std::size_t>(i)].id.toString(QUuid::WithoutBraces);
    };
    // Newest first: B-2, B-1, B-0.
    const ProgramRun r =
        run("click Command_records\nwait 2500\n"
            "pick Table_records " +
                id(0) +
                "\nclick Command_record_open\n"
                "dump Table_records Text_record_details\n"
                "pick Table_records 1\nclick Command_record_open\n"
                "dump Table_records Text_record_details\n"
                "pick Table_records 7\n",
            {"--records", file});
    EXPECT_EQ(r.exitCode, 1) << "a row that is not there ends the script";
    std::vector<QJsonObject> tables, details;
    for (const QJsonObject& e : r.events) {
        if (e.value("name").toString() == QLatin1String("Table_records")) tables.push_back(e);
        if (e.value("name").toString() == QLatin1String("Text_record_details"))
            details.push_back(e);
    }
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(tables[0].value("index").toInt(), 2);
    EXPECT_EQ(tables[1].value("index").toInt(), 1);
    // The dump is the text the window shows.
    const QString first = details[0].value("text").toString();
    EXPECT_TRUE(first.contains(id(0))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("板卡 B-0"))) << first.toStdString();
    const QString second = details[1].value("text").toString();
    EXPECT_TRUE(second.contains(id(1))) << second.toStdString();
    EXPECT_FALSE(second.contains(id(0)));
    EXPECT_EQ(r.events.back().value("event").toString(), QStringLiteral("error"));
}

}  // namespace
}  // namespace vantor::testing
