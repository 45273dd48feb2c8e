#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vantor::ui {

// "全部读取更新" and "校准全写并保存": the whole parameter block from the board into the image
// and the fields, and every parameter from the fields back to the board, then saved. Each is
// a job of the bench session.
class ReadWriteAll : public QObject {
    Q_OBJECT
  public:
    explicit ReadWriteAll(WindowContext& context, QObject* parent = nullptr);

    void readAll();
    void writeAll();

  private:
    // Ends calibration mode and lets the loop-current display run.
    void leaveCalibrationMode();
    void blankCurrentDisplay(session::Job& job);
    // On the worker: one pass of power-off, activate and the 36 reads; false at the first
    // failed read, or when the job is asked to stop.
    static bool readBlock(session::Job& job);
    void fillFields(const registers::RegisterImage& image);

    WindowContext& context_;
    QPushButton* writeAll_;
    QPushButton* dacCalibration_;
    QTimer* currentDisplay_;
    QLineEdit* current_;
    QLineEdit* zeroClear_;
    QGroupBox* normalisation_;
    QGroupBox* output_;
};

}  // namespace vantor::ui
