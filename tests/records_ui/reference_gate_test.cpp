/*
 * Tests the gate that checks the due dates of the reference source and meter chosen in the records
 * window when a verification run starts. The fixture registers four references whose due dates lie
 * a set number of days from a fixed today. It installs the records window, the event recorder and
 * the gate in that order, and it reads stored records back through the service. An overdue
 * reference opens a modal dialog that wants a reason, while a reference due soon only gets a
 * status notice. The chosen references also feed each point's uncertainty budget and are kept in
 * the saved record.
 */
#include "records/ui/reference_gate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "records/records_service.h"
#include "records/ui/event_recorder.h"
#include "records/ui/records_window.h"
#include "records/ui/reference_choice.h"
#include "verification_ui/verification_bench.h"

// The due-date rule of the references in use, on the window with its verification and records
// windows, a records file of its own and the simulated board.
namespace vantor::testing {
namespace {

// Evaluated during static initialisation, ahead of the tests; the || leaves a platform already set
// in the environment untouched.
[[maybe_unused]] const bool kGateOffscreen =
    qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qputenv("QT_QPA_PLATFORM", "offscreen");

// The fixed day the gate takes as today, so every due date below is an exact number of days from
// it; SRC-OLD's due date is then 2026-12-13.
const QDate kToday(2026, 12, 14);

// Builds a reference of the given kind with a fresh id, a certificate number made from the serial,
// and a calibration date one year before its due date.
records::ReferenceEntry entry(const QString& kind, const QString& serial, const QDate& due) {
    records::ReferenceEntry e;
    e.id = QUuid::createUuid();
    e.kind = kind;
    e.maker = QStringLiteral("Maker");
    e.model = QStringLiteral("M-1");
    e.serial = serial;
    e.certificateNumber = QStringLiteral("C-") + serial;
    // A meter's range in mA; a source's wide enough for any board of the bench.
    e.ranges = {
        kind == records::kReferenceMeter
            ? records::ReferenceRange{0, 24, QStringLiteral("mA"), 0.0001, 0.0005, 2}
            : records::ReferenceRange{-1000, 100000, QStringLiteral("kPa"), 0.0001, 0.01, 2}};
    e.calibrated = due.addYears(-1);
    e.due = due;
    return e;
}

class ReferenceGateTest : public VerificationBench {
  protected:
    // Order matters: the records window needs the service, the recorder needs both, and the gate
    // is built from the window's reference choice, the recorder and the verification.
    void SetUp() override {
        settings = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
        records::StoreLocation location;
        location.path = storeDir.filePath(QStringLiteral("records.sqlite"));
        records::StoreOptions options;
        options.localFile = storeDir.filePath(QStringLiteral("outbox.sqlite"));
        // The store and its outbox file live in storeDir, apart from the bench's own files.
        service = std::make_unique<records::RecordsService>(location, options);
        recordsWindow = ui::installRecordsWindow(*context, *service, settings.get());
        recorder = ui::installEventRecorder(*context, *service, settings.get(),
                                            storeDir.filePath(QStringLiteral("unsaved.json")),
                                            verification);
        // The recorder's operator question is answered without a dialog.
        recorder->setOperatorQuestion([](const QString&) { return QStringLiteral("王工"); });
        // Each reference is registered with the records window as receiver; any registration error
        // fails the test.
        for (const auto& e : {source, meter, overdueSource, soonMeter})
            service->addReference(e, recordsWindow,
                                  [](const records::RegisterChange& c) { EXPECT_EQ(c.error, ""); });
        gate = ui::installReferenceGate(*context, recordsWindow->referenceChoice(), *recorder,
                                        *verification);
        // The gate's clock is pinned to kToday.
        gate->setToday([] { return kToday; });
        // Waits for the four registrations before the tests choose among them.
        settle();
        readAll();
    }
    // The window is closed first, and the service is released in the body, so it is gone before
    // the base fixture is torn down.
    ~ReferenceGateTest() override {
        closeWindow();
        service.reset();
    }

