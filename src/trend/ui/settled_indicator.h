#pragma once
#include <QObject>

#include "trend/steady_signal.h"
#include "uikit/window_context.h"

class QLabel;

namespace vantor::ui {

// `Label_settled` beside the acquisition buttons: "稳定" on green once the input signal of the
// monitor's readings has held within its band for the hold time, so that the engineer captures
// a point only then; "未稳定" until it has, nothing while the monitor does not run.
class SettledIndicator : public QObject {
    Q_OBJECT
  public:
    SettledIndicator(WindowContext& context, trend::SteadyRule rule, QObject* parent = nullptr);

    // A monitor tick's input signal as the window shows it ("4.335mV").
    void addReading(const QString& millivolts);
    bool steady() const { return signal_.steady(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show();

    WindowContext& context_;
    trend::SteadyRule rule_;
    trend::SteadySignal signal_;
    QLabel* label_;
    bool judging_ = false;  // the monitor runs and has given a reading
};

}  // namespace vantor::ui
