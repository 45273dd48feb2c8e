#include "uikit/tool_window.h"

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vantor::ui {

QPoint keptOnScreen(QPoint wanted, QSize frame, const QWidget& owner) {
    const QRect screen = owner.screen() ? owner.screen()->availableGeometry() : QRect();
    if (!screen.isValid()) return wanted;
    return {std::max(std::min(wanted.x(), screen.right() + 1 - frame.width()), screen.left()),
            std::max(std::min(wanted.y(), screen.bottom() + 1 - frame.height()), screen.top())};
}

void placeOver(QWidget& window, const QWidget& anchor, const QWidget& owner) {
    const QSize frame = window.frameGeometry().size() - window.geometry().size() + window.size();
    window.move(keptOnScreen(anchor.mapToGlobal(QPoint(0, 0)), frame, owner));
}

}  // namespace vantor::ui
