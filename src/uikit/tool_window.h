#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <optional>

namespace vantor::ui {

// What the tool windows of the main window (configuration files, records, verification, trend)
// share: they stay above the main window without a task-bar entry of their own, find their place
// the first time they show, and follow a change of language.
class ToolWindow : public QWidget {
  public:
    explicit ToolWindow(QWidget& owner);

  protected:
    // Shows the window raised above its owner, at the place place() gives it the first time;
    // with the keyboard unless `activate` is false.
    void showPlaced(bool activate = true);
    // Moves the window to where it goes the first time it shows.
    virtual void place() = 0;
    // Every text of the window set in code, in the current language.
    virtual void retranslate() = 0;
    // After retranslate() on a change of language: what the window shows made from its data.
    virtual void languageChanged() {}
    void changeEvent(QEvent* event) override;

    QWidget& owner() const { return owner_; }

  private:
    QWidget& owner_;
    bool placed_ = false;
};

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
