/*
 * Drives the verification bench's simulated window and debugger to check how the event recorder
 * turns each board's work into one calibration record. EventRecorderTest gives the recorder a
 * RecordsService on an SQLite file in a temporary folder and answers its operator question from
 * operatorAnswer. Helpers break and mend that file to make the store refuse, read back what the
 * service stored, and put new boards on the simulated debugger. Each test follows an event from
 * read all through runs, writes and save, then checks the stored records, the waiting list in
 * memory and on disk, and the prompts. BatchRecords adds the batch template window, and
 * PostgresOfflineEvent uses a PostgreSQL server it can stop and restart.
 */
#include "records/ui/event_recorder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "config/ui/config_frames.h"
#include "records/connection.h"
#include "records/record_settings.h"
#include "records/record_tables.h"
#include "records/records_fixture.h"
#include "records/records_service.h"
#include "records/unsaved_records.h"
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
    // The store is opened before the version question, so every test starts with a recorder that
    // already knows the debugger's version.
    void SetUp() override {
        records::StoreLocation location;
        location.path = storeDir.filePath(QStringLiteral("records.sqlite"));
        openStore(location);
        askVersion();
    }
    // The debugger tells its version, as when the window connects to it.
    void askVersion() {
        onWorker([](session::Job& job) { job.link().send("VER", 400); });
        // Clears the log of sent commands so tests see only the commands they cause.
        sent.clear();
    }
    void openStore(const records::StoreLocation& location) {
        // Settings live in an INI file in the system's settings location; the remembered operator
        // is read back from it with loadRecordSettings.
        settings = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
        records::StoreOptions options;
        // The service's local file is placed in the temporary folder, so nothing outlives the
        // test.
        options.localFile = storeDir.filePath(QStringLiteral("outbox.sqlite"));
        options.connectTimeoutSeconds = 2;
        service = std::make_unique<records::RecordsService>(location, options);
        // The recorder is hooked to the bench's context and verification; unsavedFile() decides
        // where refused records wait.
        recorder = ui::installEventRecorder(*context, *service, settings.get(), unsavedFile(),
                                            verification);
        // The question receives the remembered name and returns operatorAnswer; nullopt means the
        // operator gave no name.
        recorder->setOperatorQuestion([this](const QString& remembered) {
            ++operatorQuestions;
            lastRemembered = remembered;
            return operatorAnswer;
        });
    }
    ~EventRecorderTest() override {
        // The window is closed while the service still exists, and only then is the service
        // released.
        closeWindow();
        service.reset();
    }

    QString unsavedFile() const { return storeDir.filePath(QStringLiteral("unsaved.json")); }
    // The records that wait on disk for the store.
    std::vector<records::CalibrationRecord> unsavedOnDisk() const {
        const auto loaded = records::UnsavedRecords(unsavedFile()).load();
        // A load error fails the test, so the waiting file must always be readable here.
        EXPECT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
        return loaded.records;
    }
    // The store's file holds no database: every write is refused until it is mended.
    void breakStore() {
        // Overwrites the SQLite file with plain text, so every save is refused until mendStore.
        QFile file(storeDir.filePath(QStringLiteral("records.sqlite")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database, and never was\n");
    }
    void mendStore() {
        // Removing the file lets the next open create a fresh database.
        ASSERT_TRUE(QFile::remove(storeDir.filePath(QStringLiteral("records.sqlite"))));
    }
    // Another board on the bench: its own ID and filter coefficient, saved.
    void putBoard(std::uint32_t id, std::uint8_t filter) {
        sim::Board& board = debugger.board();
        // The board is activated so it takes writes. The ID goes into register 0x01 high byte
        // first (201 becomes 0, 0, 0, 201). Save and power up make the board start with its new
        // values.
        board.write(kCommandRegister, {sim::kActivate.begin(), sim::kActivate.end()});
        board.write(0x01, {std::uint8_t(id >> 24), std::uint8_t(id >> 16), std::uint8_t(id >> 8),
                           std::uint8_t(id)});
        board.write(0x18, {filter});
        board.write(kCommandRegister, {sim::kSave.begin(), sim::kSave.end()});
        board.powerUp();
    }
    // Returns the first record with that board ID, or null.
    static const records::CalibrationRecord* recordOf(
        const std::vector<records::CalibrationRecord>& list, const QString& board) {
        for (const auto& r : list)
            if (r.boardId == board) return &r;
        return nullptr;
    }
    std::vector<const records::AuditEntry*> entriesOf(const records::CalibrationRecord& r,
                                                      const QString& key) {
        std::vector<const records::AuditEntry*> out;
        for (const auto& e : r.audit)
            if (e.key == key) out.push_back(&e);
        return out;
    }

    std::vector<records::CalibrationRecord> stored() {
        std::vector<records::CalibrationRecord> out;
        // receiver is the callback's context object; the callback fills out before waitUntilDone
        // returns.
        QObject receiver;
        service->list({}, &receiver, [&](const records::RecordList& l) {
            EXPECT_TRUE(l.error.isEmpty()) << l.error.toStdString();
            out = l.records;
        });
        EXPECT_TRUE(service->waitUntilDone());
        return out;
    }
    bool saveAndWait() {
        // save returns whether a save was attempted. It is false when refused before writing (no
        // content, no operator) and true even when the store then refuses.
        const bool asked = recorder->save();
        EXPECT_TRUE(service->waitUntilDone());
        return asked;
    }
    const records::AuditEntry* auditOf(const records::CalibrationRecord& r, const QString& key) {
        // Returns only the first entry for the key.
        for (const auto& e : r.audit)
            if (e.key == key) return &e;
        return nullptr;
    }

    QTemporaryDir storeDir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<records::RecordsService> service;
    ui::EventRecorder* recorder = nullptr;
    std::optional<QString> operatorAnswer = QStringLiteral("王工");
    // Counts the questions, to prove the name is asked for only once.
    int operatorQuestions = 0;
    QString lastRemembered;
};

TEST_F(EventRecorderTest, ACalibrationEventBecomesOneRecordWithItsRunsAuditAndParameterSet) {
    // Reading first puts the board's ID and current DAC codes in the fields before the event
    // begins.
    readAll();
    const QString boardId = text("Text_id");
    // The low code before calibration, compared later with the audit entry's old value.
    const int dacLowBefore = text("Text_ADACL").toInt();
    // The as-found run fails before calibration and the as-left run passes after it.
    EXPECT_FALSE(run(verification::RunKind::AsFound).pass());
    calibrate();
    EXPECT_TRUE(run(verification::RunKind::AsLeft).pass());

    ASSERT_TRUE(saveAndWait());
    // A successful save shows no prompt, only the status line.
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
    // The record passes although its as-found run failed, because the as-left run after
    // calibration passed.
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
    // The full scale of write all's range, recorded as the field shows it.
    EXPECT_EQ(zero->newValue, QStringLiteral("100"));

    // The parameter set the board saved, in the configuration file's form.
    EXPECT_TRUE(r.parameterSet.contains(QStringLiteral("vantor-board-configuration")));
    // The stored hash equals parameterSetHash of the saved text, so the two can be checked against
    // each other.
    EXPECT_EQ(r.parameterSetSha256, records::parameterSetHash(r.parameterSet));
    EXPECT_TRUE(r.parameterSet.contains(QStringLiteral("\"dac_code_low\"")));

    // The next event starts empty.
    EXPECT_FALSE(recorder->hasContent());
}

// The range is the board's, as its fields show it after read all (the decimal, not the single
// the board stores): a range typed since and not written is not what the board did.
TEST_F(EventRecorderTest, TheRecordTakesTheRangeTheBoardHoldsAsItsFieldsShowIt) {
    readAll();
    setText("Text_iul", QStringLiteral("0.1"));
    setText("Text_iuh", QStringLiteral("12.3"));
    click("Command_write_all");
    ASSERT_EQ(prompter.messages(), std::vector<std::string>{});
    // 50 is typed after the write and never written, so the record must keep 12.3.
    setText("Text_iuh", QStringLiteral("50"));
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].range.zero, 0.1);
    EXPECT_EQ(list[0].range.fullScale, 12.3);
    EXPECT_EQ(list[0].productType, QStringLiteral("压力类型"));
}

