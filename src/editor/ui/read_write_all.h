#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vantor::ui {

// "全部读取更新" and "校准全写并保存": the whole parameter block from the board into the image
// and the fields, and every parameter from the fields back to the board, then saved.
class ReadWriteAll : public QObject {
    Q_OBJECT
  public:
    explicit ReadWriteAll(WindowContext& context, QObject* parent = nullptr);

    void Command_read_all_Click();
    void Command_write_all_Click();

    static constexpr int kAttempts = 5;

  private:
    // Ends calibration mode and lets the loop-current display run.
    void leaveCalibrationMode();
    void blankCurrentDisplay();
    // One pass of power-off, activate and the 36 reads; false at the first failed read.
    bool readBlock();
    void fillFields();
    // The 39 writes; false when one is refused or fails (the message has been shown).
    bool writeParameters();

    WindowContext& context_;
    QPushButton* readAll_;
    QPushButton* writeAll_;
    QPushButton* calibrationMode_;
    QPushButton* dacCalibration_;
    QTimer* monitor_;
    QTimer* currentDisplay_;
    QLineEdit* current_;
    QLineEdit* zeroClear_;
    QProgressBar* progress_;
    QGroupBox* normalisation_;
    QGroupBox* output_;
};

}  // namespace vantor::ui
