#pragma once
#include <QObject>
#include <array>

#include "calibration/standard_values.h"
#include "uikit/window_context.h"

class QComboBox;
class QLineEdit;
class QTimer;

namespace vantor::ui {

// The acquisition buttons of the linearisation points ("采集1" … "采集5") and the resistance
// shown as the tooltip of a temperature board's standard values.
class PointAcquisition : public QObject {
    Q_OBJECT
  public:
    explicit PointAcquisition(WindowContext& context, QObject* parent = nullptr);

    // Click of `Command_cj(i)`: pairs the live normalised value with point i on the board.
    void Command_cj_Click(int i);
    // Mouse movement over `Text_ds(i)`.
    void Text_ds_MouseMove(int i);

    static constexpr int kAcquiredBase = 0x35;  // float of point i at 0x35 + 4·i
    static constexpr int kZeroClearRegister = 0x73;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refuseOutsideCalibrationMode();

    WindowContext& context_;
    QTimer* monitor_;
    QLineEdit* normalised_;
    QLineEdit* zeroClear_;
    QComboBox* productType_;
    std::array<QLineEdit*, calibration::kPointCount> standard_;
    std::array<QLineEdit*, calibration::kPointCount> acquired_;
};

}  // namespace vantor::ui
