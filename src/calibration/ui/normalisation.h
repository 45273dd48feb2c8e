#pragma once
#include <QObject>
#include <array>

#include "uikit/window_context.h"

class QLineEdit;

namespace vantor::ui {

// The two-point normalisation: "采集L" and "采集H" take the live converter reading as the
// zero or full-scale acquisition and send the whole scale as the four fields hold it.
class Normalisation : public QObject {
    Q_OBJECT
  public:
    enum End { Low, High };

    explicit Normalisation(WindowContext& context, QObject* parent = nullptr);

    void acquire(End end);

  private:
    WindowContext& context_;
    // In the order they are written: zero and full-scale acquisitions, then their standards.
    std::array<QLineEdit*, 4> scale_;
};

}  // namespace vantor::ui
