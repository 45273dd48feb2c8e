#include "calibration/ui/calibration_mode.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>

#include "board/board_model.h"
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

using board::ParameterId;
using board::Signal;

// The lists the conversion and the monitor's display need an item of.
constexpr std::array kHardwareLists = {ParameterId::AmplifierGainCode, ParameterId::SampleRateCode,
                                       ParameterId::ExcitationCurrentCode,
                                       ParameterId::ReferenceVoltageCode};

// A live value as the monitor shows it, and the number that text stands for (none for "ERR").
struct ShownLive {
    QString text;
    std::optional<double> number;
};

ShownLive readShownLive(session::Job& job, const char* field, const std::string& pattern) {
    const std::string shown = text::formatText(
        session::readLiveText(job, editor::registerOf(field)).toStdString(), pattern);
    return {qs(shown), text::leadingNumberIfAny(shown)};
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
      adc_(context.controls().calibration.adc),
      calibrated_(context.controls().calibration.calibrated),
      normalised_(context.controls().calibration.normalised),
      millivolts_(context.controls().calibration.millivolts),
      signalBar_(context.controls().calibration.signalBar),
      percent_(context.controls().calibration.signalPercent) {
    signalBar_->setRange(0, 100);
    connect(button_, &QPushButton::clicked, this, [this] { toggle(); });
    connect(monitor_, &QTimer::timeout, this, [this] { monitorTick(); });
    // Every change of the converter reading as its field shows it: the monitor's, or any other.
    connect(&context.session().board(), &board::BoardModel::valueChanged, this,
            [this](ParameterId id) {
                if (id == ParameterId::ConverterReading) convertSignal();
            });
    // The session keeps the state; the window's indicators show it.
    connect(&context.session(), &session::BenchSession::debuggerLost, this,
            [this] { debuggerLost(); });
}

bool CalibrationMode::hardwareListsChosen() const {
    const board::BoardModel& board = context_.session().board();
    for (const ParameterId list : kHardwareLists)
        if (board.listItem(list).empty()) return false;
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
    const board::BoardModel& model = context_.session().board();
    // The conversion needs the gain and the reference: lists that show no item are filled
    // from the board first, right after the converter reading, as its change needs them.
    const bool listsEmpty = model.listItem(ParameterId::ReferenceVoltageCode).empty() ||
                            model.listItem(ParameterId::AmplifierGainCode).empty();
    const QString previousAdc = qs(model.value(ParameterId::ConverterReading).text);
    const std::string pattern(model.listItem(ParameterId::DecimalPlacesCode));
    context_.session().start(
        [this, listsEmpty, previousAdc, pattern](session::Job& job) {
            const ShownLive adc = readShownLive(job, "Text_adc", "0");
            std::optional<std::array<int, 4>> codes;
            // Only a new reading is converted, and only then are the lists refilled.
            if (listsEmpty && adc.text != previousAdc) {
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
                board::BoardModel& board = context_.session().board();
                board.setSignal(Signal::ConverterReading, adc.number);
                adc_->setText(adc.text);
                // The signal shown, converted now or kept from an earlier reading, is this tick's.
                if (const auto shown = board.signal(Signal::Millivolts))
                    board.setSignal(Signal::Millivolts, shown->value);
                emit signalRead();
            });
            const ShownLive calibrated = readShownLive(job, "Text_dsp", pattern);
            job.onWindow([this, calibrated] {
                context_.session().board().setSignal(Signal::CalibratedValue, calibrated.number);
                calibrated_->setText(calibrated.text);
            });
            const ShownLive normalised = readShownLive(job, "Text_gyh", "0.0");
            job.onWindow([this, normalised] {
                context_.session().board().setSignal(Signal::NormalisedValue, normalised.number);
                normalised_->setText(normalised.text);
                output_->setEnabled(true);
                emit monitorRead();
            });
        },
        {}, session::BenchSession::Kind::Tick);
}

void CalibrationMode::convertSignal() {
    board::BoardModel& board = context_.session().board();
    // A reading the board could not have given ("ERR" after a failed read, or typed) counts by
    // its leading number, as ever: "ERR" converts as 0.
    const board::ParameterValue& adc = board.value(ParameterId::ConverterReading);
    const double counts = adc.valid() ? adc.number : text::leadingNumber(adc.text);
    // A list that shows no item (before any read all, or a code beyond its end) gives nothing
    // to convert with; the monitor fills them from the board when it can.
    const auto reference = board.listNumber(ParameterId::ReferenceVoltageCode);
    const auto gain = board.listNumber(ParameterId::AmplifierGainCode);
    if (!reference || !gain) return;
    const auto reading = calibration::convertSignal(counts, *reference, *gain);
    if (!reading) return;
    board.setSignal(Signal::Millivolts, reading->shownMillivolts);
    millivolts_->setText(qs(reading->millivoltText));
    signalBar_->setValue(reading->barValue);
    percent_->setText(qs(reading->percentText));
}

}  // namespace vantor::ui
