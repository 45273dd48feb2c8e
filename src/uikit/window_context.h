#pragma once
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <utility>

#include "core/prompter.h"
#include "core/status_sink.h"
#include "session/bench_session.h"
#include "uikit/window_controls.h"

class QPushButton;

namespace vantor::ui {

// Everything a frame's handlers may touch outside the widgets: the status text, message boxes
// and the bench session, which runs every operation that talks to the debugger.
struct Services {
    StatusSink& status;
    Prompter& prompter;
    session::BenchSession& session;
};

// What a frame's handlers see of the window: its controls and the shared services.
// Frames never hold a serial port or show a QMessageBox themselves.
class WindowContext {
  public:
    WindowContext(QWidget& window, WindowControls controls, Services services)
        : window_(&window), controls_(std::move(controls)), services_(services) {}

    QWidget& window() const { return *window_; }
    // The window's controls, each frame's in its group.
    const WindowControls& controls() const { return controls_; }
    Services& services() { return services_; }
    session::BenchSession& session() { return services_.session; }

    void setStatus(const QString& text) { services_.status.setStatus(text.toStdString()); }
    // A status text that routine texts of the timers leave in place for a while.
    void confirm(const QString& text) { services_.status.confirm(text.toStdString()); }
    QString status() const { return QString::fromStdString(services_.status.status()); }
    void message(const QString& text) { services_.prompter.message(text.toStdString()); }
    void beep(int hz, int ms) { services_.prompter.beep(hz, ms); }

    // While a job runs, the controls that would start another one (`jobControls`) are disabled
    // (a click on them is dropped, not queued); they get their own state back when it ends.
    void lockControls(const QList<QWidget*>& jobControls);
    void unlockControls();
    // Enables or disables such a control; while they are locked the change waits for the end.
    // Frames set the state of the controls that start jobs (buttons, the port list) only so.
    void setControlEnabled(QWidget* control, bool enabled);

  private:
    QPointer<QWidget> window_;
    WindowControls controls_;
    Services services_;
    bool locked_ = false;
    QHash<QWidget*, bool> ownState_;  // while locked: each locked control's own enabled state
};

// The two colours of a graphical button: green marks success, button face the neutral state.
inline const QColor kGreen(0, 255, 0);
// Sets and reads the back colour of a graphical button (kept in the property "backColour",
// shown through a widget style sheet so that it survives skins). An invalid colour restores
// the system's button face.
void setButtonColour(QPushButton* button, const QColor& colour);
QColor buttonColour(const QPushButton* button);  // invalid = button face

}  // namespace vantor::ui
