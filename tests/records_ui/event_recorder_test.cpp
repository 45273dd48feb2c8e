#include "records/ui/event_recorder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "records/connection.h"
#include "records/record_settings.h"
#include "records/record_tables.h"
#include "records/records_fixture.h"
#include "records/records_service.h"
#include "verification_ui/verification_bench.h"

namespace vantor::testing {
namespace {

using records::RunKind;

// CTest gives the PostgreSQL test one variable only (the server's folder): the window is
// offscreen unless told otherwise.
[[maybe_unused]] const bool kOffscreen =
    qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qputenv("QT_QPA_PLATFORM", "offscreen");

// The verification bench with a recorder writing to an SQLite file of its own; the operator
// question is answered with `operatorAnswer` and counted.
class EventRecorderTest : public VerificationBench {
  protected:
    void SetUp() override {
        records::StoreLocation location;
        location.path = storeDir.filePath(QStringLiteral("records.sqlite"));
        openStore(location);
    }
    void openStore(const records::StoreLocation& location) {
        settings = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
        records::StoreOptions options;
        options.localFile = storeDir.filePath(QStringLiteral("outbox.sqlite"));
        options.connectTimeoutSeconds = 2;
        service = std::make_unique<records::RecordsService>(location, options);
        recorder = ui::installEventRecorder(*context, *service, settings.get());
        recorder->setOperatorQuestion([this](const QString& remembered) {
            ++operatorQuestions;
            lastRemembered = remembered;
            return operatorAnswer;
        });
    }
    ~EventRecorderTest() override {
        closeWindow();
        service.reset();
    }

    std::vector<records::CalibrationRecord> stored() {
        std::vector<records::CalibrationRecord> out;
        QObject receiver;
        service->list({}, &receiver, [&](const records::RecordList& l) {
            EXPECT_TRUE(l.error.isEmpty()) << l.error.toStdString();
            out = l.records;
        });
        EXPECT_TRUE(service->waitUntilDone());
        return out;
    }
    bool saveAndWait() {
        const bool asked = recorder->save();
        EXPECT_TRUE(service->waitUntilDone());
        return asked;
    }
    const records::AuditEntry* auditOf(const records::CalibrationRecord& r, const QString& key) {
        for (const auto& e : r.audit)
            if (e.key == key) return &e;
        return nullptr;
    }

    QTemporaryDir storeDir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<records::RecordsService> service;
    ui::EventRecorder* recorder = nullptr;
    std::optional<QString> operatorAnswer = QStringLiteral("王工");
    int operatorQuestions = 0;
    QString lastRemembered;
};

TEST_F(EventRecorderTest, ACalibrationEventBecomesOneRecordWithItsRunsAuditAndParameterSet) {
    readAll();
    const QString boardId = text("Text_id");
    const int dacLowBefore = text("Text_ADACL").toInt();
    EXPECT_FALSE(run(verification::RunKind::AsFound).pass());
    calibrate();
    EXPECT_TRUE(run(verification::RunKind::AsLeft).pass());

    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    EXPECT_NE(status.status().find("校准记录已保存"), std::string::npos) << status.status();
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    const records::CalibrationRecord& r = list[0];
    EXPECT_EQ(r.boardId, boardId);
    EXPECT_EQ(r.operatorName, QStringLiteral("王工"));
    EXPECT_FALSE(r.station.isEmpty());
    EXPECT_EQ(r.debuggerVersion, QStringLiteral("PX27V1.04"));
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0].kind, RunKind::AsFound);
    EXPECT_FALSE(r.runs[0].passed);
    EXPECT_EQ(r.runs[1].kind, RunKind::AsLeft);
    EXPECT_TRUE(r.runs[1].passed);
    EXPECT_EQ(r.runs[1].points.size(), 5u);
    EXPECT_TRUE(r.passed());

    // The DAC calibration's codes, with the board's old code in the audit trail.
    ASSERT_TRUE(r.dacCodes.has_value());
    EXPECT_EQ(QString::number(r.dacCodes->low), text("Text_ADACL"));
    EXPECT_EQ(QString::number(r.dacCodes->high), text("Text_ADACH"));
    const auto* dacLow = auditOf(r, QStringLiteral("dac_code_low"));
    ASSERT_NE(dacLow, nullptr);
    EXPECT_EQ(dacLow->oldValue, QString::number(dacLowBefore));
    EXPECT_TRUE(dacLow->at.isValid());
    // Write all's range, as the field shows it.
    const auto* zero = auditOf(r, QStringLiteral("calibration_full_scale"));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->newValue, QStringLiteral("100"));

    // The parameter set the board saved, in the configuration file's form.
    EXPECT_TRUE(r.parameterSet.contains(QStringLiteral("vantor-board-configuration")));
    EXPECT_EQ(r.parameterSetSha256, records::parameterSetHash(r.parameterSet));
    EXPECT_TRUE(r.parameterSet.contains(QStringLiteral("\"dac_code_low\"")));

    // The next event starts empty.
    EXPECT_FALSE(recorder->hasContent());
}

TEST_F(EventRecorderTest, TheOperatorIsAskedOnceAndRemembered) {
    readAll();
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(operatorQuestions, 1);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(records::loadRecordSettings(settings.get()).operatorName, QStringLiteral("王工"));
}

