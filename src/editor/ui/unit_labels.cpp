#include "editor/ui/unit_labels.h"

#include <QComboBox>
#include <QLabel>

#include "calibration/standard_values.h"

namespace vantor::ui {

namespace {

const UnitLabel kUnitLabels[] = {
    {"Label_unit_dbsl", "Text_dbsl", "mA", false},
    {"Label_unit_dbsh", "Text_dbsh", "mA", false},
    {"Label_unit_xfl", "Text_xfl", "mA", false},
    {"Label_unit_xfh", "Text_xfh", "mA", false},
    {"Label_unit_A_DSL", "Text_A_DSL", "mA", false},
    {"Label_unit_A_DSH", "Text_A_DSH", "mA", false},
    {"Label_unit_A_ADP", "Text_A_ADP", "mA", false},
    {"Label_unit_V_DSL", "Text_V_DSL", "V", false},
    {"Label_unit_V_DSH", "Text_V_DSH", "V", false},
    {"Label_unit_V_ADP", "Text_V_ADP", "V", false},
    {"Label_unit_iul", "Text_iul", "°C", true},
    {"Label_unit_iuh", "Text_iuh", "°C", true},
    {"Label_unit_dsp", "Text_dsp", "°C", true},
    {"Label_unit_ds(0)", "Text_ds(0)", "°C", true},
    {"Label_unit_ds(1)", "Text_ds(1)", "°C", true},
    {"Label_unit_ds(2)", "Text_ds(2)", "°C", true},
    {"Label_unit_ds(3)", "Text_ds(3)", "°C", true},
    {"Label_unit_ds(4)", "Text_ds(4)", "°C", true},
};

}  // namespace

std::span<const UnitLabel> unitLabels() {
    return kUnitLabels;
}

UnitLabels::UnitLabels(WindowContext& context, QObject* parent)
    : QObject(parent), productType_(context.find<QComboBox>(QStringLiteral("ComboBox_type"))) {
    for (const UnitLabel& u : unitLabels()) {
        auto* label = context.find<QLabel>(QString::fromUtf8(u.label));
        label->setProperty("unit", QString::fromUtf8(u.unit));
        if (u.temperatureOnly)
            rangeLabels_.push_back(label);
        else
            label->setText(QString::fromUtf8(u.unit));
    }
    connect(productType_, &QComboBox::currentIndexChanged, this, [this] { showRangeUnits(); });
    showRangeUnits();
}

void UnitLabels::showRangeUnits() {
    const bool temperature = productType_->currentIndex() == calibration::kTemperatureType;
    for (QLabel* label : rangeLabels_)
        label->setText(temperature ? label->property("unit").toString() : QString());
}

UnitLabels* installUnitLabels(WindowContext& context) {
    return new UnitLabels(context, &context.window());
}

}  // namespace vantor::ui
