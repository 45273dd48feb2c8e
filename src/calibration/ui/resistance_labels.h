#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <string_view>

#include "board/board_model.h"
#include "calibration/standard_values.h"
#include "uikit/window_context.h"

class QLabel;
class QLineEdit;

namespace vantor::ui {

// "138.51 Ω": the PT100 resistance of a standard value in °C, to dial on a decade box; empty
// for a text that is not a temperature of the sensor's range.
QString resistanceLabelText(std::string_view standardValueText);

// Below each linearisation point of a temperature board, the resistance of its standard value
// (`Label_ohm_ds(i)` under `Text_ds(i)`), kept current as the values or the board type change;
// hidden on other boards.
class ResistanceLabels : public QObject {
    Q_OBJECT
  public:
    explicit ResistanceLabels(WindowContext& context, QObject* parent = nullptr);

    void update(int i);
    void updateAll();

  private:
    const board::BoardModel& board_;
    std::array<QLineEdit*, calibration::kPointCount> standard_;
    std::array<QLabel*, calibration::kPointCount> resistance_;
};

ResistanceLabels* installResistanceLabels(WindowContext& context);

}  // namespace vantor::ui