    // ASSERT in a void helper returns only from the helper; the failure still marks the test.
    void settle() { ASSERT_TRUE(service->waitUntilDone()); }
    // Chooses the item naming `serial` (or "无") as the engineer does.
    void choose(const char* box, const QString& serial) {
        auto* combo = find<QComboBox>(box);
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).contains(serial)) {
                combo->setCurrentIndex(i);
                // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
                // choice, so it is emitted here by hand.
                emit combo->activated(i);
                return;
            }
        ADD_FAILURE() << "no item " << serial.toStdString() << " in " << box;
    }
    // Answers the override dialog once it shows: first with `first` (refused when empty), then
    // with `reason`, or cancels it when `reason` is empty.
    void answerOverride(const QString& first, const QString& reason) {
        // A zero-delay timer fires once an event loop runs, here the modal dialog's own, so it
        // must be armed before the call that opens the dialog.
        QTimer::singleShot(0, [this, first, reason] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no override dialog";
                return;
            }
            // The first label found is kept so the test can check the due date it names.
            overrideText = dialog->findChild<QLabel*>()->text();
            auto* box = dialog->findChild<QLineEdit*>("Text_reference_override_reason");
            auto* use = dialog->findChild<QPushButton*>("Command_reference_override");
            box->setText(first);
            use->click();
            // Read after the first click, while the dialog should still be open.
            firstRefusal = dialog->findChild<QLabel*>("Label_reference_override_problem")->text();
            stillOpenAfterFirst = dialog->isVisible();
            if (reason.isEmpty()) {
                dialog->reject();
                return;
            }
            box->setText(reason);
            use->click();
        });
    }
    // Lists every stored record with an empty filter; waitUntilDone must finish while receiver and
    // out are alive, since the callback writes into out.
    std::vector<records::CalibrationRecord> stored() {
        std::vector<records::CalibrationRecord> out;
        QObject receiver;
        service->list({}, &receiver, [&](const records::RecordList& l) { out = l.records; });
        EXPECT_TRUE(service->waitUntilDone());
        return out;
    }

    QTemporaryDir storeDir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<records::RecordsService> service;
    ui::RecordsWindow* recordsWindow = nullptr;
    ui::EventRecorder* recorder = nullptr;
    ui::ReferenceGate* gate = nullptr;
    // SRC-OLD is due yesterday and MTR-SOON in 30 days; SRC-OK (200 days) and MTR-OK (400 days)
    // are far from due.
    const records::ReferenceEntry source =
        entry(records::kReferencePressure, QStringLiteral("SRC-OK"), kToday.addDays(200));
    const records::ReferenceEntry overdueSource =
        entry(records::kReferencePressure, QStringLiteral("SRC-OLD"), kToday.addDays(-1));
    const records::ReferenceEntry meter =
        entry(records::kReferenceMeter, QStringLiteral("MTR-OK"), kToday.addDays(400));
    const records::ReferenceEntry soonMeter =
        entry(records::kReferenceMeter, QStringLiteral("MTR-SOON"), kToday.addDays(30));
    QString overrideText;
    QString firstRefusal;
    bool stillOpenAfterFirst = false;
};

