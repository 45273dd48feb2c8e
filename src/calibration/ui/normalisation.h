#pragma once
#include <QObject>
#include <array>

#include "uikit/window_context.h"

class QLineEdit;
class QTimer;

namespace vantor::ui {

// The two-point normalisation: "采集L" and "采集H" take the live converter reading as the
// zero or full-scale acquisition and send the whole scale as the four fields hold it.
class Normalisation : public QObject {
    Q_OBJECT
  public:
    enum End { Low, High };

    explicit Normalisation(WindowContext& context, QObject* parent = nullptr);

    void Command_gyh_cjl_Click() { acquire(Low); }
    void Command_gyh_cjh_Click() { acquire(High); }
    void acquire(End end);

  private:
    struct Value {
        QLineEdit* field;
        int address;
    };

    WindowContext& context_;
    QTimer* monitor_;
    // In the order they are written: zero and full-scale acquisitions, then their standards.
    std::array<Value, 4> scale_;
};

}  // namespace vantor::ui
