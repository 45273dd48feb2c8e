#include "calibration/ui/normalisation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "editor/field_codec.h"
#include "editor/parameter_map.h"

namespace vantor::ui {
namespace {

constexpr int kBeepHz = 600;
constexpr int kBeepMs = 50;
constexpr std::uint8_t kAdcRegister = 0x65;

}  // namespace

Normalisation::Normalisation(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      monitor_(context.find<QTimer>(QStringLiteral("Timer_adc"))),
      scale_{{{context.find<QLineEdit>(QStringLiteral("Text_gyhcjl")), 0x59},
              {context.find<QLineEdit>(QStringLiteral("Text_gyhcjh")), 0x5D},
              {context.find<QLineEdit>(QStringLiteral("Text_gyhdsl")), 0x51},
              {context.find<QLineEdit>(QStringLiteral("Text_gyhdsh")), 0x55}}} {
    connect(context.find<QPushButton>(QStringLiteral("Command_gyh_cjl")), &QPushButton::clicked,
            this, [this] { acquire(Low); });
    connect(context.find<QPushButton>(QStringLiteral("Command_gyh_cjh")), &QPushButton::clicked,
            this, [this] { acquire(High); });
}

void Normalisation::acquire(End end) {
    context_.beep(kBeepHz, kBeepMs);
    if (!monitor_->isActive()) return;

    auto& regs = context_.services().registers;
    scale_[end == Low ? 0 : 1].field->setText(QString::fromStdString(regs.drfloat(kAdcRegister)));

    // All four must be numbers before the first write: a half-sent scale would leave the board
    // normalising with a mix of old and new values.
    std::array<float, 4> values{};
    for (std::size_t i = 0; i < scale_.size(); ++i) {
        const QLineEdit* field = scale_[i].field;
        const auto encoded =
            editor::encodeForWrite(*editor::findByField(field->objectName().toStdString()),
                                   field->text().toStdString(), regs.image());
        if (!encoded.value) {
            context_.message(QString::fromStdString(encoded.message));
            return;
        }
        values[i] = encoded.value->real;
    }
    for (std::size_t i = 0; i < scale_.size(); ++i)
        if (regs.wr_float(values[i], scale_[i].address) != link::kOk) return;
    regs.OWI_CALC_EN();
}

}  // namespace vantor::ui