// The record names the debugger by the version it answered, not by the one the program expects.
TEST_F(EventRecorderTest, TheRecordCarriesTheVersionTheDebuggerAnswered) {
    // Only VER gets another reply; nullopt leaves every other command to the simulated debugger.
    replyOverride = [](const std::string& command) -> std::optional<std::string> {
        if (command == "VER") return "PX27V1.05";
        return std::nullopt;
    };
    // Asked again so the recorder takes the new answer; SetUp's question got the default version.
    askVersion();
    readAll();
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].debuggerVersion, QStringLiteral("PX27V1.05"));
}

TEST_F(EventRecorderTest, TheOperatorIsAskedOnceAndRemembered) {
    readAll();
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    // The second save uses the remembered name, so two records cost one question.
    EXPECT_EQ(operatorQuestions, 1);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(records::loadRecordSettings(settings.get()).operatorName, QStringLiteral("王工"));
}

TEST_F(EventRecorderTest, NothingIsWrittenWithoutContentOrOperatorAndTheEventIsKept) {
    readAll();
    // A board that was only read has no content: save shows a prompt and returns false.
    EXPECT_FALSE(saveAndWait());
    EXPECT_EQ(prompter.messages(),
              std::vector<std::string>{"本次校准还没有可保存的内容（校验或写入板卡）。"});
    forget();
    run(verification::RunKind::AsFound);
    // With no answer, the record is not written but the event is kept for the next try.
    operatorAnswer = std::nullopt;
    EXPECT_FALSE(saveAndWait());
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"没有填写操作员，校准记录没有保存。"});
    EXPECT_TRUE(recorder->hasContent());
    EXPECT_TRUE(stored().empty());
    operatorAnswer = QStringLiteral("李工");
    ASSERT_TRUE(saveAndWait());
    ASSERT_EQ(stored().size(), 1u);
    // The last question saw no remembered name, because the declined save remembered nothing.
    EXPECT_EQ(lastRemembered, QString());
}

