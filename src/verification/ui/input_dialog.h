#pragma once
#include <QPointer>

#include "verification/input_applier.h"

class QDialog;
class QWidget;

namespace vantor::ui {

// The engineer applies each point's input: a small dialog names the value to apply, takes the
// reading of the reference when typed, and answers on "确定" or stops the run on "停止" (or
// when closed). Not modal: the window and its stop button stay live. A new dialog for each
// point, so that the controls locked while the run goes do not include its buttons.
class DialogInputApplier final : public verification::InputApplier {
  public:
    explicit DialogInputApplier(QWidget& parent) : parent_(parent) {}
    ~DialogInputApplier() override;
    void request(const verification::InputRequest& request,
                 std::function<void(const verification::InputAnswer&)> answered) override;
    void withdraw() override;

  private:
    QWidget& parent_;
    QPointer<QDialog> dialog_;
};

}  // namespace vantor::ui
