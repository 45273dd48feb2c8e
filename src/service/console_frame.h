#pragma once
#include <QObject>

#include "uikit/window_context.h"

class QLineEdit;

namespace vantor::ui {

// The single-command console of the service page: sends the typed text unchanged and shows
// the debugger's reply.
class ConsoleFrame : public QObject {
    Q_OBJECT
  public:
    explicit ConsoleFrame(WindowContext& context, QObject* parent = nullptr);

    void sendCommand();

  private:
    WindowContext& context_;
    QLineEdit* send_;
    QLineEdit* receive_;
};

// Creates the console's handlers for the window; the window owns the returned object.
ConsoleFrame* installConsoleFrame(WindowContext& context);

}  // namespace vantor::ui
