#include "calibration/ui/normalisation.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>

#include "board/board_model.h"
#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "i18n/translated.h"
#include "session/board_steps.h"

namespace vantor::ui {
namespace {

constexpr int kBeepHz = 600;
constexpr int kBeepMs = 50;

// The zero and the full-scale acquisitions, in the order of the scale's fields.
constexpr std::size_t kLowCapture = 0;
constexpr std::size_t kHighCapture = 1;

using board::ParameterId;

// The scale in the order of its fields (and of its writes).
constexpr std::array<ParameterId, 4> kScale = {
    ParameterId::NormalisationZeroAcquired, ParameterId::NormalisationFullScaleAcquired,
    ParameterId::NormalisationZeroStandard, ParameterId::NormalisationFullScaleStandard};

// A value of the scale as the board stores it, or why it is not written.
struct ScaleValue {
    std::optional<float> stored;
    std::string refusal;
};

ScaleValue heldScaleValue(ParameterId id, const board::ParameterValue& held) {
    if (held.valid()) return {static_cast<float>(held.number), {}};
    return {std::nullopt,
            editor::refusal(board::parameterOf(id), held.text, held.error, held.reason).message};
}

ScaleValue readScaleValue(ParameterId id, const std::string& text,
                          const registers::RegisterImage& image) {
    const auto encoded = editor::encodeForWrite(board::parameterOf(id), text, image);
    if (encoded.value) return {encoded.value->real, {}};
    return {std::nullopt, encoded.message};
}

// Both acquisitions hold the same value as the board stores them: the board's scale would
// divide by their difference.
bool sameAsOtherEnd(const std::array<ScaleValue, 4>& scale) {
    return scale[kLowCapture].stored && scale[kLowCapture].stored == scale[kHighCapture].stored;
}

// Why a capture equal to the other end's is not written, and what to do.
QString sameCaptureMessage(Normalisation::End end, const QString& reading) {
    if (end == Normalisation::Low)
        return i18n::Messages::tr(
                   "采集L读到的值%1与满度采集相同，两端相同会使归一化除以零，本次采集没有写入板卡。"
                   "请把输入设到零位，等读数稳定后再点“采集L”；若满度采集还是旧值，请先点“采集H”。")
            .arg(reading);
    return i18n::Messages::tr(
               "采集H读到的值%1与零位采集相同，两端相同会使归一化除以零，本次采集没有写入板卡。"
               "请把输入设到满度，等读数稳定后再点“采集H”；若零位采集还是旧值，请先点“采集L”。")
        .arg(reading);
}

}  // namespace

Normalisation::Normalisation(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      scale_{context.controls().calibration.normalZeroCapture,
             context.controls().calibration.normalFullCapture,
             context.controls().calibration.normalZeroStandard,
             context.controls().calibration.normalFullStandard} {
    connect(context.controls().calibration.captureNormalZero, &QPushButton::clicked, this,
            [this] { acquire(Low); });
    connect(context.controls().calibration.captureNormalFull, &QPushButton::clicked, this,
            [this] { acquire(High); });
}

void Normalisation::acquire(End end) {
    auto& session = context_.session();
    if (session.busy()) return;
    context_.beep(kBeepHz, kBeepMs);
    if (!session.monitorRunning()) return;

    std::array<board::ParameterValue, 4> held;
    for (std::size_t i = 0; i < kScale.size(); ++i) held[i] = session.board().value(kScale[i]);
    const std::size_t captured = end == Low ? kLowCapture : kHighCapture;
    session.start([this, held, captured, end](session::Job& job) {
        auto& regs = job.registers();
        const QString reading = session::readLiveText(job, editor::registerOf("Text_adc"));
        std::array<ScaleValue, 4> scale;
        for (std::size_t i = 0; i < kScale.size(); ++i)
            scale[i] = i == captured
                           ? readScaleValue(kScale[i], reading.toStdString(), regs.image())
                           : heldScaleValue(kScale[i], held[i]);
        if (sameAsOtherEnd(scale)) {
            job.message(sameCaptureMessage(end, reading));
            return;
        }
        job.onWindow([field = scale_[captured], reading] { field->setText(reading); });

        // All four must be numbers before the first write: a half-sent scale would leave the
        // board normalising with a mix of old and new values.
        for (const ScaleValue& value : scale) {
            if (!value.stored) {
                job.message(QString::fromStdString(value.refusal));
                return;
            }
        }
        for (std::size_t i = 0; i < kScale.size(); ++i)
            if (!regs.writeFloat(*scale[i].stored, board::parameterOf(kScale[i]).address)
                     .accepted())
                return;
        session::enableCompute(job);
    });
}

}  // namespace vantor::ui
