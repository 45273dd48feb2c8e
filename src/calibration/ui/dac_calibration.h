#pragma once
#include <QObject>
#include <optional>

#include "calibration/dac_fit.h"
#include "uikit/window_context.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vantor::ui {

// "DAC自动校准": drives the board's DAC at two test codes, measures the loop current at each
// with the debugger's ammeter, and stores the codes that give the target currents. A board
// that does not confirm a direct-output or DAC code command, or a missing reading, ends it
// before any code is written: the readings would belong to some other output. The two
// "输出查看" buttons hold the output at the low or the high code.
class DacCalibration : public QObject {
    Q_OBJECT
  public:
    explicit DacCalibration(WindowContext& context, QObject* parent = nullptr);

    void Command_dac_jz_Click();
    void Command_adacl_Click() { showOutput(ADACL); }
    void Command_adach_Click() { showOutput(ADACH); }

    static constexpr int kAttempts = 5;
    static constexpr int kLowSettleMs = 3000;
    static constexpr int kHighSettleMs = 3500;
    static constexpr int kAfterPowerOffMs = 90;

  private:
    enum Code { ADACL, ADACH };

    bool targetsRead() const;
    // The refusal naming a target current that holds no number at all, if one does.
    std::optional<QString> targetWithoutNumber() const;
    // Ends calibration mode; the loop-current display runs again.
    void leaveCalibrationMode();
    bool openBoard();
    // Writes a command group to the board; true when the board confirms it with "OK".
    bool commandConfirmed(const registers::CommandGroup& group);
    // Drives the DAC at the code, lets the loop settle and reads the ammeter ("0.000"). Nothing
    // when the board does not confirm the code or the ammeter gives no reading: the
    // calibration has then been abandoned.
    std::optional<std::string> measureAt(int code, int settleMs);
    // Ends a calibration that wrote no code: the board is taken out of direct output, the
    // button gets its normal colour, the progress bar 0, the output frame is disabled, and
    // the message says why.
    void abandon(const QString& message);
    void storeCodes(const calibration::DacCodes& codes);
    void showOutput(Code code);

    WindowContext& context_;
    QPushButton* button_;
    QPushButton* calibrationMode_;
    QTimer* monitor_;
    QTimer* currentDisplay_;
    QLineEdit* targetLow_;
    QLineEdit* targetHigh_;
    QLineEdit* codeLow_;
    QLineEdit* codeHigh_;
    QLineEdit* current_;
    QProgressBar* progress_;
    QGroupBox* normalisation_;
    QGroupBox* output_;
};

}  // namespace vantor::ui
