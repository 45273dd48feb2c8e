#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/debugger.h"

// Serves a simulated debugger on a pseudo-terminal from a background thread, as a USB serial
// adapter would appear: a device path (the pty's slave side, raw, 38400 baud) and optionally a
// link `comN` to it in a ports folder. Faults and wire timing of the debugger apply; unplugging
// closes the master side, which the program sees as a hang-up, and removes the link, as the
// device node of a pulled adapter goes; replugging brings a new pseudo-terminal under the same
// link name. Every public member is safe to call from any
// thread.
namespace vantor::sim {

struct PtyHostOptions {
    std::string portsDir;  // where to put the link; empty for none
    int portNumber = 0;    // the link is portsDir/com<portNumber> (1..255)
};

// A snapshot of the bench for displays and the command line.
struct BenchStatus {
    bool running = false;
    bool plugged = false;
    bool boardConnected = false;
    BoardMode mode = BoardMode::Running;
    int dacCode = 0;
    double loopMa = 0;
    double input = 0;
    SensorKind sensor = SensorKind::Pressure;
    std::string faults;  // FaultSettings::describe()
    std::string devicePath;
};

class PtyHost {
  public:
    explicit PtyHost(SensorKind kind = SensorKind::Pressure, unsigned seed = 1);
    ~PtyHost();
    PtyHost(const PtyHost&) = delete;
    PtyHost& operator=(const PtyHost&) = delete;

    // Opens the pseudo-terminal, makes the link and starts serving. False with a message when
    // any of that fails (nothing is left behind then).
    bool start(const PtyHostOptions& options, std::string& error);
    // Stops serving, closes the pseudo-terminal and removes the link. Also done on destruction.
    void stop();
    bool running() const;

    // The slave device ("/dev/pts/N"); empty while unplugged or stopped.
    std::string devicePath() const;
    // portsDir/comN, or empty when no ports folder was given.
    std::string linkPath() const;

    // Closes the master side: the program's open port hangs up, as when a USB adapter is
    // pulled, and the link goes. The debugger and its board lose power.
    void unplug();
    // A new pseudo-terminal, the link moved to it, the debugger powered up again. False with a
    // message when no pseudo-terminal can be had (the host then stays unplugged).
    bool replug(std::string& error);

    void setInput(double value);
    void setSensorKind(SensorKind kind);
    // Working registers and non-volatile copy back to the factory board of that kind.
    void restoreFactoryBoard(SensorKind kind);
    void setBoardConnected(bool connected);
    void setFault(Fault fault, double rate);
    void clearFaults();
    void setFaultSettings(const FaultSettings& settings);
    void setWireTiming(const WireTiming& timing);
    void setSeed(unsigned seed);
    // Power-cycles the board, as "POWER_OFF!" does.
    void powerCycleBoard();
    BenchStatus status() const;

    // Runs `f` with the debugger under the host's lock (keep it short: the serving thread waits).
    void withDebugger(const std::function<void(Debugger&)>& f);

    // Receives the debugger's notes and the host's own (unplugged by a fault, write errors),
    // on the serving thread, never under the host's lock.
    void setNotifier(std::function<void(const std::string&)> notifier);

  private:
    struct TimedByte {
        double dueMs;
        std::uint8_t byte;
    };
    enum class Request { None, Unplug, Replug };

    bool openPty(std::string& error);  // under lock
    void closePty();                   // under lock
    bool pointLink(std::string& error);
    void serve();
    void handleInput(double nowMs);
    void flushDue(double nowMs);
    int pollTimeoutMs(double nowMs) const;
    void wake();
    void runRequest(Request request, std::string* error);
    void deliverNotes();

    mutable std::mutex mutex_;
    std::condition_variable requestDone_;
    Debugger debugger_;
    PtyHostOptions options_;
    std::thread thread_;
    bool running_ = false;
    bool stopping_ = false;
    int master_ = -1;
    int slaveHold_ = -1;  // keeps the slave side alive while the program has it closed
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::string device_;
    std::string link_;
    std::deque<TimedByte> outbound_;
    double receivingUntilMs_ = 0;
    Request request_ = Request::None;
    bool requestOk_ = false;
    std::string requestError_;
    std::vector<std::string> notes_;
    std::function<void(const std::string&)> notifier_;
    std::mutex notifierMutex_;
};

}  // namespace vantor::sim
