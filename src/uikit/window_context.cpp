#include "uikit/window_context.h"

#include <QPushButton>
#include <QVariant>

namespace vantor::ui {

void setButtonColour(QPushButton* button, const QColor& colour) {
    button->setProperty("backColour", colour.isValid() ? QVariant(colour) : QVariant());
    // Only while enabled: a disabled button keeps the look of a disabled one. The caption stays
    // readable on the colour whatever a skin gives buttons.
    const QColor caption = colour.lightnessF() > 0.5 ? Qt::black : Qt::white;
    button->setStyleSheet(
        colour.isValid()
            ? QStringLiteral("QPushButton:enabled { background-color: %1; color: %2; }")
                  .arg(colour.name(), caption.name())
            : QString());
}

QColor buttonColour(const QPushButton* button) {
    const QVariant v = button->property("backColour");
    return v.isValid() ? v.value<QColor>() : QColor();
}

bool isGreen(const QPushButton* button) { return buttonColour(button) == kGreen; }

}  // namespace vantor::ui
