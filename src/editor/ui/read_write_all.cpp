/*
 * Runs read all and write all as bench session jobs. Read all reads the parameter block and hands
 * copies of the register image to the window. There they fill the grid and the fields; marking the
 * board read then enables write all. Write all refuses a zero output span and plans every write on
 * the window. It then runs writeParameterSet on the worker and reports the outcome, with the image
 * before and after, through signals.
 */
#include "editor/ui/read_write_all.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "editor/parameter_map.h"
#include "editor/transfer/parameter_transfer.h"
#include "editor/ui/field_access.h"
#include "editor/ui/field_checks.h"
#include "registers/ui/register_grid.h"

namespace vantor::ui {
namespace {

const QString kCurrentBlank = QStringLiteral("-------");
const QString kZero = QStringLiteral("0");

using session::Job;

}  // namespace

ReadWriteAll::ReadWriteAll(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      writeAll_(context.controls().buttons.writeAll),
      dacCalibration_(context.controls().dac.calibrate),
      currentDisplay_(context.controls().service.meters[0].timer),
      current_(context.controls().calibration.loopCurrent),
      zeroClear_(context.controls().advanced.zeroClear),
      normalisation_(context.controls().calibration.normalisation),
      output_(context.controls().calibration.output) {
    connect(context.controls().buttons.readAll, &QPushButton::clicked, this, [this] { readAll(); });
    connect(writeAll_, &QPushButton::clicked, this, [this] { writeAll(); });
    // Write all opens once a read all has filled the fields.
    connect(&context.session(), &session::BenchSession::boardReadChanged, this,
            [this](bool read) { context_.setControlEnabled(writeAll_, read); });
}

// Used by both operations before their job starts: the monitor stops, calibration mode ends and
// the loop-current timer may run again.
void ReadWriteAll::leaveCalibrationMode() {
    auto& session = context_.session();
    session.setMonitorRunning(false);
    session.setCalibrationMode(false);
    enableTimer(currentDisplay_);
}

void ReadWriteAll::readAll() {
    // A press while a job runs is ignored.
    if (context_.session().busy()) return;
    leaveCalibrationMode();
    // The loop current shows dashes until a new reading replaces them.
    current_->setText(kCurrentBlank);
    context_.setStatus(editor::kStatusReadingAll);
    context_.session().start([this](Job& job) {
        // Any outcome other than Read ends the job here, so no field changes and the board stays
        // marked as it was.
        if (editor::readParameterBlock(job) != editor::ReadOutcome::Read) return;
        // The window fills from a copy: the image stays the job's until it ends.
        const registers::RegisterImage image = job.registers().image();
        job.onWindow([this, image] { fillRegisterGrid(context_, image); });
        // Runs between the two window tasks, so the progress starts again from 0 for the rest of
        // the read.
        job.setProgress(0);
        job.onWindow([this, image] {
            // fillFromImage runs each field's change handlers, so range checks and list twins
            // react to the read values before fieldsFilledFromBoard is emitted.
            fillFields(image);
            emit fieldsFilledFromBoard();
        });
        // The board is marked read only after this finishes; the boardReadChanged connection then
        // enables write all.
        editor::finishReadAll(job);
        job.onWindow([this] {
            context_.session().setBoardRead(true);
            enableTimer(currentDisplay_);
            output_->setEnabled(false);
        });
    });
}

void ReadWriteAll::fillFields(const registers::RegisterImage& image) {
    // Fields are filled one by one in the order editor::readAllFillOrder gives.
    for (const editor::Parameter* p : editor::readAllFillOrder())
        fillFromImage(context_, *p, image);
}

void ReadWriteAll::writeAll() {
    // A refused zero span has already shown its message and moved the focus; nothing is planned or
    // written.
    if (context_.session().busy() || refuseZeroOutputSpan(context_)) return;
    leaveCalibrationMode();
    // Every value as it stands now; the zero-clear value is written as 0 whatever it shows.
    std::vector<PlannedWrite> writes;
    for (const auto& step : editor::writeAllOrder()) {
        // A non-null text replaces the field's own text for that parameter (the zero-clear value's
        // 0); null plans from the field.
        const char* own = editor::writeAllOwnText(*step.parameter);
        writes.push_back(planWrite(context_, *step.parameter,
                                   own ? std::optional<std::string>(own) : std::nullopt));
    }
    // start reports whether the job began; writeAllStarted is emitted only then, so each
    // writeAllStarted is followed by one writeAllEnded.
    const bool started = context_.session().start([this, writes](Job& job) {
        // Taken on the worker before any write, so `before` is the image the write all found.
        const registers::RegisterImage before = job.registers().image();
        editor::WriteAllHooks hooks;
        hooks.failedAttemptShown = [this] { setButtonColour(dacCalibration_, QColor()); };
        // Runs once the writes are under way: the zero-clear box shows 0, as written, and the loop
        // current is blanked.
        hooks.opened = [this] {
            zeroClear_->setText(kZero);
            current_->setText(kCurrentBlank);
        };
        hooks.refused = [this, &job](const editor::Parameter& p) {
            focusRefusedField(job, context_, p);
        };
        const auto outcome = editor::writeParameterSet(job, writes, hooks);
        // NotOpened and Stopped leave the groups alone. Refused and Failed disable the output
        // group. Saved and SaveRefused also disable normalisation and emit fieldsWrittenToBoard.
        switch (outcome) {
            case editor::WriteAllOutcome::NotOpened:
            case editor::WriteAllOutcome::Stopped:
                break;
            case editor::WriteAllOutcome::Refused:
            case editor::WriteAllOutcome::Failed:
                job.onWindow([this] { output_->setEnabled(false); });
                break;
            case editor::WriteAllOutcome::Saved:
            case editor::WriteAllOutcome::SaveRefused:
                job.onWindow([this] {
                    normalisation_->setEnabled(false);
                    output_->setEnabled(false);
                    emit fieldsWrittenToBoard();
                });
                break;
        }
        // Emitted for every outcome; `saved` is true only for Saved, so a refused save reports
        // false although the writes went through.
        job.onWindow([this, before, after = job.registers().image(),
                      saved = outcome == editor::WriteAllOutcome::Saved] {
            emit writeAllEnded(saved, before, after);
        });
    });
    if (started) emit writeAllStarted();
}

}  // namespace vantor::ui
