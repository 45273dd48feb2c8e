#pragma once
#include <QTabWidget>

namespace vantor::shell {

class RowTabBar;

// The window's tab control: a tab widget whose tabs can be set to a number per row. Each visible
// tab then takes that share of the control's width, also after every resize.
class TabControl : public QTabWidget {
    Q_OBJECT
  public:
    explicit TabControl(QWidget* parent = nullptr);

    // 0 (the default) sizes each tab to its caption.
    void setTabsPerRow(int count);

  private:
    RowTabBar* bar_;
};

}  // namespace vantor::shell
