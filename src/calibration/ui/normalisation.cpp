#include "calibration/ui/normalisation.h"

#include <QLineEdit>
#include <QPushButton>

#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "session/board_steps.h"

namespace vantor::ui {
namespace {

constexpr int kBeepHz = 600;
constexpr int kBeepMs = 50;

}  // namespace

Normalisation::Normalisation(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      scale_{context.find<QLineEdit>(QStringLiteral("Text_gyhcjl")),
             context.find<QLineEdit>(QStringLiteral("Text_gyhcjh")),
             context.find<QLineEdit>(QStringLiteral("Text_gyhdsl")),
             context.find<QLineEdit>(QStringLiteral("Text_gyhdsh"))} {
    connect(context.find<QPushButton>(QStringLiteral("Command_gyh_cjl")), &QPushButton::clicked,
            this, [this] { acquire(Low); });
    connect(context.find<QPushButton>(QStringLiteral("Command_gyh_cjh")), &QPushButton::clicked,
            this, [this] { acquire(High); });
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
    const std::size_t captured = end == Low ? 0 : 1;
    session.start([this, texts, fields, captured](session::Job& job) mutable {
        auto& regs = job.registers();
        texts[captured] = session::readLiveText(job, editor::registerOf("Text_adc"));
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
