#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QLineEdit;

namespace vantor::ui {

// Range checks run on every change of two fields, typed or filled by read all: the
// identification number must fit a signed 32-bit integer, the filter coefficient must lie
// in 0..50. A value outside is refused with a message and replaced by a valid text.
class FieldChecks : public QObject {
    Q_OBJECT
  public:
    explicit FieldChecks(WindowContext& context, QObject* parent = nullptr);

    void checkId();
    void checkFilterCoefficient();

  private:
    WindowContext& context_;
    QLineEdit* id_;
    QLineEdit* filter_;
};

// Refuses a write from an output range whose zero equals its full scale (see
// editor::zeroOutputSpanRefusal): the message names both fields and the focus goes to the zero.
// True when refused; nothing is written then. Only while no job runs.
bool refuseZeroOutputSpan(WindowContext& context);

}  // namespace vantor::ui
