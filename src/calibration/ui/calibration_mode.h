#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vantor::ui {

// "校准使能" and the live signal monitor. The bench session keeps calibration mode and whether
// the monitor runs (the window shows both: the button's colour, `Timer_adc`); this frame
// switches them. Each tick reads the board's converter reading, calibrated value and normalised
// value; a new converter reading is turned into the input signal in millivolts and a percentage of
// the converter's input range.
class CalibrationMode : public QObject {
    Q_OBJECT
  public:
    explicit CalibrationMode(WindowContext& context, QObject* parent = nullptr);

    // Switches calibration mode on (opening the board, up to five attempts) or off.
    void toggle();
    // One monitor tick, skipped while a job is on its way.
    void monitorTick();
    // Change of the converter reading (`Text_adc`): millivolts, bar and percentage; the
    // millivolts also as the board model's signal.
    void convertSignal();

  signals:
    // A monitor tick has shown its readings; the board model holds the input signal, the
    // calibrated and the normalised value as numbers.
    void monitorRead();
    // A monitor tick's input signal is shown and in the board model, before the tick reads the
    // rest.
    void signalRead();

  private:
    bool hardwareListsChosen() const;
    void switchOff();
    void switchOn();
    // The debugger went away: the board lost its power and with it calibration mode, so the
    // mode ends here too, without a command to the board.
    void debuggerLost();

    WindowContext& context_;
    QPushButton* button_;
    QPushButton* dacCalibration_;
    QTimer* monitor_;
    QTimer* currentDisplay_;
    QLineEdit* current_;
    QGroupBox* normalisation_;
    QGroupBox* output_;
    QLineEdit* adc_;
    QLineEdit* calibrated_;
    QLineEdit* normalised_;
    QLineEdit* millivolts_;
    QProgressBar* signalBar_;
    QLabel* percent_;
};

}  // namespace vantor::ui
