/*
 * Handles two buttons of the hardware parameters. "Apply" first checks that every list in
 * editor::applyHardwareOrder holds something. It then plans each write from the fields on the
 * window and runs them in one session job. The job touches the window only through hooks and
 * job.onWindow. "Reverse" swaps the output range's two texts without writing anything.
 */
#include "editor/ui/hardware_frame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "board/board_model.h"
#include "editor/parameter_map.h"
#include "editor/ui/field_access.h"
#include "text/qt_string.h"
#include "uikit/list_box.h"

namespace vantor::ui {
namespace {

using text::toQString;

const QString kMessageReadFirst =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "请先读取数据，在进行写入操作。"));

}  // namespace

HardwareFrame::HardwareFrame(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      dacCalibration_(context.controls().dac.calibrate),
      outputLow_(context.controls().outputRange.low),
      outputHigh_(context.controls().outputRange.high) {
    connect(context.controls().hardware.apply, &QPushButton::clicked, this,
            [this] { applyParameters(); });
    connect(context.controls().outputRange.reverse, &QPushButton::clicked, this,
            [this] { reverseOutputRange(); });
}

bool HardwareFrame::anyListEmpty() const {
    const board::BoardModel& board = context_.session().board();
    for (const editor::Parameter* p : editor::applyHardwareOrder()) {
        // Text typed into the box is its own, not yet a value: it shows what was typed.
        const QComboBox* box = context_.controls().fields.list(*p);
        // A box holding typed text is judged by that text; otherwise by the board model's list
        // item, which is empty while the list shows no item.
        const bool empty = holdsTypedText(*box) ? box->currentText().isEmpty()
                                                : board.listItem(board::idOf(*p)).empty();
        if (empty) return true;
    }
    return false;
}

void HardwareFrame::applyParameters() {
    auto& session = context_.session();
    // Returns while a job runs, because planWrite may only look at the fields while no job runs.
    if (session.busy()) return;
    if (anyListEmpty()) {
        context_.message(kMessageReadFirst);
        return;
    }
    // The monitor pauses; it goes on afterwards only when the writes went through in
    // calibration mode.
    session.setMonitorRunning(false);
    // Planned here, before start, since planWrite checks the fields as they stand; the job gets
    // its own copy of the vector.
    std::vector<PlannedWrite> writes;
    for (const editor::Parameter* p : editor::applyHardwareOrder())
        writes.push_back(planWrite(context_, *p));
    // Read on the window now and captured by value, so the job does not ask the session from the
    // worker.
    const bool calibrationMode = session.calibrationMode();
    session.start([this, writes, calibrationMode](session::Job& job) {
        editor::ApplyHooks hooks;
        hooks.failedAttemptShown = [this] { setButtonColour(dacCalibration_, QColor()); };
        hooks.refused = [this, &job](const editor::Parameter& p) {
            focusRefusedField(job, context_, p);
        };
        // Only the Computing outcome restarts the monitor, and it does so on the window; every
        // other outcome leaves it paused from the line above.
        if (editor::applyHardwareParameters(job, writes, calibrationMode, hooks) ==
            editor::ApplyOutcome::Computing)
            job.onWindow([this] { context_.session().setMonitorRunning(true); });
    });
}

void HardwareFrame::reverseOutputRange() {
    const board::BoardModel& board = context_.session().board();
    // Both texts are read from the board model before either setText, because setting the low box
    // first changes the model's zero and the high box would then get the swapped value back.
    const QString low = toQString(board.value(board::ParameterId::OutputRangeZero).text);
    const QString high = toQString(board.value(board::ParameterId::OutputRangeFullScale).text);
    outputLow_->setText(high);
    outputHigh_->setText(low);
}

}  // namespace vantor::ui
