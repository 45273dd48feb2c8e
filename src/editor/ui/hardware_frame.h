#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vantor::ui {

// The hardware parameters' "应用参数", which writes the four front-end codes at once, and the
// output range's "变送反向".
class HardwareFrame : public QObject {
    Q_OBJECT
  public:
    explicit HardwareFrame(WindowContext& context, QObject* parent = nullptr);

    // Writes gain, sample rate, excitation and reference codes; in calibration mode the board
    // recomputes at once and the monitor goes on, otherwise the board saves them.
    void applyParameters();
    // Swaps the output range's zero and full scale in the window only.
    void reverseOutputRange();

  private:
    bool anyListEmpty() const;

    WindowContext& context_;
    QPushButton* dacCalibration_;
    QLineEdit* outputLow_;
    QLineEdit* outputHigh_;
};

}  // namespace vantor::ui
