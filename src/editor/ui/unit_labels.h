#pragma once
#include <QObject>
#include <vector>

#include "board/board_model.h"
#include "uikit/window_context.h"

class QLabel;
class QLineEdit;

namespace vantor::ui {

// The unit of the value in a box, shown by a label beside it (never in the box, whose text
// goes to the board).
struct UnitLabel {
    QLabel* label;
    QLineEdit* box;  // the value box it stands beside
    const char* unit;
    // Values in the calibration range's unit: °C on a temperature board, and on a pressure
    // board whatever unit the bench uses, which the program does not know (no label text).
    bool temperatureOnly;
};

// The window's unit labels with the boxes they stand beside and the units they show.
std::vector<UnitLabel> unitLabels(const WindowControls& controls);

// Gives each unit label its text, and the range's labels theirs as the product type changes.
class UnitLabels : public QObject {
    Q_OBJECT
  public:
    explicit UnitLabels(WindowContext& context, QObject* parent = nullptr);

  private:
    void showRangeUnits();

    const board::BoardModel& board_;
    std::vector<QLabel*> rangeLabels_;
};

UnitLabels* installUnitLabels(WindowContext& context);

}  // namespace vantor::ui
