#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace vantor::ui {

// Where a tool window of `owner` whose frame has this size goes to start at `wanted` (global)
// and still lie whole on the owner's screen.
QPoint keptOnScreen(QPoint wanted, QSize frame, const QWidget& owner);

// Moves the tool window `window` of `owner` to the top left of `anchor`, whole on the screen.
void placeOver(QWidget& window, const QWidget& anchor, const QWidget& owner);

// The top left corner, nearest to `wanted`, at which a frame of `size` lies whole within `area`
// and covers none of `keepClear`; nullopt when there is no such place.
std::optional<QPoint> clearPlace(QSize size, QPoint wanted, const QRect& area,
                                 const QList<QRect>& keepClear);

// A control's rectangle on the screen.
QRect globalRect(const QWidget& control);

// Places the tool window `window` of `owner` on the owner's screen, as near to `wanted` (where
// its frame's top left corner would go) as it can without covering any of the visible controls
// `keepClear`, nor those of `alsoWhereRoom` where the screen leaves room for that: at its size,
// or else made smaller, down to its smallest size, until it fits beside them. Where nothing
// fits it goes to `wanted`, whole on the screen. True when it covers none of `keepClear`.
bool placeClear(QWidget& window, const QWidget& owner, QPoint wanted,
                const QList<const QWidget*>& keepClear,
                const QList<const QWidget*>& alsoWhereRoom = {});

}  // namespace vantor::ui