TEST_F(EventRecorderTest, ReadingAnotherBoardSavesTheEventOfTheOneBefore) {
    readAll();
    const QString first = text("Text_id");
    run(verification::RunKind::AsFound);
    // Another board: another ID.
    sim::Board& board = debugger.board();
    board.write(kCommandRegister, {sim::kActivate.begin(), sim::kActivate.end()});
    // Writes a different ID with the same register sequence putBoard uses, without a filter.
    board.write(0x01, {0x00, 0x01, 0xE2, 0x40});
    board.write(kCommandRegister, {sim::kSave.begin(), sim::kSave.end()});
    board.powerUp();
    click("Command_read_all");
    // Reading the new board saves the previous board's event; this waits for that save.
    ASSERT_TRUE(service->waitUntilDone());
    ASSERT_NE(text("Text_id"), first);
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].boardId, first);
    EXPECT_FALSE(recorder->hasContent());
    // The new event already belongs to the board just read.
    EXPECT_EQ(recorder->event().boardId, text("Text_id"));
}

TEST_F(EventRecorderTest, AStoreThatRefusedARecordIsOpenedAgainOnTheNextSave) {
    breakStore();
    readAll();
    run(verification::RunKind::AsFound);
    // Save returns true because it was attempted; the refusal arrives as a single prompt starting
    // with the failure prefix.
    ASSERT_TRUE(saveAndWait());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].rfind("校准记录没有保存：", 0), 0u) << prompter.messages()[0];
    // The record waits, on disk too, with its run.
    ASSERT_EQ(recorder->waiting().size(), 1u);
    EXPECT_EQ(recorder->waiting()[0].runs.size(), 1u);
    EXPECT_EQ(unsavedOnDisk(), recorder->waiting());
    // The event is emptied even though it was refused; the waiting record holds its content.
    EXPECT_FALSE(recorder->hasContent());

    // Mended: the same program saves it now.
    mendStore();
    forget();
    // There is nothing new to save, yet save sends the waiting record to the mended store, and the
    // file goes once the list is empty.
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].runs.size(), 1u);
    EXPECT_EQ(list[0].runs[0].kind, RunKind::AsFound);
    EXPECT_TRUE(recorder->waiting().empty());
    EXPECT_FALSE(QFile::exists(unsavedFile()));
}

