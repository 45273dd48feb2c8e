#pragma once
#include <QObject>

#include "board/board_model.h"
#include "measurement/settle_window.h"
#include "uikit/window_context.h"

class QLabel;

namespace vantor::ui {

// The input signal counts as steady by the verification's settling rule: its readings of the last
// holdMs all within the band. The band is in millivolts, small against a bridge's span of a few
// millivolts per volt yet wider than the last digit shown.
inline constexpr measurement::SettleRule kSteadyInputRule{0.005, measurement::kDefaultHoldMs};

// `Label_settled` beside the acquisition buttons: "稳定" on green once the input signal of the
// monitor's readings has held within its band for the hold time, so that the engineer captures
// a point only then; "未稳定" until it has, nothing while the monitor does not run.
class SettledIndicator : public QObject {
    Q_OBJECT
  public:
    SettledIndicator(WindowContext& context, measurement::SettleRule rule,
                     QObject* parent = nullptr);

    // A monitor tick's input signal, in millivolts with the time it was shown.
    void addReading(const board::SignalReading& millivolts);
    // The board model's input signal, as a monitor tick has just shown it; none while no
    // signal is shown.
    void addShownSignal();
    bool steady() const { return signal_.settled(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show();

    WindowContext& context_;
    measurement::SettleRule rule_;
    measurement::SettleWindow signal_;
    QLabel* label_;
    bool judging_ = false;  // the monitor runs and has given a reading
};

}  // namespace vantor::ui