TEST_F(EventRecorderTest, NothingIsWrittenWithoutContentOrOperatorAndTheEventIsKept) {
    readAll();
    EXPECT_FALSE(saveAndWait());
    EXPECT_EQ(prompter.messages(),
              std::vector<std::string>{"本次校准还没有可保存的内容（校验或写入板卡）。"});
    forget();
    run(verification::RunKind::AsFound);
    operatorAnswer = std::nullopt;
    EXPECT_FALSE(saveAndWait());
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"没有填写操作员，校准记录没有保存。"});
    EXPECT_TRUE(recorder->hasContent());
    EXPECT_TRUE(stored().empty());
    operatorAnswer = QStringLiteral("李工");
    ASSERT_TRUE(saveAndWait());
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(lastRemembered, QString());
}

TEST_F(EventRecorderTest, ReadingAnotherBoardSavesTheEventOfTheOneBefore) {
    readAll();
    const QString first = text("Text_id");
    run(verification::RunKind::AsFound);
    // Another board: another ID.
    sim::Board& board = debugger.board();
    board.write(kCommandRegister, {sim::kActivate.begin(), sim::kActivate.end()});
    board.write(0x01, {0x00, 0x01, 0xE2, 0x40});
    board.write(kCommandRegister, {sim::kSave.begin(), sim::kSave.end()});
    board.powerUp();
    click("Command_read_all");
    ASSERT_TRUE(service->waitUntilDone());
    ASSERT_NE(text("Text_id"), first);
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].boardId, first);
    EXPECT_FALSE(recorder->hasContent());
    EXPECT_EQ(recorder->event().boardId, text("Text_id"));
}

TEST_F(EventRecorderTest, AStoreThatRefusesTheRecordLeavesTheEventToSaveAgain) {
    // The store's file is not a database.
    QFile file(storeDir.filePath(QStringLiteral("records.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database, and never was\n");
    file.close();
    readAll();
    run(verification::RunKind::AsFound);
    recorder->save();
    ASSERT_TRUE(service->waitUntilDone());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].rfind("校准记录没有保存：", 0), 0u) << prompter.messages()[0];
    ASSERT_EQ(recorder->event().runs.size(), 1u);
    EXPECT_EQ(recorder->event().runs[0].kind, RunKind::AsFound);
}

TEST_F(EventRecorderTest, APointThatNeverSettledIsRecordedWithWhy) {
    calibrate();
    // Below mid-range the loop swings by 3 µA from reading to reading: that point never settles.
    int readings = 0;
    replyOverride = [&](const std::string& command) -> std::optional<std::string> {
        if (command != "A_ADP" || debugger.board().input() >= 50) return std::nullopt;
        return ++readings % 2 ? "8.0000" : "8.0030";
    };
    setText("Text_verify_points", QStringLiteral("25, 75"));
    run(verification::RunKind::AsLeft);
    replyOverride = nullptr;
    ASSERT_TRUE(saveAndWait());

    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].runs.size(), 1u);
    const auto& points = list[0].runs[0].points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].reason, records::kReasonNotSettled);
    EXPECT_FALSE(points[0].passed);
    EXPECT_NEAR(points[0].measuredMa, 8.0, 0.004);  // its last reading
    EXPECT_EQ(points[1].reason, QString());
    EXPECT_TRUE(points[1].passed);
    EXPECT_FALSE(list[0].passed());
}

// A server of the test's own, stopped during a run and started again.
class PostgresOfflineEvent : public EventRecorderTest {
  protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("VANTOR_TEST_POSTGRES"))
            GTEST_SKIP() << "no PostgreSQL server: run it under ctest";
        state = storeDir.filePath(QStringLiteral("server"));
        const QString url = records::testing::postgresScript(QStringLiteral("start"), state);
        ASSERT_FALSE(url.isEmpty());
        server = records::testing::locationOf(url);
        openStore(server);
    }
    ~PostgresOfflineEvent() override {
        closeWindow();
        service.reset();
        if (!state.isEmpty()) records::testing::postgresScript(QStringLiteral("stop"), state);
    }
    std::vector<records::CalibrationRecord> onServer() {
        auto opened = records::Connection::open(server);
        EXPECT_TRUE(opened.connection) << opened.error.toStdString();
        if (!opened.connection) return {};
        return records::selectRecords(opened.connection->database(), {}).records;
    }

    QString state;
    records::StoreLocation server;
};

TEST_F(PostgresOfflineEvent, TheRecordWaitsLocallyWhileTheServerIsAwayAndIsSentOnce) {
    readAll();
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());  // the schema is made, the first record stored
    ASSERT_EQ(onServer().size(), 1u);

    records::testing::postgresScript(QStringLiteral("down"), state);
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    EXPECT_EQ(status.status().rfind("校准记录已保存在本机", 0), 0u) << status.status();
    // Still away: nothing sent, nothing lost.
    recorder->sendWaiting();
    ASSERT_TRUE(service->waitUntilDone());

    records::testing::postgresScript(QStringLiteral("up"), state);
    recorder->sendWaiting();
    ASSERT_TRUE(service->waitUntilDone());
    EXPECT_EQ(status.status(), "本机等待的1条校准记录已发送到记录服务器。");
    recorder->sendWaiting();
    ASSERT_TRUE(service->waitUntilDone());
    const auto records = onServer();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].id, records[1].id);
}

}  // namespace
}  // namespace vantor::testing
