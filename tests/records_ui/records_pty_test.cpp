// A whole calibration event over a pseudo-terminal, in real time: the window against the
// simulated debugger, its board uncalibrated. As found, the DAC calibration, normalisation,
// points and write all, as left; the record it leaves, read back through vantor-cli from the
// SQLite file or the PostgreSQL server, and its certificate read back from the PDF.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTimer>

#include "config_ui/config_bench.h"
#include "records/certificate.h"
#include "records/pdf_tools.h"
#include "records/record_settings.h"
#include "records/records_fixture.h"
#include "records/records_service.h"
#include "records/ui/event_recorder.h"
#include "verification/ui/verification_window.h"

namespace vantor::testing {
namespace {

using verification::RunKind;

// CTest gives the PostgreSQL test one variable only (the server's folder): the window is
// offscreen unless told otherwise.
[[maybe_unused]] const bool kOffscreen =
    qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qputenv("QT_QPA_PLATFORM", "offscreen");

class RecordsOverPty : public ConfigBench {
  protected:
    ~RecordsOverPty() override {
        // The window and the recorder it owns go before the service they write through.
        session->close();
        window.reset();
        service.reset();
    }

    // The recorder on `location`, the reference standard in the settings, and the verification
    // window open with the demo bench's way of applying each input.
    void openStore(const records::StoreLocation& location) {
        records::StoreOptions options;
        options.localFile = folder.filePath(QStringLiteral("outbox.sqlite"));
        service = std::make_unique<records::RecordsService>(location, options);
        storeUrl = location.kind == records::StoreLocation::Kind::Postgres ? location.displayText()
                                                                           : location.path;
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("vantor.conf")),
                                               QSettings::IniFormat);
        records::RecordSettings remembered;
        remembered.station = QStringLiteral("工位 3");
        remembered.reference = {QStringLiteral("Fluke 754"), QStringLiteral("SN-7788"),
                                QDate(2027, 6, 30)};
        records::saveRecordSettings(settings.get(), remembered);
        auto* checks = window->findChild<ui::VerificationWindow*>();
        ASSERT_TRUE(checks);
        recorder =
            ui::installEventRecorder(*context, *service, settings.get(),
                                     folder.filePath(QStringLiteral("unsaved.json")), checks);
        recorder->setOperatorQuestion([](const QString&) { return QStringLiteral("张伟"); });

        checks->setInputApplier(std::make_unique<verification::SimulatedInputApplier>(
            [this](double input) { host.setInput(input); }));
        verification = checks;
    }

    void applyInput(double input) {
        host.setInput(input);
        QMetaObject::invokeMethod(find<QTimer>("Timer_adc"), "timeout", Qt::DirectConnection);
        settle();
    }
    const verification::RunResult& verify(const char* button) {
        click(button);
        EXPECT_FALSE(verification->runs().empty());
        return verification->runs().back();
    }

