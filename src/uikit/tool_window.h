#pragma once
#include <QPoint>
#include <QSize>

class QWidget;

namespace vantor::ui {

// Where a tool window of `owner` whose frame has this size goes to start at `wanted` (global)
// and still lie whole on the owner's screen.
QPoint keptOnScreen(QPoint wanted, QSize frame, const QWidget& owner);

// Moves the tool window `window` of `owner` to the top left of `anchor`, whole on the screen.
void placeOver(QWidget& window, const QWidget& anchor, const QWidget& owner);

}  // namespace vantor::ui
