/*
 * Pairs the window's unit labels with the boxes beside them and the units they show, then sets
 * their texts. Labels with a fixed unit (mA, V) get their text once. Labels in the calibration
 * range's unit keep it in a "unit" property and show it only while the product type is
 * Temperature; otherwise they are left empty. A change of the product type list runs that choice
 * again.
 */
#include "editor/ui/unit_labels.h"

#include <QComboBox>
#include <QLabel>

#include "board/board_model.h"

namespace vantor::ui {

std::vector<UnitLabel> unitLabels(const WindowControls& controls) {
    const UnitLabelControls& units = controls.units;
    // Meter 0 is taken as the ammeter (mA) and meter 1 as the voltmeter (V); each has four point
    // boxes.
    const std::array<QLineEdit*, 4>& ammeter = controls.service.meters[0].points;
    const std::array<QLineEdit*, 4>& voltmeter = controls.service.meters[1].points;
    enum { DSL = 2, DSH = 3 };  // the meters' display values among their points
    std::vector<UnitLabel> out = {
        {units.dacTargetLow, controls.dac.targetLow, "mA", false},
        {units.dacTargetHigh, controls.dac.targetHigh, "mA", false},
        {units.limitLow, controls.advanced.limitLow, "mA", false},
        {units.limitHigh, controls.advanced.limitHigh, "mA", false},
        {units.ammeter[0], ammeter[DSL], "mA", false},
        {units.ammeter[1], ammeter[DSH], "mA", false},
        {units.ammeter[2], controls.service.meters[0].live, "mA", false},
        {units.voltmeter[0], voltmeter[DSL], "V", false},
        {units.voltmeter[1], voltmeter[DSH], "V", false},
        {units.voltmeter[2], controls.service.meters[1].live, "V", false},
        {units.outputLow, controls.outputRange.low, "°C", true},
        {units.outputHigh, controls.outputRange.high, "°C", true},
        {units.calibrated, controls.calibration.calibrated, "°C", true},
    };
    // One label per standard value, indexed into calibration.points, so the points must be at
    // least as many as those labels.
    for (std::size_t i = 0; i < units.standardValues.size(); ++i)
        out.push_back(
            {units.standardValues[i], controls.calibration.points[i].standard, "°C", true});
    return out;
}

UnitLabels::UnitLabels(WindowContext& context, QObject* parent)
    : QObject(parent), board_(context.session().board()) {
    for (const UnitLabel& u : unitLabels(context.controls())) {
        QLabel* label = u.label;
        // The unit is kept as a property so showRangeUnits can put it back after it emptied the
        // label.
        label->setProperty("unit", QString::fromUtf8(u.unit));
        if (u.temperatureOnly)
            rangeLabels_.push_back(label);
        else
            label->setText(QString::fromUtf8(u.unit));
    }
    connect(context.controls().product.type, &QComboBox::currentIndexChanged, this,
            [this] { showRangeUnits(); });
    // Run once here so the range labels match the current product type before any change arrives.
    showRangeUnits();
}

void UnitLabels::showRangeUnits() {
    // The board model's product type is used, not the position the list signal carries.
    const bool temperature = board_.productType() == board::ProductType::Temperature;
    for (QLabel* label : rangeLabels_)
        label->setText(temperature ? label->property("unit").toString() : QString());
}

UnitLabels* installUnitLabels(WindowContext& context) {
    // Parented to the window, which owns it and deletes it with itself.
    return new UnitLabels(context, &context.window());
}

}  // namespace vantor::ui