    // As the engineer calibrates an uncalibrated board: DAC, normalisation over 0..100, three
    // linearisation points, write all.
    void calibrate() {
        click("Command_dac_jz");
        ASSERT_EQ(status.status(), "保存数据。");
        type("Text_dsl", QStringLiteral("0"));
        type("Text_dsh", QStringLiteral("100"));
        pick("ComboBox_num", QStringLiteral("3"));
        click("Command_jfd");
        click("Command_jz_en");
        type("Text_gyhdsl", QStringLiteral("0"));
        type("Text_gyhdsh", QStringLiteral("100000"));
        applyInput(0);
        click("Command_gyh_cjl");
        applyInput(100);
        click("Command_gyh_cjh");
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            applyInput(find<QLineEdit>("Text_ds(" + n + ")")->text().toDouble());
            click("Command_cj(" + n + ")");
        }
        click("Command_write_all");
        ASSERT_EQ(status.status(), "保存数据。");
        // Out of calibration mode, as after a power cycle: the board runs from what it saved.
        host.withDebugger([](sim::Debugger& d) { d.board().powerUp(); });
        session->setCalibrationMode(false);
        session->setMonitorRunning(false);
        settle();
    }

    // The whole event; the record as the store keeps it, listed by vantor-cli.
    void calibrationEvent() {
        readAll();
        click("Command_verify");
        type("Text_verify_settle", QStringLiteral("0.3"));
        const auto& found = verify("Command_verify_as_found");
        ASSERT_EQ(found.end, verification::RunEnd::Completed);
        EXPECT_FALSE(found.pass()) << "an uncalibrated board passed as found";
        calibrate();
        const auto& left = verify("Command_verify_as_left");
        ASSERT_EQ(left.end, verification::RunEnd::Completed);
        EXPECT_TRUE(left.pass());
        for (const auto& p : left.points)
            EXPECT_LE(std::abs(p.errorPercentSpan), 0.1) << "at " << p.input;

        click("Command_record_save");
        ASSERT_TRUE(service->waitUntilDone());
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    }

    // `vantor-cli records list --format json` on the store: the records it prints.
    QJsonArray listedByCli() {
        QProcess cli;
        // Its outbox file in the test's folder, not in the user's data.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("cli-data")));
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(VANTOR_CLI_PATH),
                  {QStringLiteral("records"), QStringLiteral("list"), QStringLiteral("--format"),
                   QStringLiteral("json"), QStringLiteral("--records"), storeUrl});
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(cli.readAllStandardOutput());
        EXPECT_TRUE(doc.isArray());
        return doc.array();
    }

    // The one record: both runs, the audit trail of the calibration, its certificate.
    void checkTheRecord() {
        const QJsonArray listed = listedByCli();
        ASSERT_EQ(listed.size(), 1);
        const QJsonObject json = listed[0].toObject();
        const QString board = find<QLineEdit>("Text_id")->text();
        EXPECT_EQ(json.value(QStringLiteral("boardId")).toString(), board);
        const QJsonArray runs = json.value(QStringLiteral("runs")).toArray();
        ASSERT_EQ(runs.size(), 2);

        std::optional<records::CalibrationRecord> record;
        QObject receiver;
        service->list({}, &receiver, [&](const records::RecordList& list) {
            ASSERT_EQ(list.records.size(), 1u) << list.error.toStdString();
            record = list.records[0];
        });
        ASSERT_TRUE(service->waitUntilDone());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->id.toString(QUuid::WithoutBraces),
                  json.value(QStringLiteral("id")).toString());
        ASSERT_EQ(record->runs.size(), 2u);
        EXPECT_FALSE(record->runs[0].passed);
        EXPECT_TRUE(record->runs[1].passed);
        EXPECT_TRUE(record->passed());
        EXPECT_EQ(record->operatorName, QStringLiteral("张伟"));
        EXPECT_EQ(record->reference.serial, QStringLiteral("SN-7788"));
        ASSERT_TRUE(record->dacCodes);
        EXPECT_EQ(QString::number(record->dacCodes->low), find<QLineEdit>("Text_ADACL")->text());
        QStringList keys;
        for (const auto& e : record->audit) keys << e.key;
        for (const char* key : {"dac_code_low", "dac_code_high", "normalisation_zero_acquired",
                                "calibration_zero", "output_range_zero"})
            EXPECT_TRUE(keys.contains(QLatin1String(key))) << key << " not in the audit trail";
        EXPECT_FALSE(record->parameterSet.isEmpty());

        // The certificate: board ID, every point of both runs, both results.
        const QString pdf = folder.filePath(QStringLiteral("certificate.pdf"));
        ASSERT_EQ(records::writeCertificate(*record, pdf), QString());
        const QString text = records::testing::pdfText(pdf);
        EXPECT_TRUE(text.contains(board)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("来料校验")));
        EXPECT_TRUE(text.contains(QStringLiteral("出厂校验")));
        EXPECT_TRUE(text.contains(QStringLiteral("不合格")));
        for (const auto& run : record->runs)
            for (const auto& p : run.points)
                EXPECT_TRUE(text.contains(QString::number(p.measuredMa, 'f', 4)))
                    << "measured " << p.measuredMa << " not on the certificate";
        const QImage page = records::testing::renderPage(
            pdf, 1, 60, folder.filePath(QStringLiteral("certificate-1.png")));
        EXPECT_GT(page.width(), 300);
        if (const QByteArray keep = qgetenv("VANTOR_KEEP_CERTIFICATES"); !keep.isEmpty())
            QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/e2e-record.pdf"));
    }

    QTemporaryDir folder;
    QString storeUrl;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<records::RecordsService> service;
    ui::EventRecorder* recorder = nullptr;
    ui::VerificationWindow* verification = nullptr;
};

TEST_F(RecordsOverPty, AnUncalibratedBoardFailsAsFoundAndPassesAsLeftInOneRecord) {
    records::StoreLocation location;
    location.path = folder.filePath(QStringLiteral("records.sqlite"));
    openStore(location);
    calibrationEvent();
    checkTheRecord();
}

TEST_F(RecordsOverPty, PostgresKeepsTheSameRecord) {
    const auto url = records::testing::postgresUrl();
    ASSERT_TRUE(url) << "the test PostgreSQL server is not running";
    records::testing::ScratchDatabase database(*url);
    openStore(database.location());
    calibrationEvent();
    checkTheRecord();
}

}  // namespace
}  // namespace vantor::testing
