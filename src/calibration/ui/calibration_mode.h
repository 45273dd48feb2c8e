#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QComboBox;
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
    // Change of `Text_adc`: millivolts, bar and percentage.
    void convertSignal();

  signals:
    // A monitor tick has shown its readings: the input signal ("4.335mV") and calibrated value.
    void monitorRead(const QString& millivolts, const QString& calibrated);
    // A monitor tick's input signal is shown ("4.335mV"), before the tick reads the rest.
    void signalRead(const QString& millivolts);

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
    QComboBox* gain_;
    QComboBox* sampleRate_;
    QComboBox* excitation_;
    QComboBox* reference_;
    QComboBox* decimals_;
    QLineEdit* adc_;
    QLineEdit* calibrated_;
    QLineEdit* normalised_;
    QLineEdit* millivolts_;
    QProgressBar* signalBar_;
    QLabel* percent_;
};

}  // namespace vantor::ui
