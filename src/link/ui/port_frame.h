#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "link/ui/port_list.h"
#include "session/job.h"
#include "uikit/window_context.h"

class QLabel;
class QPushButton;
class QTimer;

namespace vantor::ui {

// The meter read-alls that a successful scan or connect runs inside its job; they also start
// the meter timers. Supplied by the window so that this frame needs nothing of the service
// page.
struct MeterReadAlls {
    std::function<void(session::Job&)> ammeter;
    std::function<void(session::Job&)> voltmeter;
};

// Step 1 of the main page: choosing a port in `Com`, the port scan and the connect to the
// debugger, each a job of the bench session, which owns the port in use; the list itself (its
// entries, their details, adapters joining and leaving) is the port list's.
// `Label_debugger_version` shows the connected debugger's version.
class PortFrame : public QObject {
    Q_OBJECT
  public:
    PortFrame(WindowContext& context, MeterReadAlls meters, QObject* parent = nullptr);

    // Opens the port named by the chosen entry of `Com`.
    void selectPort();
    void scanPorts();
    void connectDebugger();

  private:
    // The window no longer claims a connection after the port went away.
    void showDebuggerLost();
    void stopMeterTimers();

    // On the worker: opens the port with this number in place of the one in use; false (and a
    // status text) when it cannot be opened.
    static bool openPort(session::Job& job, int number);
    // On the worker: the version of the debugger that answers "VER" on the open port; nothing
    // when no supported debugger answers.
    static std::optional<QString> debuggerVersion(session::Job& job);
    // On the worker: what a found debugger gets (caption, version, meters, "AVS_MA0").
    void connected(session::Job& job, const QString& portText, const QString& version);
    // Shows entry `index` of `Com` as chosen, without opening its port again.
    void showEntry(session::Job& job, int index);

    WindowContext& context_;
    MeterReadAlls meters_;
    PortList* list_;
    QPushButton* findButton_;
    QPushButton* connectButton_;
    QTimer* timerAmp_;
    QTimer* timerVot_;
    QLabel* version_;
};

// Creates the port frame's handlers for the window; the window owns the returned object.
PortFrame* installPortFrame(WindowContext& context, MeterReadAlls meters);

}  // namespace vantor::ui
