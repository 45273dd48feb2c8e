#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QLineEdit;
class QTableWidget;

namespace vantor::ui {

// The raw register page: all 256 registers into the image and the grid, a single read of any
// address and count, and the hand-operated activate and release commands.
class RawRegisterPage : public QObject {
    Q_OBJECT
  public:
    explicit RawRegisterPage(WindowContext& context, QObject* parent = nullptr);

    void readAllRegisters();
    void readOnce();
    void activateByHand();
    void releaseByHand();

  private:
    WindowContext& context_;
    QLineEdit* address_;
    QLineEdit* count_;
    QLineEdit* data_;
    QTableWidget* grid_;
};

// Creates the page's handlers for the window; the window owns the returned object.
RawRegisterPage* installRawRegisterPage(WindowContext& context);

}  // namespace vantor::ui
