#pragma once
#include <QObject>

#include "registers/register_image.h"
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

  signals:
    // A read all filled every field from the board (after the fill, before the status).
    void fieldsFilledFromBoard();
    // A write all wrote every field to the board and sent the save.
    void fieldsWrittenToBoard();
    // A write all is on its way; writeAllEnded follows once it ended.
    void writeAllStarted();
    // A write all ended, `saved` when every value went to the board and the board confirmed the
    // save. `before` is the register image as the write all found it, `after` as its writes left
    // it; unless saved, the board may hold `before`'s values there (it does after a stop).
    void writeAllEnded(bool saved, const registers::RegisterImage& before,
                       const registers::RegisterImage& after);

  private:
    // Ends calibration mode and lets the loop-current display run.
    void leaveCalibrationMode();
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