TEST_F(EventRecorderTest, ARefusedAutomaticSaveWaitsOnItsOwnAndNeverTakesTheNextBoard) {
    breakStore();
    // The store is broken first, so board 201's automatic save is refused.
    putBoard(201, 1);
    readAll();
    run(verification::RunKind::AsFound);
    // The next board: the store refuses the event of the one before.
    putBoard(202, 2);
    readAll();
    ASSERT_TRUE(service->waitUntilDone());
    // The automatic refusal gives one prompt.
    ASSERT_EQ(prompter.messages().size(), 1u) << "the refusal is not told";
    ASSERT_EQ(recorder->waiting().size(), 1u);
    EXPECT_EQ(recorder->waiting()[0].boardId, QStringLiteral("201"));
    // The refused event does not absorb the next board: 201 waits while 202 owns the current
    // event.
    EXPECT_EQ(recorder->event().boardId, QStringLiteral("202"));
    click("Command_write_all");
    run(verification::RunKind::AsLeft);
    forget();
    ASSERT_TRUE(saveAndWait());
    // The second refusal adds to the waiting list instead of replacing it.
    EXPECT_EQ(recorder->waiting().size(), 2u);
    EXPECT_EQ(unsavedOnDisk().size(), 2u);

    mendStore();
    // Once the store is mended, one save sends both waiting records.
    ASSERT_TRUE(saveAndWait());
    const auto list = stored();
    ASSERT_EQ(list.size(), 2u);
    const auto* first = recordOf(list, QStringLiteral("201"));
    const auto* second = recordOf(list, QStringLiteral("202"));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->runs.size(), 1u);
    EXPECT_EQ(first->runs[0].kind, RunKind::AsFound);
    // Board 201 was only read and run, so it has no audit; board 202's write all gives its record
    // audit entries.
    EXPECT_TRUE(first->audit.empty());
    ASSERT_EQ(second->runs.size(), 1u);
    EXPECT_EQ(second->runs[0].kind, RunKind::AsLeft);
    EXPECT_FALSE(second->audit.empty());
}

TEST_F(EventRecorderTest, ARecordLeftUnsavedIsSavedWhenTheProgramStartsAgain) {
    breakStore();
    readAll();
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    ASSERT_EQ(unsavedOnDisk().size(), 1u);
    // The id is kept to show that the record stored later is this one, not a new copy.
    const QUuid id = unsavedOnDisk()[0].id;

    // The next start, with the store mended: the record goes without a question.
    mendStore();
    records::StoreLocation location;
    location.path = storeDir.filePath(QStringLiteral("records.sqlite"));
    // A second service on the mended file stands for the next program start.
    records::RecordsService next(location);
    operatorQuestions = 0;
    forget();
    auto* again =
        new ui::EventRecorder(*context, next, settings.get(), unsavedFile(), window.get());
    // The left-over record already carries its operator, so it goes without a question.
    again->saveLeftOver();
    ASSERT_TRUE(next.waitUntilDone());
    EXPECT_EQ(operatorQuestions, 0);
    EXPECT_EQ(status.status().rfind("校准记录已保存：", 0), 0u) << status.status();
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, id);
    EXPECT_EQ(list[0].operatorName, QStringLiteral("王工"));
    EXPECT_TRUE(again->waiting().empty());
    EXPECT_FALSE(QFile::exists(unsavedFile()));
}

TEST_F(EventRecorderTest, AnotherBoardBeginsAnEventAndAListOfRunsOfItsOwn) {
    putBoard(301, 1);
    readAll();
    run(verification::RunKind::AsFound);
    // Read only: nothing of it is saved.
    putBoard(302, 2);
    readAll();
    // Reading board 302 cleared the runs and their list.
    EXPECT_TRUE(verification->runs().empty());
    EXPECT_EQ(find<QListWidget>("List_verify_runs")->count(), 0);
    putBoard(303, 3);
    readAll();
    run(verification::RunKind::AsFound);
    // Run numbering starts again at 1 for board 303.
    EXPECT_EQ(runLine(0).left(3), QStringLiteral("1. "));
    ASSERT_TRUE(saveAndWait());

    const auto list = stored();
    ASSERT_EQ(list.size(), 2u);
    for (const char* board : {"301", "303"}) {
        const auto* r = recordOf(list, QString::fromLatin1(board));
        ASSERT_TRUE(r) << board;
        EXPECT_EQ(r->runs.size(), 1u) << board;
    }
    // Board 302 was only read, so it has no record.
    EXPECT_FALSE(recordOf(list, QStringLiteral("302")));
}

