#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "session/job.h"
#include "uikit/window_context.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vantor::link {
class PortWatcher;
struct PortDetails;
}  // namespace vantor::link

namespace vantor::ui {

// The meter read-alls that a successful scan or connect runs inside its job; they also start
// the meter timers. Supplied by the window so that this frame needs nothing of the service
// page.
struct MeterReadAlls {
    std::function<void(session::Job&)> ammeter;
    std::function<void(session::Job&)> voltmeter;
};

// Step 1 of the main page: choosing a port in `Com`, the port scan and the connect to the
// debugger, each a job of the bench session, which owns the port in use. Where the ports come
// from the port catalogue, adapters plugged in or out join or leave the list without a scan,
// the list's popup shows each port's device and adapter, `Label_port_details` the chosen
// port's; `Label_debugger_version` shows the connected debugger's version.
class PortFrame : public QObject {
    Q_OBJECT
  public:
    PortFrame(WindowContext& context, MeterReadAlls meters, QObject* parent = nullptr);

    // Opens the port named by the text of `Com`.
    void selectPort();
    void scanPorts();
    void connectDebugger();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The catalogue's present ports join the list, the ones gone leave it (never the chosen
    // one); no port is opened.
    void listPorts();
    // Every entry's details, and the chosen port's beside the list.
    void showDetails();
    void showChosenPort();
    const link::PortDetails* detailsOf(int number) const;
    QString detailsLine(int number) const;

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
    // Selects entry `index` of `Com` without its own selection notification (window side).
    void showEntry(session::Job& job, int index);

    WindowContext& context_;
    MeterReadAlls meters_;
    QComboBox* com_;
    QPushButton* findButton_;
    QPushButton* connectButton_;
    QTimer* timerAmp_;
    QTimer* timerVot_;
    QLabel* details_;
    QLabel* version_;
    link::PortWatcher* watcher_ = nullptr;  // none when the ports are not the catalogue's
    bool listPending_ = false;
    bool scanRan_ = false;  // the job that ends next scanned the ports
    bool selecting_ = false;
    int pickedIndex_ = -1;  // the entry whose pick already opened its port
};

// Creates the port frame's handlers for the window; the window owns the returned object.
PortFrame* installPortFrame(WindowContext& context, MeterReadAlls meters);

}  // namespace vantor::ui
