#include "editor/ui/linearisation_fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "board/board_model.h"
#include "editor/parameter_map.h"
#include "text/qt_string.h"

namespace vantor::ui {
namespace {

constexpr int kFewestPointsPosition = 1;  // the item "2"
static_assert(calibration::kPointCount == kLinearisationPoints);

using board::ParameterId;
using text::toQString;

}  // namespace

LinearisationFields::LinearisationFields(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      board_(context.session().board()),
      count_(context.controls().calibration.pointCount),
      rangeLow_(context.controls().calibrationRange.low),
      rangeHigh_(context.controls().calibrationRange.high),
      outputLow_(context.controls().outputRange.low),
      outputHigh_(context.controls().outputRange.high) {
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const PointControls& point = context.controls().calibration.points[i];
        points_[i] = {point.standard, point.acquired, point.acquire};
    }
    connect(count_, &QComboBox::currentIndexChanged, this, [this] { pointCountChanged(); });
    connect(context.controls().calibration.spreadPoints, &QPushButton::clicked, this,
            [this] { pointCountChanged(); });
    connect(rangeLow_, &QLineEdit::textChanged, this, [this] { rangeChanged(); });
    connect(rangeHigh_, &QLineEdit::textChanged, this, [this] { rangeChanged(); });
}

int LinearisationFields::pointCountPosition() const {
    // The list shows no item for a code beyond its end that read all found.
    if (board_.listItem(ParameterId::LinearisationPointCountCode).empty()) return -1;
    return board_.listCode(ParameterId::LinearisationPointCountCode).value_or(-1);
}

void LinearisationFields::pointCountChanged() {
    // Choosing "2" here runs this procedure once more, nested, before this run goes on.
    if (pointCountPosition() <= kFewestPointsPosition)
        count_->setCurrentIndex(kFewestPointsPosition);
    const int position = pointCountPosition();
    for (int i = 0; i < calibration::kPointCount; ++i) {
        const Point& p = points_[static_cast<std::size_t>(i)];
        const bool used = i <= position;
        p.standard->setEnabled(used);
        p.acquired->setEnabled(used);
        context_.setControlEnabled(p.acquire, used);
    }
    distribute(position);
}

void LinearisationFields::rangeChanged() {
    // The output range takes the calibration range's texts; the spread does not depend on
    // them, so it may come afterwards.
    outputLow_->setText(QString::fromStdString(board_.value(ParameterId::CalibrationZero).text));
    outputHigh_->setText(
        QString::fromStdString(board_.value(ParameterId::CalibrationFullScale).text));
    distribute(pointCountPosition());
}

void LinearisationFields::distribute(int position) {
    // The range's texts are read leniently; the product type's code is its list position.
    const auto texts =
        calibration::spreadStandardValues(board_.value(ParameterId::CalibrationZero).text,
                                          board_.value(ParameterId::CalibrationFullScale).text,
                                          position, static_cast<int>(board_.productType()));
    if (!texts) return;
    for (std::size_t i = 0; i < texts->size(); ++i)
        points_[i].standard->setText(toQString((*texts)[i]));
}

}  // namespace vantor::ui
