#include "calibration/ui/dac_calibration.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "editor/ui/board_session.h"
#include "editor/ui/field_access.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

const QString kMessageReadAllFirst = QStringLiteral("先读取全部数据，在进行本次操作。");
const QString kStatusReading = QStringLiteral("读取数据。");
const QString kStatusLowCode = QStringLiteral("写入零位DAC值。");
const QString kStatusHighCode = QStringLiteral("写入满度DAC值。");
const QString kStatusComputing = QStringLiteral("计算校准值。");
const QString kStatusDone = QStringLiteral("当前板卡DAC基准电流校准成功。");
const QString kMessageOutputRefused =
    QStringLiteral("板卡没有确认DAC输出命令，DAC校准停止，未写入任何数据。");

constexpr int kPresenceTimeoutMs = 500;
constexpr int kAmmeterTimeoutMs = 400;
constexpr int kBetweenPointsMs = 100;
constexpr int kBeforeSaveMs = 50;
constexpr int kAfterSaveMs = 100;
constexpr int kCodeLowRegister = 0x0D;
constexpr int kCodeHighRegister = 0x0F;
// Two further words of the DAC block, cleared by every calibration.
constexpr int kSpareWordA = 0x11;
constexpr int kSpareWordB = 0x13;

}  // namespace

DacCalibration::DacCalibration(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      button_(context.find<QPushButton>(QStringLiteral("Command_dac_jz"))),
      calibrationMode_(context.find<QPushButton>(QStringLiteral("Command_jz_en"))),
      monitor_(context.find<QTimer>(QStringLiteral("Timer_adc"))),
      currentDisplay_(context.find<QTimer>(QStringLiteral("Timer_amp"))),
      targetLow_(context.find<QLineEdit>(QStringLiteral("Text_dbsl"))),
      targetHigh_(context.find<QLineEdit>(QStringLiteral("Text_dbsh"))),
      codeLow_(context.find<QLineEdit>(QStringLiteral("Text_ADACL"))),
      codeHigh_(context.find<QLineEdit>(QStringLiteral("Text_ADACH"))),
      current_(context.find<QLineEdit>(QStringLiteral("Text_AMP"))),
      progress_(context.find<QProgressBar>(QStringLiteral("ProgressBar"))),
      normalisation_(context.find<QGroupBox>(QStringLiteral("Frame9"))),
      output_(context.find<QGroupBox>(QStringLiteral("Frame12"))) {
    connect(button_, &QPushButton::clicked, this, [this] { Command_dac_jz_Click(); });
    connect(context.find<QPushButton>(QStringLiteral("Command_adacl")), &QPushButton::clicked, this,
            [this] { showOutput(ADACL); });
    connect(context.find<QPushButton>(QStringLiteral("Command_adach")), &QPushButton::clicked, this,
            [this] { showOutput(ADACH); });
}

bool DacCalibration::targetsRead() const {
    return !targetLow_->text().isEmpty() && !targetHigh_->text().isEmpty();
}

void DacCalibration::leaveCalibrationMode() {
    monitor_->stop();
    setButtonColour(calibrationMode_, QColor());
    enableTimer(currentDisplay_);
}

bool DacCalibration::openBoard() {
    auto& services = context_.services();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        services.link.PC_COMMAND("POWER_OFF!", kPowerOffTimeoutMs);
        progress_->setValue(20);
        context_.sleepMs(kAfterPowerOffMs);
        services.registers.OWI_ACTIVATE();
        context_.setStatus(kStatusActivate);
        if (services.link.PC_COMMAND("OWIR-00-03", kPresenceTimeoutMs) != link::kErr) return true;
        context_.setStatus(kStatusActivate + QString::number(attempt));
        resetButtonColour(button_);
        progress_->setValue(0);
    }
    context_.message(kMessageNoBoard);
    return false;
}

bool DacCalibration::commandConfirmed(const registers::CommandGroup& group) {
    return context_.services().registers.writeCommand(group) == link::kOk;
}

std::optional<std::string> DacCalibration::measureAt(int code, int settleMs) {
    if (!commandConfirmed(registers::dacOutputCommand(static_cast<std::uint16_t>(code)))) {
        abandon(kMessageOutputRefused);
        return std::nullopt;
    }
    context_.sleepMs(settleMs);
    const std::string reading = calibration::ammeterReadingText(
        context_.services().link.Comm_Send("A_ADP", kAmmeterTimeoutMs));
    current_->setText(QString::fromStdString(reading));
    current_->repaint();
    if (!calibration::isAmmeterReading(reading)) {
        abandon(QString::fromStdString(calibration::kDacReadingFailed));
        return std::nullopt;
    }
    return reading;
}

