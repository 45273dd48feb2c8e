#pragma once
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "board/board_model.h"
#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/link.h"
#include "link/port_provider.h"
#include "registers/register_access.h"
#include "registers/register_image.h"
#include "session/board_mode.h"
#include "session/job.h"
#include "worker/worker_thread.h"

namespace vantor::session {

// One bench: the debugger's port, the link and the register access on a worker thread that
// owns the port, and the state of the bench as the window shows it. Every operation runs as a
// job on that thread, one at a time, in the order asked for, and never interleaves its
// exchanges with another's. An operation asked for while another is on its way is dropped,
// never queued; a live reading (a tick) that falls due while any job is on its way is skipped;
// an operation asked for during a tick runs right after it. What a job tells the window
// (status, progress, message boxes, beeps, its own changes) reaches the window's thread
// through queued calls, in order.
//
// The window's side (start, cancel, the state and its signals) belongs to the thread that made
// the session. The register image belongs to the running job, and to the window while none
// runs.
class BenchSession : public QObject {
    Q_OBJECT
  public:
    BenchSession(Clock& clock, RandomSource& random, link::PortProvider& ports, StatusSink& status,
                 ProgressSink& progress, Prompter& prompter, QObject* parent = nullptr);
    // Stops a running job at its next safe point and waits for it.
    ~BenchSession() override;

    using Work = std::function<void(Job&)>;
    enum class Kind {
        Operation,  // what the engineer asked for: the window is busy until it ends
        Tick,       // a live reading of a timer
    };
    // Starts `work` as a job of that kind, unless the rules above drop it (the answer is then
    // false and nothing happens). `done` runs on the window's thread after everything the job
    // told the window.
    bool start(Work work, std::function<void()> done = {}, Kind kind = Kind::Operation);
    // An operation is on its way: the window is busy.
    bool busy() const { return operationOnItsWay_; }
    // No job at all is on its way.
    bool idle() const { return jobsOnTheirWay_ == 0; }
    // Asks the running operation to stop at its next safe point.
    void cancel();
    // Whether a stop has been asked for the operation on its way (any thread).
    bool cancelRequested() const { return cancel_; }
    // Runs the window's events until no job is on its way; false when `timeoutMs` passed
    // first. True also when a timer's live reading started right as the last job ended.
    bool waitUntilIdle(int timeoutMs = -1);
    // Closing the window: no job starts any more, the running one is asked to stop, and the
    // window's events run until it ended.
    void close();
    // Stops a running job and waits for it without running the window's events.
    void shutDown();

    // The register image, for the window while no job is on its way.
    registers::RegisterImage& image() { return image_; }
    // A byte the window puts into the image (a list choice that only the image keeps); while a
    // job is on its way it goes in once none is.
    void storeInImage(int index, std::uint8_t value);
    link::PortProvider& ports() { return ports_; }
    Clock& clock() { return clock_; }
    // The board as the window holds it (the window's thread).
    board::BoardModel& board() { return board_; }
    const board::BoardModel& board() const { return board_; }

    // The state of the bench, kept on the window's thread.
    bool connected() const { return connected_; }
    bool calibrationMode() const { return calibrationMode_; }
    bool monitorRunning() const { return monitorRunning_; }
    bool boardRead() const { return boardRead_; }
    // The board's mode as the last job left it (kept from what every exchange sent; the
    // debugger lost, it is unknown).
    BoardMode boardMode() const { return boardMode_; }
    // The version the debugger last answered to "VER"; empty until one has answered.
    const QString& debuggerVersion() const { return debuggerVersion_; }
    void setConnected(bool connected);
    void setCalibrationMode(bool on);
    void setMonitorRunning(bool on);
    void setBoardRead(bool read);

  signals:
    void busyChanged(bool busy);
    // A job ended (after its `done`).
    void jobEnded();
    void connectedChanged(bool connected);
    void calibrationModeChanged(bool on);
    void monitorRunningChanged(bool on);
    void boardReadChanged(bool read);
    // The port went away during an exchange; the status text says so already.
    void debuggerLost();
    // The board accepted a write (a parameter's bytes, or a command); `image` as it was right
    // after it.
    void boardWritten(const registers::AcceptedWrite& write, const registers::RegisterImage& image);

  private:
    class RunningJob;
    friend class RunningJob;

    // Queues a change to the window's thread.
    void post(std::function<void()> change);
    // On the worker: the status text, shown on the window's thread.
    void showStatus(const TranslatableText& text);
    // On the worker: the board's mode changed.
    void noteBoardMode(BoardMode mode);
    // What the running job asked to be told of a stop (Job::onStop), and telling it.
    void setStopped(std::function<void()> stopped);
    void tellStopped();

    Clock& clock_;
    link::PortProvider& ports_;
    StatusSink& status_;
    ProgressSink& progress_;
    Prompter& prompter_;
    registers::RegisterImage image_;
    board::BoardModel board_;
    link::Link link_;
    registers::RegisterAccess registers_;
    std::unique_ptr<link::SerialPort> port_;  // the worker's

    worker::WorkerThread worker_{QStringLiteral("bench")};
    bool tickOnWorker_ = false;  // the worker runs a timer's tick (the worker's own)
    bool closing_ = false;
    bool operationOnItsWay_ = false;
    int jobsOnTheirWay_ = 0;
    std::atomic<bool> cancel_{false};
    std::mutex runningMutex_;
    std::condition_variable runningChanged_;
    int running_ = 0;  // jobs queued to or running on the worker (guarded by runningMutex_)
    std::mutex stoppedMutex_;
    std::function<void()> stopped_;  // the running job's (guarded by stoppedMutex_)

    std::vector<std::pair<int, std::uint8_t>> imageBytesToStore_;

    bool connected_ = false;
    bool calibrationMode_ = false;
    bool monitorRunning_ = false;
    bool boardRead_ = false;
    BoardMode boardMode_ = BoardMode::Unknown;
    QString debuggerVersion_;
    BoardMode workerBoardMode_ = BoardMode::Unknown;  // the worker's, posted to boardMode_
};

}  // namespace vantor::session
