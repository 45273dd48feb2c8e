/*
 * Shows, under each linearisation point's standard value, the PT100 resistance of that
 * temperature, and only while the board is a temperature board. The constructor connects each
 * standard field's text changes to update for that point and the product type combo to updateAll,
 * then calls updateAll once so the labels are right from the start. update reads the value through
 * the board model, not from the field.
 */
#include "calibration/ui/resistance_labels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "board/board_model.h"
#include "calibration/pt100.h"
#include "text/number_text.h"

namespace vantor::ui {

QString resistanceLabelText(std::string_view standardValueText) {
    const auto t = text::strictNumber(standardValueText);
    // A text that is not a strict number, or a temperature outside kPtLowestT..kPtHighestT, gives
    // an empty label instead of a resistance.
    if (!t || *t < calibration::kPtLowestT || *t > calibration::kPtHighestT) return {};
    const double ohms = calibration::pt100Resistance(*t);
    // Two decimals and the ohm sign, e.g. "138.51 Ω".
    return QString::fromStdString(text::formatNumber(ohms, "0.00")) + QStringLiteral(" Ω");
}

ResistanceLabels::ResistanceLabels(WindowContext& context, QObject* parent)
    : QObject(parent), board_(context.session().board()) {
    for (int i = 0; i < calibration::kPointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        standard_[k] = context.controls().calibration.points[k].standard;
        resistance_[k] = context.controls().calibration.points[k].resistance;
        connect(standard_[k], &QLineEdit::textChanged, this, [this, i] { update(i); });
    }
    connect(context.controls().product.type, &QComboBox::currentIndexChanged, this,
            [this] { updateAll(); });
    updateAll();
}

void ResistanceLabels::update(int i) {
    const auto k = static_cast<std::size_t>(i);
    // On any other product type the label is emptied as well as hidden.
    const bool temperature = board_.productType() == board::ProductType::Temperature;
    resistance_[k]->setText(temperature
                                ? resistanceLabelText(board_.value(board::standardValueId(i)).text)
                                : QString());
    resistance_[k]->setVisible(temperature);
}

void ResistanceLabels::updateAll() {
    for (int i = 0; i < calibration::kPointCount; ++i) update(i);
}

ResistanceLabels* installResistanceLabels(WindowContext& context) {
    // Parented to the window, which then owns and deletes it; the caller does not own the pointer.
    return new ResistanceLabels(context, &context.window());
}

}  // namespace vantor::ui
