/*
 * Places tool windows on their owner's screen and gives them a shared base class. placeClear
 * collects the padded screen rectangles of the controls to avoid. It then tries sizes from the
 * window's current size down to its smallest, largest area first, and asks clearPlace for the
 * nearest clear corner at each. It does this first avoiding both lists and then keepClear alone.
 * keptOnScreen is the fallback that only clamps a frame onto the screen. ToolWindow places itself
 * on its first showPlaced only, and on a language change runs retranslate before languageChanged.
 */
#include "uikit/tool_window.h"

#include <QEvent>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace vantor::ui {

namespace {

// The room left between a tool window and a control it keeps clear of.
constexpr int kGap = 4;

// An invalid rectangle when the owner has no screen; callers then skip every screen fitting step.
QRect screenArea(const QWidget& owner) {
    return owner.screen() ? owner.screen()->availableGeometry() : QRect();
}

// The size of the window's frame (title bar and borders, the window system's) around `client`.
QSize frameAround(const QWidget& window, QSize client) {
    // Frame size minus client size is the frame's thickness, e.g. frame 810×630 around client
    // 800×600 gives 10×30, which is added to `client`.
    return window.frameGeometry().size() - window.geometry().size() + client;
}

// The sizes from `largest` down to `smallest` in about ten steps each way, largest area first.
std::vector<QSize> shrinkingSizes(QSize largest, QSize smallest) {
    // Bounding keeps the steps from growing past `largest` when the smallest size exceeds it.
    smallest = smallest.boundedTo(largest);
    constexpr int kSteps = 10;
    std::vector<QSize> sizes;
    // An 11 × 11 grid, e.g. with largest 400×300 and smallest 200×100 the widths step 400, 380, …,
    // 200 and the heights 300, 280, …, 100.
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            sizes.emplace_back(
                largest.width() - (largest.width() - smallest.width()) * i / kSteps,
                largest.height() - (largest.height() - smallest.height()) * j / kSteps);
    // The stable sort keeps equal areas in grid order, wider first; the 64-bit products cannot
    // overflow.
    std::stable_sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
        return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
    });
    // Duplicates arise when a dimension cannot shrink, e.g. a smallest width equal to the largest
    // repeats every height eleven times; unique drops only adjacent copies.
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

}  // namespace

QPoint keptOnScreen(QPoint wanted, QSize frame, const QWidget& owner) {
    const QRect screen = screenArea(owner);
    // Without a screen the wanted point stands unchanged.
    if (!screen.isValid()) return wanted;
    // Clamps to the right and bottom first, then the left and top, so a frame larger than the
    // screen is pinned to its top left, e.g. screen 0..1919, frame width 400, wanted x 1800 gives
    // min(1800, 1520) = 1520.
    return {std::max(std::min(wanted.x(), screen.right() + 1 - frame.width()), screen.left()),
            std::max(std::min(wanted.y(), screen.bottom() + 1 - frame.height()), screen.top())};
}

void placeOver(QWidget& window, const QWidget& anchor, const QWidget& owner) {
    const QSize frame = frameAround(window, window.size());
    // The anchor's top left in global coordinates is the wanted point, and the window keeps its
    // current size.
    window.move(keptOnScreen(anchor.mapToGlobal(QPoint(0, 0)), frame, owner));
}

std::optional<QPoint> clearPlace(QSize size, QPoint wanted, const QRect& area,
                                 const QList<QRect>& keepClear) {
    // The nearest place lies where the window stays at the wanted line or touches an edge: of
    // the area, or of a rectangle it keeps clear of.
    std::vector<int> xs = {wanted.x(), area.left(), area.right() + 1 - size.width()};
    std::vector<int> ys = {wanted.y(), area.top(), area.bottom() + 1 - size.height()};
    // Each rectangle adds the positions that put the window just left of, right of, above and
    // below it.
    for (const QRect& r : keepClear) {
        xs.push_back(r.left() - size.width());
        xs.push_back(r.right() + 1);
        ys.push_back(r.top() - size.height());
        ys.push_back(r.bottom() + 1);
    }
    std::optional<QPoint> best;
    qint64 bestDistance = 0;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect placed(QPoint(x, y), size);
            if (!area.contains(placed)) continue;
            // Squared distance in 64 bits, e.g. dx 30 and dy 40 give 2500.
            const qint64 dx = x - wanted.x(), dy = y - wanted.y();
            const qint64 distance = dx * dx + dy * dy;
            // Only a strictly nearer place replaces the best, so among equals the first found
            // wins; the overlap test runs last.
            if (best && distance >= bestDistance) continue;
            if (std::any_of(keepClear.begin(), keepClear.end(),
                            [&placed](const QRect& r) { return r.intersects(placed); }))
                continue;
            best = QPoint(x, y);
            bestDistance = distance;
        }
    }
    return best;
}

QRect globalRect(const QWidget& control) {
    return {control.mapToGlobal(QPoint(0, 0)), control.size()};
}

bool placeClear(QWidget& window, const QWidget& owner, QPoint wanted,
                const QList<const QWidget*>& keepClear,
                const QList<const QWidget*>& alsoWhereRoom) {
    // Only visible, non-null controls count, each rectangle grown by kGap on every side.
    const auto rects = [](const QList<const QWidget*>& controls) {
        QList<QRect> out;
        for (const QWidget* control : controls)
            if (control && control->isVisible())
                out << globalRect(*control).adjusted(-kGap, -kGap, kGap, kGap);
        return out;
    };
    const QList<QRect> clear = rects(keepClear);
    // The layout sets the smallest size it takes, also of a window not shown yet.
    if (window.layout()) window.layout()->activate();
    const QRect area = screenArea(owner);
    if (area.isValid()) {
        const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
        // The first pass avoids both lists; the second drops alsoWhereRoom so that keepClear alone
        // decides.
        for (const QList<QRect>& avoided : {clear + rects(alsoWhereRoom), clear}) {
            for (const QSize client : shrinkingSizes(window.size(), smallest)) {
                // Places are sought for the frame's size, while resize takes the client size.
                const auto place = clearPlace(frameAround(window, client), wanted, area, avoided);
                if (!place) continue;
                window.resize(client);
                window.move(*place);
                return true;
            }
        }
    }
    // Nothing fits or there is no screen: the window keeps its size and `wanted` is clamped onto
    // the screen.
    window.move(keptOnScreen(wanted, frameAround(window, window.size()), owner));
    return false;
}

ToolWindow::ToolWindow(QWidget& owner) : QWidget(&owner, Qt::Tool), owner_(owner) {}

void ToolWindow::showPlaced(bool activate) {
    // Placement runs once; later shows leave the window wherever it was moved.
    if (!placed_) {
        placed_ = true;
        place();
    }
    show();
    raise();
    if (activate) activateWindow();
}

void ToolWindow::changeEvent(QEvent* event) {
    // Base handling comes first, then the texts are reset before languageChanged rebuilds shown
    // data.
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    retranslate();
    languageChanged();
}

}  // namespace vantor::ui
