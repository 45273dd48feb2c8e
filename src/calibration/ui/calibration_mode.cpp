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
#include "editor/parameter_map.h"
#include "editor/ui/field_access.h"
#include "i18n/translated.h"
#include "session/board_steps.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

const QString kMessageReadFirst =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "请先读取数据，在进行写入操作。"));
const QString kCurrentBlank = QStringLiteral("-------");
// The hardware codes read again when a list the conversion needs shows no item: gain, sample
// rate, excitation and reference, from the first of their four registers.
constexpr const char* kFirstHardwareTwin = "Text_pga";

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

CalibrationMode::CalibrationMode(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      button_(context.controls().calibration.calibrationMode),
      dacCalibration_(context.controls().dac.calibrate),
      monitor_(context.controls().calibration.monitor),
      currentDisplay_(context.controls().service.meters[0].timer),
      current_(context.controls().calibration.loopCurrent),
      normalisation_(context.controls().calibration.normalisation),
      output_(context.controls().calibration.output),
      gain_(context.controls().hardware.gain),
      sampleRate_(context.controls().hardware.sampleRate),
      excitation_(context.controls().hardware.excitation),
      reference_(context.controls().hardware.reference),
      decimals_(context.controls().calibrationRange.decimals),
      adc_(context.controls().calibration.adc),
      calibrated_(context.controls().calibration.calibrated),
      normalised_(context.controls().calibration.normalised),
      millivolts_(context.controls().calibration.millivolts),
      signalBar_(context.controls().calibration.signalBar),
      percent_(context.controls().calibration.signalPercent) {
    signalBar_->setRange(0, 100);
    connect(button_, &QPushButton::clicked, this, [this] { toggle(); });
    connect(monitor_, &QTimer::timeout, this, [this] { monitorTick(); });
    connect(adc_, &QLineEdit::textChanged, this, [this] { convertSignal(); });
    // The session keeps the state; the window's indicators show it.
    connect(&context.session(), &session::BenchSession::debuggerLost, this,
            [this] { debuggerLost(); });
}

bool CalibrationMode::hardwareListsChosen() const {
    for (const QComboBox* list : {gain_, sampleRate_, excitation_, reference_})
        if (list->currentText().isEmpty()) return false;
    return true;
}

void CalibrationMode::toggle() {
    if (context_.session().busy()) return;
    // Checked before either direction: the monitor's conversion needs the chosen items.
    if (!hardwareListsChosen()) {
        context_.message(kMessageReadFirst);
        return;
    }
    if (context_.session().monitorRunning())
        switchOff();
    else
        switchOn();
}

void CalibrationMode::switchOff() {
    auto& session = context_.session();
    session.setMonitorRunning(false);
    session.setCalibrationMode(false);
    enableTimer(currentDisplay_);
    session.start([this](session::Job& job) {
        job.registers().release();
        job.onWindow([this] {
            normalisation_->setEnabled(false);
            output_->setEnabled(false);
        });
    });
}

void CalibrationMode::switchOn() {
    context_.session().start([this](session::Job& job) {
        session::BoardOpening opening;
        opening.failedAttemptShown = [this] { setButtonColour(dacCalibration_, QColor()); };
        if (!session::openBoard(job, opening)) return;
        job.onWindow([this] {
            currentDisplay_->stop();
            current_->setText(kCurrentBlank);
            context_.session().setCalibrationMode(true);
            context_.session().setMonitorRunning(true);
            normalisation_->setEnabled(true);
        });
    });
}

void CalibrationMode::debuggerLost() {
    auto& session = context_.session();
    if (!session.calibrationMode() && !session.monitorRunning()) return;
    session.setMonitorRunning(false);
    session.setCalibrationMode(false);
    normalisation_->setEnabled(false);
    output_->setEnabled(false);
}

void CalibrationMode::monitorTick() {
    if (!context_.session().monitorRunning()) return;
    // The conversion needs the gain and the reference: lists that show no item are filled
    // from the board first, right after the converter reading, as its change needs them.
    const bool listsEmpty = reference_->currentText().isEmpty() || gain_->currentText().isEmpty();
    const QString previousAdc = adc_->text();
    const std::string pattern = decimals_->currentText().toStdString();
    context_.session().start(
        [this, listsEmpty, previousAdc, pattern](session::Job& job) {
            const QString adc = qs(text::formatText(
                session::readLiveText(job, editor::registerOf("Text_adc")).toStdString(), "0"));
            std::optional<std::array<int, 4>> codes;
            // Only a new reading is converted, and only then are the lists refilled.
            if (listsEmpty && adc != previousAdc) {
                const std::uint8_t first = editor::registerOf(kFirstHardwareTwin);
                if (job.registers().readFour(first)) {
                    codes.emplace();
                    for (std::size_t i = 0; i < codes->size(); ++i)
                        (*codes)[i] = job.registers().image()[first + static_cast<int>(i)];
                } else {
                    job.showStatus(i18n::messageText(session::kStatusReadFailed));
                }
            }
            job.onWindow([this, adc, codes] {
                // Setting a twin chooses the matching item of its list.
                if (codes)
                    for (std::size_t i = 0; i < codes->size(); ++i)
                        context_.controls().hardware.codes[i]->setText(
                            QString::number((*codes)[i]));
                adc_->setText(adc);
                emit signalRead(millivolts_->text());
            });
            const QString calibrated = qs(text::formatText(
                session::readLiveText(job, editor::registerOf("Text_dsp")).toStdString(), pattern));
            job.onWindow([this, calibrated] { calibrated_->setText(calibrated); });
            const QString normalised = qs(text::formatText(
                session::readLiveText(job, editor::registerOf("Text_gyh")).toStdString(), "0.0"));
            job.onWindow([this, normalised, calibrated] {
                normalised_->setText(normalised);
                output_->setEnabled(true);
                emit monitorRead(millivolts_->text(), calibrated);
            });
        },
        {}, session::BenchSession::Kind::Tick);
}

void CalibrationMode::convertSignal() {
    // A list that shows no item (before any read all, or a code beyond its end) gives nothing
    // to convert with; the monitor fills them from the board when it can.
    const auto reading = calibration::convertSignal(adc_->text().toStdString(),
                                                    reference_->currentText().toStdString(),
                                                    gain_->currentText().toStdString());
    if (!reading) return;
    millivolts_->setText(qs(reading->millivoltText));
    signalBar_->setValue(reading->barValue);
    percent_->setText(qs(reading->percentText));
}

}  // namespace vantor::ui
