#pragma once
#include <QObject>
#include <optional>
#include <string>

#include "calibration/dac_fit.h"
#include "session/job.h"
#include "uikit/window_context.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vantor::ui {

// "DAC自动校准": drives the board's DAC at two test codes, measures the loop current at each
// with the debugger's ammeter, and stores the codes that give the target currents. A board
// that does not confirm a direct-output or DAC code command, or a missing reading, ends it
// before any code is written: the readings would belong to some other output. It can be
// stopped until the codes are being written; it then leaves the board out of direct output
// with its saved codes. The two "输出查看" buttons hold the output at the low or the high code.
class DacCalibration : public QObject {
    Q_OBJECT
  public:
    explicit DacCalibration(WindowContext& context, QObject* parent = nullptr);

    void calibrate();
    void showLowOutput() { showOutput(ADACL); }
    void showHighOutput() { showOutput(ADACH); }

    static constexpr int kLowSettleMs = 3000;
    static constexpr int kHighSettleMs = 3500;
    static constexpr int kAfterPowerOffMs = 90;

  private:
    enum Code { ADACL, ADACH };
    struct Targets {
        std::string low, high;
    };

    bool targetsRead() const;
    // The refusal naming a target current that holds no number at all, if one does.
    std::optional<QString> targetWithoutNumber() const;
    // Ends calibration mode; the loop-current display runs again.
    void leaveCalibrationMode();

    // On the worker. The calibration after the board answered.
    void run(session::Job& job, const Targets& targets);
    // Writes a command group to the board; true when the board confirms it with "OK".
    static bool commandConfirmed(session::Job& job, const registers::CommandGroup& group);
    // Drives the DAC at the code, lets the loop settle and reads the ammeter ("0.000"). Nothing
    // when the board does not confirm the code, the ammeter gives no reading or the job is
    // asked to stop: the calibration has then been ended.
    std::optional<std::string> measureAt(session::Job& job, int code, int settleMs);
    // Ends a calibration that wrote no code: a power cycle takes the board out of direct
    // output, the button gets its normal colour, the progress bar 0, the output frame is
    // disabled; the message, or the status after a stop, says why.
    void abandon(session::Job& job, const QString& message);
    void stopped(session::Job& job);
    void storeCodes(session::Job& job, const calibration::DacCodes& codes);
    void showOutput(Code code);

    WindowContext& context_;
    QPushButton* button_;
    QTimer* currentDisplay_;
    QLineEdit* codeLow_;
    QLineEdit* codeHigh_;
    QLineEdit* current_;
    QGroupBox* normalisation_;
    QGroupBox* output_;
};

}  // namespace vantor::ui