TEST_F(ReferenceGateTest, AnOverdueReferenceRefusesTheRunUntilTheEngineerGivesAReason) {
    choose("Combo_reference_source", QStringLiteral("SRC-OLD"));
    choose("Combo_reference_meter", QStringLiteral("MTR-OK"));
    ASSERT_EQ(recordsWindow->chosenSource()->id, overdueSource.id);
    ASSERT_EQ(recordsWindow->chosenMeter()->id, meter.id);

    // Cancelled: no run, and the message names the reference and its due date.
    answerOverride(QString(), QString());
    // start is used instead of run because no run is expected to finish.
    verification->start(verification::RunKind::AsFound);
    idle();
    EXPECT_TRUE(verification->runs().empty());
    ASSERT_EQ(prompter.messages().size(), 1u);
    const QString refusal = QString::fromStdString(prompter.messages()[0]);
    EXPECT_TRUE(refusal.contains(QStringLiteral("SRC-OLD"))) << refusal.toStdString();
    // 2026-12-13 is kToday minus one day, SRC-OLD's due date.
    EXPECT_TRUE(refusal.contains(QStringLiteral("2026-12-13"))) << refusal.toStdString();
    EXPECT_TRUE(overrideText.contains(QStringLiteral("2026-12-13")));
    // An empty reason was refused in the dialog, which stayed open.
    EXPECT_TRUE(stillOpenAfterFirst);
    EXPECT_FALSE(firstRefusal.isEmpty());
    // A refused run leaves nothing for the recorder to save.
    EXPECT_FALSE(recorder->hasContent());

    // With a reason the run goes on; a second run of the event does not ask again.
    const QString reason = QStringLiteral("送检期间经主管批准继续使用");
    // The dialog is armed once; the AsLeft run of the same event must pass without it, and the
    // single override audit entry below confirms this.
    answerOverride(QStringLiteral("   "), reason);
    run(verification::RunKind::AsFound);
    run(verification::RunKind::AsLeft);
    ASSERT_EQ(verification->runs().size(), 2u);
    ASSERT_TRUE(recorder->save());
    settle();

    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    const records::CalibrationRecord& r = list[0];
    // The references keep the order source, then meter, and only the overdue one carries the
    // reason.
    ASSERT_EQ(r.references.size(), 2u);
    EXPECT_EQ(r.references[0].id, overdueSource.id);
    EXPECT_EQ(r.references[0].overrideReason, reason);
    EXPECT_EQ(r.references[1].id, meter.id);
    EXPECT_EQ(r.references[1].overrideReason, "");
    int overrides = 0;
    for (const records::AuditEntry& a : r.audit) {
        // Entries with other keys are skipped.
        if (a.key != QStringLiteral("reference.override")) continue;
        ++overrides;
        EXPECT_EQ(a.oldValue, QStringLiteral("SRC-OLD"));
        EXPECT_EQ(a.newValue, reason);
        EXPECT_TRUE(a.at.isValid());
    }
    EXPECT_EQ(overrides, 1);
    // The free-text reference, which older readers show, is the source the runs were made with.
    EXPECT_EQ(r.reference.serial, QStringLiteral("SRC-OLD"));
    EXPECT_EQ(r.reference.certificateDue, overdueSource.due);
}

TEST_F(ReferenceGateTest, AReferenceDueSoonIsNamedInTheStatusAndTheRunGoesOn) {
    choose("Combo_reference_source", QStringLiteral("SRC-OK"));
    choose("Combo_reference_meter", QStringLiteral("MTR-SOON"));
    // The history is cleared so only this run's notices are searched.
    status.clear();
    run(verification::RunKind::AsFound);
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    bool warned = false;
    for (const std::string& line : status.history())
        warned |= QString::fromStdString(line).contains(QStringLiteral("MTR-SOON")) &&
                  QString::fromStdString(line).contains(QStringLiteral("30"));
    EXPECT_TRUE(warned);
    ASSERT_TRUE(recorder->save());
    settle();
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    // The stored references equal the registered entries field by field, source first.
    EXPECT_EQ(list[0].references, (std::vector{source, soonMeter}));
}

// The chosen references' stated uncertainties are the budget's reference and meter components;
// without a choice those components are not registered.
TEST_F(ReferenceGateTest, TheChosenReferencesGiveTheBudgetsTheirComponents) {
    // First with both references chosen, then with none, in the same fixture.
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        choose("Combo_reference_source", chosen ? QStringLiteral("SRC-OK") : QStringLiteral("无"));
        choose("Combo_reference_meter", chosen ? QStringLiteral("MTR-OK") : QStringLiteral("无"));
        const verification::RunResult& result = run(verification::RunKind::AsFound);
        ASSERT_FALSE(result.points.empty());
        for (const verification::PointResult& p : result.points) {
            ASSERT_TRUE(p.budget);
            EXPECT_EQ(p.budget->referenceMa.has_value(), chosen);
            EXPECT_EQ(p.budget->meterMa.has_value(), chosen);
            if (chosen) {
                // The meter's stated uncertainty gives a positive component.
                EXPECT_GT(*p.budget->meterMa, 0);
            }
        }
    }
}

TEST_F(ReferenceGateTest, WithoutAReferenceChosenTheRunIsAsBefore) {
    choose("Combo_reference_source", QStringLiteral("无"));
    choose("Combo_reference_meter", QStringLiteral("无"));
    // Choosing the none item clears the window's chosen source.
    EXPECT_FALSE(recordsWindow->chosenSource());
    run(verification::RunKind::AsFound);
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    ASSERT_TRUE(recorder->save());
    settle();
    const auto list = stored();
    ASSERT_EQ(list.size(), 1u);
    // Without a choice the saved record lists no references.
    EXPECT_TRUE(list[0].references.empty());
}

}  // namespace
}  // namespace vantor::testing
