/*
 * Calibrates the board's DAC reference current. It first checks that both target currents were
 * read and contain a number, then leaves calibration mode and opens the board. It puts the board
 * into direct DAC output, drives a low and then a high test code, and reads the loop current from
 * the ammeter after each settle time. The two readings and the targets are fitted into new low and
 * high codes, which are shown, written together with the block's zero-only words, and saved. Any
 * refusal, bad reading or cancel before the writes goes through abandon, which powers the board
 * off. Two other buttons drive a held code directly.
 */
#include "calibration/ui/dac_calibration.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <vector>

#include "board/board_model.h"
#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "editor/transfer/field_texts.h"
#include "editor/ui/field_access.h"
#include "i18n/translated.h"
#include "link/debugger_commands.h"
#include "session/board_steps.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

const QString kMessageReadAllFirst =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "先读取全部数据，在进行本次操作。"));
const QString kStatusReading = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "读取数据。"));
const QString kStatusLowCode = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "写入零位DAC值。"));
const QString kStatusHighCode = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "写入满度DAC值。"));
const QString kStatusComputing = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "计算校准值。"));
const QString kStatusDone =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "当前板卡DAC基准电流校准成功。"));
const QString kStatusStopped = QStringLiteral(
    QT_TRANSLATE_NOOP("Messages", "DAC校准已停止：板卡已退出DAC直接输出，保存的参数没有改变。"));
const QString kMessageOutputRefused = QStringLiteral(
    QT_TRANSLATE_NOOP("Messages", "板卡没有确认DAC输出命令，DAC校准停止，未写入任何数据。"));

// Pauses in milliseconds: between the two test points, and before and after the save command.
constexpr int kBetweenPointsMs = 100;
constexpr int kBeforeSaveMs = 50;
constexpr int kAfterSaveMs = 100;
// Progress runs 0..100 and moves to 20, 50, 80 and 100 as the steps pass.
constexpr int kProgressMaximum = 100;

// The words the calibration writes, from the parameter map: the two codes, then the words of
// the DAC block that are only ever written 0.
std::vector<std::uint8_t> zeroWords() {
    std::vector<std::uint8_t> out;
    for (const editor::Parameter& p : editor::parameterMap())
        if (p.isConstantZero()) out.push_back(p.address);
    return out;
}

using board::ParameterId;
using session::Job;

// The order low, then high decides which target targetWithoutNumber reports first.
constexpr std::array<ParameterId, 2> kTargets = {ParameterId::DacTargetLow,
                                                 ParameterId::DacTargetHigh};

}  // namespace

