#include "calibration/ui/normalisation.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>
#include <string>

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

// Both acquisitions hold the same value as the board stores them: the board's scale would
// divide by their difference.
bool sameAsOtherEnd(const std::array<QString, 4>& texts, const std::array<std::string, 4>& fields,
                    const registers::RegisterImage& image) {
    std::array<std::optional<float>, 2> stored;
    for (std::size_t i : {kLowCapture, kHighCapture}) {
        const auto encoded =
            editor::encodeForWrite(*editor::findByField(fields[i]), texts[i].toStdString(), image);
        if (encoded.value) stored[i] = encoded.value->real;
    }
    return stored[kLowCapture] && stored[kLowCapture] == stored[kHighCapture];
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

    std::array<QString, 4> texts;
    std::array<std::string, 4> fields;
    for (std::size_t i = 0; i < scale_.size(); ++i) {
        texts[i] = scale_[i]->text();
        fields[i] = scale_[i]->objectName().toStdString();
    }
    const std::size_t captured = end == Low ? kLowCapture : kHighCapture;
    session.start([this, texts, fields, captured, end](session::Job& job) mutable {
        auto& regs = job.registers();
        texts[captured] = session::readLiveText(job, editor::registerOf("Text_adc"));
        if (sameAsOtherEnd(texts, fields, regs.image())) {
            job.message(sameCaptureMessage(end, texts[captured]));
            return;
        }
        job.onWindow([field = scale_[captured], text = texts[captured]] { field->setText(text); });

        // All four must be numbers before the first write: a half-sent scale would leave the
        // board normalising with a mix of old and new values.
        std::array<float, 4> values{};
        std::array<std::uint8_t, 4> addresses{};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string& field = fields[i];
            const auto encoded = editor::encodeForWrite(*editor::findByField(field),
                                                        texts[i].toStdString(), regs.image());
            if (!encoded.value) {
                job.message(QString::fromStdString(encoded.message));
                return;
            }
            values[i] = encoded.value->real;
            addresses[i] = editor::registerOf(field);
        }
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (!regs.writeFloat(values[i], addresses[i]).accepted()) return;
        session::enableCompute(job);
    });
}

}  // namespace vantor::ui