// Only a DAC calibration finds codes; a write all that writes the board's codes back records
// none, and a board configured without a run is kept as not verified.
TEST_F(EventRecorderTest, TheDacCodesAreThoseADacCalibrationWrote) {
    struct Case {
        const char* name;
        bool dacCalibration;
    };
    // Ids already checked, so each pass can pick out the record it has just made.
    QSet<QUuid> seen;
    for (const Case c : {Case{"write all", false}, Case{"DAC calibration", true}}) {
        SCOPED_TRACE(c.name);
        readAll();
        // Only the second pass runs a DAC calibration before write all.
        if (c.dacCalibration) click("Command_dac_jz");
        click("Command_write_all");
        ASSERT_EQ(prompter.messages(), std::vector<std::string>{});
        ASSERT_TRUE(saveAndWait());
        const auto list = stored();
        const auto made = std::find_if(list.begin(), list.end(),
                                       [&](const auto& r) { return !seen.contains(r.id); });
        ASSERT_NE(made, list.end());
        seen.insert(made->id);
        const records::CalibrationRecord& r = *made;
        // Neither pass ran a verification, so both records are not verified.
        EXPECT_EQ(r.result(), records::Result::NotVerified);
        EXPECT_EQ(records::resultName(r.result()), QStringLiteral("not_verified"));
        ASSERT_EQ(r.dacCodes.has_value(), c.dacCalibration);
        if (c.dacCalibration) {
            EXPECT_EQ(QString::number(r.dacCodes->low), text("Text_ADACL"));
            EXPECT_EQ(QString::number(r.dacCodes->high), text("Text_ADACH"));
        }
        EXPECT_TRUE(status.status().find("未校验") != std::string::npos) << status.status();
        forget();
    }
}

// The batch template's window installed before the recorder, as the program does.
class BatchRecords : public EventRecorderTest {
  protected:
    void SetUp() override {
        // The config frames are installed before the recorder, in the program's order.
        ui::installConfigFrames(*context, *editor.readWrite);
        EventRecorderTest::SetUp();
    }
    // A template from the fields, with a filter coefficient of 7.
    void loadTemplate() {
        readAll();
        // The filter field is set to 7, saved to the template file and loaded as the batch
        // template.
        setText("Text_lvbo", QStringLiteral("7"));
        setText("Text_config_file", storeDir.filePath(QStringLiteral("template.json")));
        click("Command_config_save");
        click("Command_batch_template");
        ASSERT_EQ(prompter.messages(), std::vector<std::string>{});
    }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
};

TEST_F(BatchRecords, EachBoardOfABatchGetsARecordOfItsOwnWrites) {
    loadTemplate();
    struct Board {
        std::uint32_t id;
        std::uint8_t filter;
        bool verified;
    };
    // Each board starts with its own filter, 1 to 3, and only board 402 is verified.
    const Board boards[] = {{401, 1, false}, {402, 2, true}, {403, 3, false}};
    std::optional<bool> verifiedPassed;
    for (const Board& b : boards) {
        putBoard(b.id, b.filter);
        // batch next writes the template to the board just put on the bench.
        click("Command_batch_next");
        ASSERT_EQ(prompter.messages(), std::vector<std::string>{}) << b.id;
        if (b.verified) verifiedPassed = run(verification::RunKind::AsLeft).pass();
    }
    EXPECT_EQ(label("Label_batch_done"), QStringLiteral("完成：3"));
    EXPECT_EQ(label("Label_batch_failed"), QStringLiteral("失败：0"));
    // The run of board 402 is not shown beside board 403.
    EXPECT_TRUE(verification->runs().empty());
    // The first two were kept as the next board came; the last one is saved now.
    ASSERT_TRUE(service->waitUntilDone());
    // Boards 401 and 402 were saved as the next board came; 403's event stays open until this
    // save.
    EXPECT_EQ(stored().size(), 2u);
    ASSERT_TRUE(saveAndWait());

    const auto list = stored();
    ASSERT_EQ(list.size(), 3u);
    for (const Board& b : boards) {
        SCOPED_TRACE(b.id);
        const auto* r = recordOf(list, QString::number(b.id));
        ASSERT_TRUE(r);
        // Its own write of the template's value over its own value, once.
        const auto filter = entriesOf(*r, QStringLiteral("filter_coefficient"));
        // Exactly one filter write per board, from its own old value to 7, never another board's
        // write.
        ASSERT_EQ(filter.size(), 1u);
        EXPECT_EQ(filter[0]->oldValue, QString::number(b.filter));
        EXPECT_EQ(filter[0]->newValue, QStringLiteral("7"));
        EXPECT_FALSE(r->parameterSet.isEmpty());
        // The batch ran no DAC calibration, so no record has codes.
        EXPECT_FALSE(r->dacCodes.has_value());
        // Only 402 has a run, and its result follows that run's pass.
        EXPECT_EQ(r->runs.size(), b.verified ? 1u : 0u);
        if (b.verified)
            EXPECT_EQ(r->result(), *verifiedPassed ? records::Result::Pass : records::Result::Fail);
        else
            EXPECT_EQ(r->result(), records::Result::NotVerified);
    }
}