DacCalibration::DacCalibration(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      button_(context.controls().dac.calibrate),
      currentDisplay_(context.controls().service.meters[0].timer),
      codeLow_(context.controls().dac.codeLow),
      codeHigh_(context.controls().dac.codeHigh),
      current_(context.controls().calibration.loopCurrent),
      normalisation_(context.controls().calibration.normalisation),
      output_(context.controls().calibration.output) {
    connect(button_, &QPushButton::clicked, this, [this] { calibrate(); });
    connect(context.controls().dac.showLow, &QPushButton::clicked, this,
            [this] { showOutput(ADACL); });
    connect(context.controls().dac.showHigh, &QPushButton::clicked, this,
            [this] { showOutput(ADACH); });
}

// This only checks that a text is present. Whether it holds a number is checked separately by
// targetWithoutNumber.
bool DacCalibration::targetsRead() const {
    const board::BoardModel& board = context_.session().board();
    return !board.value(ParameterId::DacTargetLow).text.empty() &&
           !board.value(ParameterId::DacTargetHigh).text.empty();
}

// Only the session state and the current display's timer change here. No command goes to the
// board.
void DacCalibration::leaveCalibrationMode() {
    auto& session = context_.session();
    session.setMonitorRunning(false);
    session.setCalibrationMode(false);
    enableTimer(currentDisplay_);
}

bool DacCalibration::commandConfirmed(Job& job, const registers::CommandGroup& group) {
    return job.registers().sendCommand(group).accepted();
}

// Returns the ammeter text, or nothing. When it returns nothing, abandon or stopped has already
// run, so callers just return.
std::optional<std::string> DacCalibration::measureAt(Job& job, int code, int settleMs) {
    if (!commandConfirmed(job, registers::dacOutputCommand(static_cast<std::uint16_t>(code)))) {
        abandon(job, kMessageOutputRefused);
        return std::nullopt;
    }
    job.wait(settleMs, true);
    // The cancel check comes after the settle wait, so a cancel during that time stops before the
    // meter is read.
    if (job.cancelRequested()) {
        stopped(job);
        return std::nullopt;
    }
    const std::string reading = calibration::ammeterReadingText(
        job.link().send(link::kLoopCurrentCommand, link::kMeterTimeoutMs).shown());
    // The reading is shown before it is checked, so a failed reading stays visible too.
    job.onWindow([this, reading] { current_->setText(QString::fromStdString(reading)); });
    if (!calibration::isAmmeterReading(reading)) {
        abandon(job, QString::fromStdString(calibration::kDacReadingFailed));
        return std::nullopt;
    }
    return reading;
}

void DacCalibration::abandon(Job& job, const QString& message) {
    // A power cycle takes any board out of direct output, also one that has just refused a
    // one-wire command (as the release command would be). It comes up running from its saved
    // parameters; the calibration's own power-off has already dropped anything unsaved.
    job.link().send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
    job.onWindow([this] {
        setButtonColour(button_, QColor());
        output_->setEnabled(false);
    });
    // An empty message shows no dialog; stopped relies on this and shows its own status instead.
    job.setProgress(0);
    if (!message.isEmpty()) job.message(message);
}

void DacCalibration::stopped(Job& job) {
    abandon(job, QString());
    job.showStatus(i18n::messageText(kStatusStopped));
}

// Returns the refusal for the first target, low then high, whose text has no leading number at
// all.
std::optional<QString> DacCalibration::targetWithoutNumber() const {
    // The targets are read leniently ("20.000mA" is 20), but a text without any number would
    // silently become a target of 0 mA.
    // The text as typed, so these are not the board model's strictly checked values.
    for (const ParameterId target : kTargets) {
        const std::string& text = context_.session().board().value(target).text;
        if (text::leadingNumberIfAny(text)) continue;
        return i18n::Messages::tr("“%1”的值“%2”不是有效的数字，DAC校准没有开始。")
            .arg(editor::shownName(board::parameterOf(target)), QString::fromStdString(text));
    }
    return std::nullopt;
}

// The checks run in order: busy, targets read, targets numeric. Only after all three pass does the
// mode end and the job start.
void DacCalibration::calibrate() {
    if (context_.session().busy()) return;
    if (!targetsRead()) {
        context_.message(kMessageReadAllFirst);
        return;
    }
    if (const auto refusal = targetWithoutNumber()) {
        context_.message(*refusal);
        return;
    }
    leaveCalibrationMode();
    const board::BoardModel& board = context_.session().board();
    // The targets are copied as texts before the job starts, so edits made during the run do not
    // change the fit.
    const Targets targets{board.value(ParameterId::DacTargetLow).text,
                          board.value(ParameterId::DacTargetHigh).text};
    context_.session().start([this, targets](Job& job) {
        session::BoardOpening opening;
        opening.settleMs = kAfterPowerOffMs;
        opening.progressAfterPowerOff = 20;
        opening.failedAttemptShown = [this] { setButtonColour(button_, QColor()); };
        // Only a cancel gets the stopped status here; other failures end the job without a further
        // message from this frame.
        if (!session::openBoard(job, opening)) {
            if (job.cancelRequested()) stopped(job);
            return;
        }
        run(job, targets);
    });
}

void DacCalibration::run(Job& job, const Targets& targets) {
    job.setProgressMaximum(kProgressMaximum);
    job.onWindow([this] { setButtonColour(button_, kGreen); });
    job.showStatus(i18n::messageText(kStatusReading));
    // stopped and abandon return void, so `return stopped(job)` both reports and ends run.
    if (job.cancelRequested()) return stopped(job);
    if (!commandConfirmed(job, registers::kCmdDacDirect))
        return abandon(job, kMessageOutputRefused);
    job.showStatus(i18n::messageText(kStatusLowCode));
    job.setProgress(50);

    const auto low = measureAt(job, calibration::kDacLowTestCode, kLowSettleMs);
    if (!low) return;
    job.setProgress(80);
    job.wait(kBetweenPointsMs, true);
    if (job.cancelRequested()) return stopped(job);

    // Direct output is commanded again before the high code, and must be confirmed again.
    if (!commandConfirmed(job, registers::kCmdDacDirect))
        return abandon(job, kMessageOutputRefused);
    job.showStatus(i18n::messageText(kStatusHighCode));
    const auto high = measureAt(job, calibration::kDacHighTestCode, kHighSettleMs);
    if (!high) return;
    job.setProgress(100);
    job.showStatus(i18n::messageText(kStatusComputing));

    const auto fit = calibration::fitDacCodes(*low, *high, targets.low, targets.high);
    // Progress goes back to 0 whether or not the fit gives codes.
    job.setProgress(0);
    // A flat measurement or codes beyond a word give no usable line: the board keeps its codes.
    if (!fit.codes) return abandon(job, QString::fromStdString(fit.reason));
    // From here the codes are written and saved, whatever is asked meanwhile.
    storeCodes(job, *fit.codes);
    job.onWindow([this] { output_->setEnabled(false); });
}

// The fields show the new codes before any write. The low code is written before the high one, and
// the first refused write stops everything after it, including the save.
void DacCalibration::storeCodes(Job& job, const calibration::DacCodes& codes) {
    job.onWindow([this, codes] {
        codeHigh_->setText(QString::number(codes.high));
        codeLow_->setText(QString::number(codes.low));
    });

    auto& regs = job.registers();
    // A refused write leaves the board half-written and nothing saved: the user must know, even
    // after the status already announced the new codes.
    const auto written = [&](int value, std::uint8_t address) {
        if (regs.writeWord(value, address).accepted()) return true;
        job.message(session::kMessageWriteFailed);
        return false;
    };
    if (!written(codes.low, editor::registerOf("Text_ADACL")) ||
        !written(codes.high, editor::registerOf("Text_ADACH")))
        return;
    job.onWindow([this] { setButtonColour(button_, kGreen); });
    // Success is announced once both codes are accepted, before the zero words and the save.
    job.showStatus(i18n::messageText(kStatusDone));

    for (const std::uint8_t address : zeroWords())
        if (!written(0, address)) return;
    job.wait(kBeforeSaveMs);
    // A refused save is reported, but the closing waits and the disabling of the groups still
    // happen.
    if (!session::saveBoard(job).accepted()) job.message(session::kMessageSaveFailed);
    job.wait(kAfterSaveMs);
    job.onWindow([this] {
        normalisation_->setEnabled(false);
        output_->setEnabled(false);
    });
}

void DacCalibration::showOutput(Code code) {
    if (context_.session().busy()) return;
    if (!targetsRead()) {
        context_.message(kMessageReadAllFirst);
        return;
    }
    // The code must be a word: a field that holds none drives nothing.
    const ParameterId id = code == ADACL ? ParameterId::DacCodeLow : ParameterId::DacCodeHigh;
    const board::ParameterValue& held = context_.session().board().value(id);
    // An invalid field shows the editor's refusal for its text and error, and starts no job.
    if (!held.valid()) {
        context_.message(QString::fromStdString(
            editor::refusal(board::parameterOf(id), held.text, held.error, held.reason).message));
        return;
    }
    // Written as write all writes it: rounded halves to even.
    const auto value = static_cast<std::uint16_t>(text::roundHalfEven(held.number));
    // Replies to the activation, direct output and drive commands are not checked here.
    context_.session().start([this, value](Job& job) {
        session::powerOffAndActivate(job, kAfterPowerOffMs);
        job.registers().enableDirectOutput();
        job.registers().driveDac(value);
        job.onWindow([this] { output_->setEnabled(false); });
    });
}

}  // namespace vantor::ui
