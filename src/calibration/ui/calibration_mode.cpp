#include "calibration/ui/calibration_mode.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <array>

#include "calibration/signal_conversion.h"
#include "editor/ui/board_session.h"
#include "editor/ui/field_access.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

const QString kMessageReadFirst = QStringLiteral("请先读取数据，在进行写入操作。");
const QString kCurrentBlank = QStringLiteral("-------");

constexpr int kPresenceTimeoutMs = 500;
constexpr std::uint8_t kAdcRegister = 0x65;
constexpr std::uint8_t kCalibratedRegister = 0x69;
constexpr std::uint8_t kNormalisedRegister = 0x61;
constexpr std::uint8_t kHardwareRegisters = 0x09;  // gain, sample rate, excitation, reference

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

CalibrationMode::CalibrationMode(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      button_(context.find<QPushButton>(QStringLiteral("Command_jz_en"))),
      dacCalibration_(context.find<QPushButton>(QStringLiteral("Command_dac_jz"))),
      monitor_(context.find<QTimer>(QStringLiteral("Timer_adc"))),
      currentDisplay_(context.find<QTimer>(QStringLiteral("Timer_amp"))),
      current_(context.find<QLineEdit>(QStringLiteral("Text_AMP"))),
      progress_(context.find<QProgressBar>(QStringLiteral("ProgressBar"))),
      normalisation_(context.find<QGroupBox>(QStringLiteral("Frame9"))),
      output_(context.find<QGroupBox>(QStringLiteral("Frame12"))),
      gain_(context.find<QComboBox>(QStringLiteral("ComboBox_pga"))),
      sampleRate_(context.find<QComboBox>(QStringLiteral("ComboBox_odr"))),
      excitation_(context.find<QComboBox>(QStringLiteral("ComboBox_si"))),
      reference_(context.find<QComboBox>(QStringLiteral("ComboBox_vref"))),
      decimals_(context.find<QComboBox>(QStringLiteral("ComboBox_fdp"))),
      adc_(context.find<QLineEdit>(QStringLiteral("Text_adc"))),
      calibrated_(context.find<QLineEdit>(QStringLiteral("Text_dsp"))),
      normalised_(context.find<QLineEdit>(QStringLiteral("Text_gyh"))),
      millivolts_(context.find<QLineEdit>(QStringLiteral("Text_mv"))),
      signalBar_(context.find<QProgressBar>(QStringLiteral("ProgressBar_MV"))),
      percent_(context.find<QLabel>(QStringLiteral("Lable_bfb"))) {
    signalBar_->setRange(0, 100);
    connect(button_, &QPushButton::clicked, this, [this] { Command_jz_en_Click(); });
    connect(monitor_, &QTimer::timeout, this, [this] { Timer_adc_Timer(); });
    connect(adc_, &QLineEdit::textChanged, this, [this] { Text_adc_Change(); });
}

bool CalibrationMode::isOn() const {
    return monitor_->isActive();
}

bool CalibrationMode::hardwareListsChosen() const {
    for (const QComboBox* list : {gain_, sampleRate_, excitation_, reference_})
        if (list->currentText().isEmpty()) return false;
    return true;
}

void CalibrationMode::Command_jz_en_Click() {
    // Checked before either direction: the monitor's conversion needs the chosen items.
    if (!hardwareListsChosen()) {
        context_.message(kMessageReadFirst);
        return;
    }
    if (isOn())
        switchOff();
    else
        switchOn();
}

void CalibrationMode::switchOff() {
    monitor_->stop();
    setButtonColour(button_, QColor());
    enableTimer(currentDisplay_);
    context_.services().registers.OWI_RELEASE();
    normalisation_->setEnabled(false);
    output_->setEnabled(false);
}

void CalibrationMode::debuggerLost() {
    if (!isOn()) return;
    monitor_->stop();
    setButtonColour(button_, QColor());
    normalisation_->setEnabled(false);
    output_->setEnabled(false);
}

void CalibrationMode::switchOn() {
    auto& services = context_.services();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        services.link.PC_COMMAND("POWER_OFF!", kPowerOffTimeoutMs);
        context_.sleepMs(kSettleMs);
        services.registers.OWI_ACTIVATE();
        context_.setStatus(kStatusActivate);
        // Only proves that the board answers; the bytes are not used.
        if (services.link.PC_COMMAND("OWIR-00-03", kPresenceTimeoutMs) != link::kErr) {
            currentDisplay_->stop();
            current_->setText(kCurrentBlank);
            setButtonColour(button_, kGreen);
            monitor_->start();
            normalisation_->setEnabled(true);
            return;
        }
        context_.setStatus(kStatusActivate + QString::number(attempt));
        resetButtonColour(dacCalibration_);
        progress_->setValue(0);
    }
    context_.message(kMessageNoBoard);
}

void CalibrationMode::Timer_adc_Timer() {
    auto& regs = context_.services().registers;
    adc_->setText(qs(text::formatText(regs.drfloat(kAdcRegister), "0")));
    calibrated_->setText(qs(text::formatText(regs.drfloat(kCalibratedRegister),
                                             decimals_->currentText().toStdString())));
    normalised_->setText(qs(text::formatText(regs.drfloat(kNormalisedRegister), "0.0")));
    output_->setEnabled(true);
}

bool CalibrationMode::refillHardwareLists() {
    auto& regs = context_.services().registers;
    if (!regs.OWI_READ4(kHardwareRegisters)) {
        context_.setStatus(qs(registers::kStatusReadFailed));
        return false;
    }
    // Setting a twin chooses the matching item of its list.
    const std::array<const char*, 4> twins = {"Text_pga", "Text_odr", "Text_si", "Text_vref"};
    for (std::size_t i = 0; i < twins.size(); ++i) {
        auto* twin = context_.find<QLineEdit>(QString::fromLatin1(twins[i]));
        twin->setText(QString::number(regs.image()[kHardwareRegisters + static_cast<int>(i)]));
        twin->repaint();
    }
    return true;
}

void CalibrationMode::Text_adc_Change() {
    if ((reference_->currentText().isEmpty() || gain_->currentText().isEmpty()) &&
        !refillHardwareLists())
        return;
    const auto reading = calibration::convertSignal(adc_->text().toStdString(),
                                                    reference_->currentText().toStdString(),
                                                    gain_->currentText().toStdString());
    // A board code beyond a list's end leaves it without an item: nothing to convert with.
    if (!reading) return;
    millivolts_->setText(qs(reading->millivoltText));
    signalBar_->setValue(reading->barValue);
    percent_->setText(qs(reading->percentText));
}

}  // namespace vantor::ui