TEST_F(EventRecorderTest, APointThatNeverSettledIsRecordedWithWhy) {
    calibrate();
    swingTheLoopBelowMidRange();  // that point never settles
    // Two points: the point at 25 never settles, and the point at 75 does.
    setText("Text_verify_points", QStringLiteral("25, 75"));
    run(verification::RunKind::AsLeft);
    replyOverride = nullptr;
    ASSERT_TRUE(saveAndWait());

    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].runs.size(), 1u);
    const auto& points = list[0].runs[0].points;
    ASSERT_EQ(points.size(), 2u);
    // The unsettled point is kept with its reason, failed, and measured as its last reading,
    // within 0.004 of 8.0.
    EXPECT_EQ(points[0].reason, records::kReasonNotSettled);
    EXPECT_FALSE(points[0].passed);
    EXPECT_NEAR(points[0].measuredMa, 8.0, 0.004);  // its last reading
    EXPECT_EQ(points[1].reason, QString());
    EXPECT_TRUE(points[1].passed);
    // A single unsettled point makes the whole record fail.
    EXPECT_FALSE(list[0].passed());
}

// A server of the test's own, stopped during a run and started again.
class PostgresOfflineEvent : public EventRecorderTest {
  protected:
    void SetUp() override {
        // Skips unless ctest set the variable, which the server script needs.
        if (!qEnvironmentVariableIsSet("VANTOR_TEST_POSTGRES"))
            GTEST_SKIP() << "no PostgreSQL server: run it under ctest";
        state = storeDir.filePath(QStringLiteral("server"));
        // start returns the server's URL; an empty URL means the server did not start.
        const QString url = records::testing::postgresScript(QStringLiteral("start"), state);
        ASSERT_FALSE(url.isEmpty());
        server = records::testing::locationOf(url);
        // The base SetUp is not called, so the store is the server from the start and the version
        // question is never asked.
        openStore(server);
    }
    ~PostgresOfflineEvent() override {
        closeWindow();
        service.reset();
        // Stops the server only when SetUp got far enough to start it.
        if (!state.isEmpty()) records::testing::postgresScript(QStringLiteral("stop"), state);
    }
    std::vector<records::CalibrationRecord> onServer() {
        // Reads straight from the server, past the service, to see what actually arrived there.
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

    // The server is stopped mid-session.
    records::testing::postgresScript(QStringLiteral("down"), state);
    run(verification::RunKind::AsFound);
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    // The save succeeds locally: no prompt, and the status says the record is kept on this
    // machine.
    EXPECT_EQ(status.status().rfind("校准记录已保存在本机", 0), 0u) << status.status();
    // Still away: nothing sent, nothing lost.
    recorder->sendWaiting();
    ASSERT_TRUE(service->waitUntilDone());

    records::testing::postgresScript(QStringLiteral("up"), state);
    // With the server back, the one waiting record is sent.
    recorder->sendWaiting();
    ASSERT_TRUE(service->waitUntilDone());
    EXPECT_EQ(status.status(), "本机等待的1条校准记录已发送到记录服务器。");
    // A second send finds nothing left, so the record is not sent twice.
    recorder->sendWaiting();
    ASSERT_TRUE(service->waitUntilDone());
    const auto records = onServer();
    ASSERT_EQ(records.size(), 2u);
    // Two distinct records: the first one, and the waiting one sent once.
    EXPECT_NE(records[0].id, records[1].id);
}

}  // namespace
}  // namespace vantor::testing
