#pragma once
#include <QObject>
#include <array>
#include <optional>

#include "calibration/standard_values.h"
#include "uikit/window_context.h"

class QLineEdit;

namespace vantor::ui {

// The acquisition buttons of the linearisation points ("采集1" … "采集5") and the resistance
// shown as the tooltip of a temperature board's standard values.
class PointAcquisition : public QObject {
    Q_OBJECT
  public:
    explicit PointAcquisition(WindowContext& context, QObject* parent = nullptr);

    // Click of `Command_cj(i)`: pairs the live normalised value with point i on the board.
    void acquirePoint(int i);
    // Mouse movement over `Text_ds(i)`: the standard value's PT100 resistance as its tooltip.
    void showResistance(int i);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refuseOutsideCalibrationMode();
    // Another point in use whose acquired value is `value` as the board stores it: a second
    // capture of the same value would make the board's table divide by zero.
    std::optional<int> pointCapturing(float value, int except);

    WindowContext& context_;
    QLineEdit* zeroClear_;
    std::array<QLineEdit*, calibration::kPointCount> standard_;
    std::array<QLineEdit*, calibration::kPointCount> acquired_;
};

}  // namespace vantor::ui
