#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QPushButton;
class QTimer;

namespace vantor::shell {

// Shows the bench session's state in the window, whatever frames are installed:
// - an operation runs: a busy cursor, the controls that would start another one disabled, and
//   the stop button `Command_cancel` ("停止") enabled, which asks the operation to stop at its
//   next safe point;
// - calibration mode: `Command_jz_en` green;
// - the live monitor runs: `Timer_adc` ticks.
// Closing the window stops a running operation and waits for it first.
class BenchIndicators : public QObject {
    Q_OBJECT
  public:
    explicit BenchIndicators(ui::WindowContext& context, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void busyChanged(bool busy);
    // The controls that start a job: every button but the stop button and the program's end,
    // and the port list.
    QList<QWidget*> jobControls() const;

    ui::WindowContext& context_;
    QPushButton* cancel_;
    QPushButton* calibrationMode_;
    QTimer* monitor_;
    bool cursorSet_ = false;
};

}  // namespace vantor::shell
