#pragma once
#include <QObject>
#include <array>

#include "board/board_model.h"
#include "calibration/standard_values.h"
#include "uikit/window_context.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vantor::ui {

// The linearisation's point count and calibration range: choosing the number of points
// enables exactly the points in use and spreads the standard values again; a new range zero
// or full scale spreads them again and carries the range over into the output range.
class LinearisationFields : public QObject {
    Q_OBJECT
  public:
    explicit LinearisationFields(WindowContext& context, QObject* parent = nullptr);

    // Selection change of `ComboBox_num` and Click of `Command_jfd`. At least two points are
    // used: a smaller choice (or none) chooses "2" instead.
    void pointCountChanged();
    // Change of `Text_dsl` or `Text_dsh`. Before a point count has been chosen the standard
    // values are left as they are; the output range follows in any case.
    void rangeChanged();

  private:
    struct Point {
        QLineEdit* standard;
        QLineEdit* acquired;
        QPushButton* acquire;
    };
    void distribute(int position);
    // The chosen position of `ComboBox_num`, -1 while it shows no item.
    int pointCountPosition() const;

    WindowContext& context_;
    const board::BoardModel& board_;
    QComboBox* count_;
    QLineEdit* rangeLow_;
    QLineEdit* rangeHigh_;
    QLineEdit* outputLow_;
    QLineEdit* outputHigh_;
    std::array<Point, calibration::kPointCount> points_;
};

}  // namespace vantor::ui
