#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QLineEdit;
class QProgressBar;
class QTableWidget;

namespace vantor::ui {

// The raw register page: all 256 registers into the image and the grid, a single read of any
// address and count, and the hand-operated activate and release commands.
class RawRegisterPage : public QObject {
    Q_OBJECT
  public:
    explicit RawRegisterPage(WindowContext& context, QObject* parent = nullptr);

    void Command_rd_ram_all_Click();
    void Command_rd_Click();
    void Command_jh_Click();
    void Command_js_Click();

  private:
    WindowContext& context_;
    QLineEdit* address_;
    QLineEdit* count_;
    QLineEdit* data_;
    QProgressBar* progress_;
    QTableWidget* grid_;
};

// Creates the page's handlers for the window; the window owns the returned object.
RawRegisterPage* installRawRegisterPage(WindowContext& context);

}  // namespace vantor::ui