void DacCalibration::abandon(const QString& message) {
    // A power cycle takes any board out of direct output, also one that has just refused a
    // one-wire command (as the release command would be). It comes up running from its saved
    // parameters; the calibration's own power-off has already dropped anything unsaved.
    context_.services().link.PC_COMMAND("POWER_OFF!", kPowerOffTimeoutMs);
    resetButtonColour(button_);
    progress_->setValue(0);
    output_->setEnabled(false);
    context_.message(message);
}

std::optional<QString> DacCalibration::targetWithoutNumber() const {
    // The targets are read leniently ("20.000mA" is 20), but a text without any number would
    // silently become a target of 0 mA.
    for (const QLineEdit* target : {targetLow_, targetHigh_}) {
        const std::string text = target->text().toStdString();
        if (text::leadingNumberIfAny(text)) continue;
        const editor::Parameter* p = editor::findByField(target->objectName().toStdString());
        return QStringLiteral("“%1”的值“%2”不是有效的数字，DAC校准没有开始。")
            .arg(QString::fromStdString(editor::displayName(*p)), target->text());
    }
    return std::nullopt;
}

void DacCalibration::Command_dac_jz_Click() {
    if (!targetsRead()) {
        context_.message(kMessageReadAllFirst);
        return;
    }
    if (const auto refusal = targetWithoutNumber()) {
        context_.message(*refusal);
        return;
    }
    leaveCalibrationMode();
    if (!openBoard()) return;

    progress_->setMaximum(100);
    setButtonColour(button_, kGreen);
    button_->repaint();
    context_.setStatus(kStatusReading);
    if (!commandConfirmed(registers::kCmdDacDirect)) return abandon(kMessageOutputRefused);
    context_.setStatus(kStatusLowCode);
    progress_->setValue(50);

    const auto low = measureAt(calibration::kDacLowTestCode, kLowSettleMs);
    if (!low) return;
    progress_->setValue(80);
    context_.sleepMs(kBetweenPointsMs);

    if (!commandConfirmed(registers::kCmdDacDirect)) return abandon(kMessageOutputRefused);
    context_.setStatus(kStatusHighCode);
    const auto high = measureAt(calibration::kDacHighTestCode, kHighSettleMs);
    if (!high) return;
    progress_->setValue(100);
    context_.setStatus(kStatusComputing);

    const auto fit = calibration::fitDacCodes(*low, *high, targetLow_->text().toStdString(),
                                              targetHigh_->text().toStdString());
    progress_->setValue(0);
    // A flat measurement or codes beyond a word give no usable line: the board keeps its codes.
    if (!fit.codes) return abandon(QString::fromStdString(fit.reason));
    storeCodes(*fit.codes);
    output_->setEnabled(false);
}

void DacCalibration::storeCodes(const calibration::DacCodes& codes) {
    codeHigh_->setText(QString::number(codes.high));
    codeLow_->setText(QString::number(codes.low));

    auto& regs = context_.services().registers;
    // A refused write leaves the board half-written and nothing saved: the user must know, even
    // after the status already announced the new codes.
    const auto written = [&](int value, int address) {
        if (regs.wr_int(value, address) == link::kOk) return true;
        context_.message(kMessageWriteFailed);
        return false;
    };
    if (!written(codes.low, kCodeLowRegister) || !written(codes.high, kCodeHighRegister)) return;
    setButtonColour(button_, kGreen);
    button_->repaint();
    context_.setStatus(kStatusDone);

    if (!written(0, kSpareWordA) || !written(0, kSpareWordB)) return;
    context_.sleepMs(kBeforeSaveMs);
    if (regs.OWI_SAVE() != link::kOk) context_.message(kMessageSaveFailed);
    context_.sleepMs(kAfterSaveMs);
    normalisation_->setEnabled(false);
    output_->setEnabled(false);
}

void DacCalibration::showOutput(Code code) {
    if (!targetsRead()) {
        context_.message(kMessageReadAllFirst);
        return;
    }
    // The code must be a word: a field that holds none drives nothing.
    QLineEdit* field = code == ADACL ? codeLow_ : codeHigh_;
    const editor::Parameter* parameter = editor::findByField(field->objectName().toStdString());
    const auto encoded = editor::encodeForWrite(*parameter, field->text().toStdString(),
                                                context_.services().registers.image());
    if (!encoded.value) {
        context_.message(QString::fromStdString(encoded.message));
        return;
    }

    auto& services = context_.services();
    services.link.PC_COMMAND("POWER_OFF!", kPowerOffTimeoutMs);
    context_.sleepMs(kAfterPowerOffMs);
    services.registers.OWI_ACTIVATE();
    services.registers.OWI_DAC_DIRECT();
    services.registers.writeCommand(
        registers::dacOutputCommand(static_cast<std::uint16_t>(encoded.value->integer)));
    output_->setEnabled(false);
}

}  // namespace vantor::ui
