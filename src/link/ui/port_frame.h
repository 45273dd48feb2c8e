#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "link/serial_port.h"
#include "uikit/window_context.h"

class QComboBox;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vantor::ui {

// Shown when the port went away during an exchange (an unplugged adapter).
inline const QString kStatusDebuggerLost =
    QStringLiteral("与PX27调试器的连接已断开，请检查连接后重新点击 找端口 。");

// The meter read-alls that a successful scan or connect runs; they also start the meter
// timers. Supplied by the window so that this frame needs nothing of the service page.
struct MeterReadAlls {
    std::function<void()> ammeter;
    std::function<void()> voltmeter;
};

// Step 1 of the main page: choosing a port in `Com`, the port scan and the connect to the
// debugger. The frame owns the port object in use and hands it to the link.
class PortFrame : public QObject {
    Q_OBJECT
  public:
    PortFrame(WindowContext& context, MeterReadAlls meters, QObject* parent = nullptr);
    ~PortFrame() override;

    // Opens the port named by the text of `Com`; false when it cannot be opened.
    bool Com_Click();
    void Command1_find_com_Click();
    void Command_LJ_EVM_Click();

  signals:
    // The port went away during an exchange (an unplugged adapter); shown already.
    void debuggerLost();

  private:
    void portLost();
    // Selects entry `index` of `Com` so that the port selection runs exactly once.
    bool selectEntry(int index);
    // Replaces the port in use by the one behind `number` (the old one is closed first), closed,
    // and hands it to the link.
    void usePort(int number);
    bool isDebugger();
    void connected();
    void stopMeterTimers();

    WindowContext& context_;
    link::Link& link_;
    MeterReadAlls meters_;
    QComboBox* com_;
    QPushButton* findButton_;
    QPushButton* connectButton_;
    QProgressBar* progress_;
    QTimer* timerAmp_;
    QTimer* timerVot_;
    std::unique_ptr<link::SerialPort> port_;
    int portNumber_ = 0;
    bool selecting_ = false;
};

// Creates the port frame's handlers for the window; the window owns the returned object.
PortFrame* installPortFrame(WindowContext& context, MeterReadAlls meters);

}  // namespace vantor::ui
