#include "uikit/window_context.h"

#include <QPushButton>
#include <QVariant>

namespace vantor::ui {

void setButtonColour(QPushButton* button, const QColor& colour) {
    button->setProperty("backColour", colour.isValid() ? QVariant(colour) : QVariant());
    button->setStyleSheet(colour.isValid()
                              ? QStringLiteral("QPushButton { background-color: %1; }").arg(colour.name())
                              : QString());
}

QColor buttonColour(const QPushButton* button) {
    const QVariant v = button->property("backColour");
    return v.isValid() ? v.value<QColor>() : QColor();
}

bool isGreen(const QPushButton* button) { return buttonColour(button) == kGreen; }

}  // namespace vantor::ui
