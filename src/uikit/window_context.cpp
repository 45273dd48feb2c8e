#include "uikit/window_context.h"

#include <QPushButton>
#include <QVariant>

namespace vantor::ui {

void WindowContext::lockControls(const QList<QWidget*>& jobControls) {
    if (locked_) return;
    locked_ = true;
    ownState_.clear();
    for (QWidget* c : jobControls) {
        // The control's own state, not the one its frame gives it.
        ownState_.insert(c, !c->testAttribute(Qt::WA_ForceDisabled));
        c->setEnabled(false);
    }
}

void WindowContext::unlockControls() {
    if (!locked_) return;
    locked_ = false;
    for (auto it = ownState_.begin(); it != ownState_.end(); ++it) it.key()->setEnabled(it.value());
    ownState_.clear();
}

void WindowContext::setControlEnabled(QWidget* control, bool enabled) {
    if (locked_ && ownState_.contains(control))
        ownState_[control] = enabled;
    else
        control->setEnabled(enabled);
}

void setButtonColour(QPushButton* button, const QColor& colour) {
    button->setProperty("backColour", colour.isValid() ? QVariant(colour) : QVariant());
    // The caption stays readable on the colour whatever a skin gives buttons. A disabled button
    // (a job runs) keeps a faint wash of its colour, so the state it shows stays in view.
    const QColor caption = colour.lightnessF() > 0.5 ? Qt::black : Qt::white;
    button->setStyleSheet(
        colour.isValid()
            ? QStringLiteral("QPushButton:enabled { background-color: %1; color: %2; }"
                             "QPushButton:disabled { background-color: rgba(%3, %4, %5, 70); }")
                  .arg(colour.name(), caption.name())
                  .arg(colour.red())
                  .arg(colour.green())
                  .arg(colour.blue())
            : QString());
}

QColor buttonColour(const QPushButton* button) {
    const QVariant v = button->property("backColour");
    return v.isValid() ? v.value<QColor>() : QColor();
}

}  // namespace vantor::ui
