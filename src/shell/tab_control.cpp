#include "shell/tab_control.h"

#include <QTabBar>

namespace vantor::shell {

// Tabs of a fixed share of the row. The row is the whole width of the tab control: the bar asks
// for it, so the tab widget lays the bar across the control at every resize, and a resized bar
// lays its tabs out again from these hints.
class RowTabBar : public QTabBar {
  public:
    using QTabBar::QTabBar;

    int tabsPerRow = 0;

    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        if (tabsPerRow > 0) size.setWidth(rowWidth() / tabsPerRow);
        return size;
    }
    QSize sizeHint() const override {
        QSize size = QTabBar::sizeHint();
        if (tabsPerRow > 0) size.setWidth(rowWidth());
        return size;
    }

  private:
    int rowWidth() const { return parentWidget() ? parentWidget()->width() : width(); }
};

TabControl::TabControl(QWidget* parent) : QTabWidget(parent), bar_(new RowTabBar) {
    bar_->setExpanding(true);  // what rounding leaves over goes to the tabs, not beside them
    setTabBar(bar_);
}

void TabControl::setTabsPerRow(int count) {
    bar_->tabsPerRow = count;
    bar_->updateGeometry();
}

}  // namespace vantor::shell
