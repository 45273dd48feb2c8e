/*
 * Runs the bench session's jobs on one worker thread and carries their effects back to the
 * window's thread. start() counts the job on the window's side (jobsOnTheirWay_,
 * operationOnItsWay_) and under runningMutex_ (running_), then posts the work. On the worker, a
 * RunningJob gives the work the link, registers, clock and port, and turns each status, progress,
 * message and beep into a change posted to the window. After the work, a posted change lowers the
 * counts, stores the image bytes held back meanwhile, runs done and emits the signals. The window
 * side asks the job to stop through cancel_ and stopped_; shutDown and the destructor wait for
 * running_ to reach zero.
 */
#include "session/bench_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "link/debugger_commands.h"
#include "session/link_texts.h"

namespace vantor::session {

// Without cancelling, this is a single sleep. Otherwise it sleeps in 10 ms slices and checks for a
// stop before each one. For example, 25 ms sleeps 10, 10 and 5; a stop asked for during the first
// slice ends it after 10.
void Job::wait(int ms, bool cancellable) {
    if (!cancellable) {
        clock().sleepMs(ms);
        return;
    }
    // In short slices, so that a stop asked for during a long settling wait is seen soon.
    constexpr int kSliceMs = 10;
    for (int left = ms; left > 0 && !cancelRequested(); left -= kSliceMs)
        clock().sleepMs(std::min(left, kSliceMs));
}

// The job as its work sees it, on the worker thread.
class BenchSession::RunningJob final : public Job {
  public:
    RunningJob(BenchSession& session, TranslatableText status)
        : session_(session), status_(std::move(status)) {}

    link::Link& link() override { return session_.link_; }
    registers::RegisterAccess& registers() override { return session_.registers_; }
    Clock& clock() override { return session_.clock_; }
    link::SerialPort* port() override { return session_.port_.get(); }
    link::PortProvider& ports() override { return session_.ports_; }
    // The link is pointed at the new port before the old one is destroyed by the move, so it never
    // holds a destroyed port.
    void usePort(std::unique_ptr<link::SerialPort> port) override {
        if (session_.port_) session_.port_->close();
        session_.link_.setPort(port.get());
        session_.port_ = std::move(port);
    }

    // The job keeps its own copy, so status() gives the latest text this job showed, starting from
    // the window's text at start.
    void showStatus(const TranslatableText& text) override {
        status_ = text;
        session_.showStatus(text);
    }
    TranslatableText status() const override { return status_; }
    void setProgressMaximum(int maximum) override {
        // progress_ and prompter_ belong to the window's thread, so they are reached only through
        // posted changes.
        onWindow([s = &session_, maximum] { s->progress_.setMaximum(maximum); });
    }
    void setProgress(int value) override {
        onWindow([s = &session_, value] { s->progress_.setValue(value); });
    }
    void message(const QString& text) override {
        onWindow([s = &session_, text] { s->prompter_.message(text.toStdString()); });
    }
    void beep(int hz, int ms) override {
        onWindow([s = &session_, hz, ms] { s->prompter_.beep(hz, ms); });
    }
    void onWindow(std::function<void()> change) override { session_.post(std::move(change)); }
    bool cancelRequested() const override { return session_.cancel_; }
    void onStop(std::function<void()> stopped) override { session_.setStopped(std::move(stopped)); }
    // Clears the callback as the job ends, so a later cancel does not call into the finished job.
    ~RunningJob() override { session_.setStopped({}); }

  private:
    BenchSession& session_;
    TranslatableText status_;
};

BenchSession::BenchSession(Clock& clock, RandomSource& random, link::PortProvider& ports,
                           StatusSink& status, ProgressSink& progress, Prompter& prompter,
                           QObject* parent)
    : QObject(parent),
      clock_(clock),
      ports_(ports),
      status_(status),
      progress_(progress),
      prompter_(prompter),
      board_(clock),
      link_(clock, random),
      registers_(link_, image_) {
    // Told on the worker, shown on the window's thread.
    link_.setEventHandler([this](link::LinkEvent event) {
        showStatus(statusText(event));
        // Only a lost port does more than show its status.
        if (event != link::LinkEvent::PortLost) return;
        // Unplugged and plugged in again, the board may have lost its power meanwhile.
        noteBoardMode(BoardMode::Unknown);
        post([this] { emit debuggerLost(); });
    });
    link_.setExchangeObserver([this](std::string_view command, const link::Reply& reply) {
        // Every exchange goes through modeAfter, so workerBoardMode_ follows each command the link
        // sent.
        noteBoardMode(modeAfter(workerBoardMode_, command, reply));
        if (command == link::kVersionCommand && reply.ok())
            post([this, version = QString::fromStdString(reply.payload())] {
                debuggerVersion_ = version;
            });
    });
    registers_.setWriteObserver(
        [this](const registers::AcceptedWrite& write, const registers::RegisterImage& image) {
            // The image is captured by copy, so the signal carries it as it was right after this
            // write.
            post([this, write, image] { emit boardWritten(write, image); });
        });
}

BenchSession::~BenchSession() {
    shutDown();
    // The port was made on the worker and goes there too.
    worker_.finish([this] {
        link_.setPort(nullptr);
        port_.reset();
    });
}

void BenchSession::showStatus(const TranslatableText& text) {
    // What a timer's tick tells is routine: a confirmation on show may keep its place.
    post([this, text, routine = tickOnWorker_] {
        if (routine)
            status_.setRoutineStatusText(text);
        else
            status_.setStatusText(text);
    });
}

void BenchSession::noteBoardMode(BoardMode mode) {
    // A change is posted only when the mode differs, so repeated exchanges in one mode queue
    // nothing.
    if (mode == workerBoardMode_) return;
    workerBoardMode_ = mode;
    post([this, mode] { boardMode_ = mode; });
}

void BenchSession::post(std::function<void()> change) {
    worker::WorkerThread::postTo(this, std::move(change));
}

bool BenchSession::start(Work work, std::function<void()> done, Kind kind) {
    const bool operation = kind == Kind::Operation;
    // An operation is dropped only while another operation runs; a tick is dropped whenever any
    // job runs. For example, with one tick on its way, a new tick is dropped but an operation is
    // queued behind it.
    if (closing_ || (operation ? operationOnItsWay_ : jobsOnTheirWay_ > 0)) return false;
    ++jobsOnTheirWay_;
    {
        std::lock_guard lock(runningMutex_);
        ++running_;
    }
    if (operation) {
        operationOnItsWay_ = true;
        // Reset for each operation, so a stop asked for an earlier one does not stop this one.
        cancel_ = false;
        emit busyChanged(true);
    }
    const TranslatableText status = literalText(status_.status());
    worker_.post(
        [this, work = std::move(work), done = std::move(done), status, operation]() mutable {
            {
                // The job is destroyed before the final change is posted, so its stop callback is
                // already cleared when the window sees the job end.
                RunningJob job(*this, status);
                tickOnWorker_ = !operation;
                work(job);
                tickOnWorker_ = false;
            }
            // Shown after everything the job told the window, in order.
            post([this, done = std::move(done), operation] {
                --jobsOnTheirWay_;
                // Held-back image bytes go in only once no job remains, since while one runs the
                // image is the job's.
                if (idle()) {
                    for (const auto& [index, value] : imageBytesToStore_) image_[index] = value;
                    imageBytesToStore_.clear();
                }
                if (operation) operationOnItsWay_ = false;
                if (done) done();
                if (operation) emit busyChanged(false);
                emit jobEnded();
            });
            // Counted down after the final change is posted, so shutDown's wait ends only after
            // the job's work and its last post.
            std::lock_guard lock(runningMutex_);
            --running_;
            runningChanged_.notify_all();
        });
    return true;
}

void BenchSession::cancel() {
    // Ticks cannot be cancelled; only an operation on its way is asked to stop.
    if (!operationOnItsWay_) return;
    cancel_ = true;
    tellStopped();
}

void BenchSession::setStopped(std::function<void()> stopped) {
    std::lock_guard lock(stoppedMutex_);
    stopped_ = std::move(stopped);
    // If the stop was asked before the job set its callback, the callback is called at once, so an
    // early stop is not missed.
    if (stopped_ && cancel_) stopped_();
}

void BenchSession::tellStopped() {
    std::lock_guard lock(stoppedMutex_);
    if (stopped_) stopped_();
}

bool BenchSession::waitUntilIdle(int timeoutMs) {
    if (idle()) return true;
    QEventLoop loop;
    // Once no job is on its way the wait is over, even when a timer that falls due before the
    // loop returns starts a live reading right after.
    bool reached = false;
    const auto ended = connect(this, &BenchSession::jobEnded, &loop, [this, &loop, &reached] {
        if (!idle()) return;
        reached = true;
        loop.quit();
    });
    QTimer timer;
    // A negative time-out starts no timer, so the loop runs until no job is on its way.
    if (timeoutMs >= 0) {
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
    }
    if (!idle()) loop.exec();
    disconnect(ended);
    // reached covers a tick that starts after the last job ended but before the loop returns,
    // making idle() false again.
    return reached || idle();
}

void BenchSession::close() {
    // Set first, so start() drops every job asked for from here on.
    closing_ = true;
    cancel();
    waitUntilIdle();
}

void BenchSession::shutDown() {
    // Unlike cancel, this asks for a stop even when only a tick runs, and it blocks without
    // running the window's events.
    cancel_ = true;
    tellStopped();
    std::unique_lock lock(runningMutex_);
    // Jobs still queued on the worker count as well, so the wait also covers them.
    runningChanged_.wait(lock, [this] { return running_ == 0; });
}

void BenchSession::storeInImage(int index, std::uint8_t value) {
    // With no job on its way the window owns the image and writes it directly; otherwise the byte
    // waits for the last job's final change.
    if (idle())
        image_[index] = value;
    else
        imageBytesToStore_.emplace_back(index, value);
}

void BenchSession::setConnected(bool connected) {
    // Like the setters below, the signal is emitted only on a real change.
    if (connected_ == connected) return;
    connected_ = connected;
    emit connectedChanged(connected);
}

void BenchSession::setCalibrationMode(bool on) {
    if (calibrationMode_ == on) return;
    calibrationMode_ = on;
    emit calibrationModeChanged(on);
}

void BenchSession::setMonitorRunning(bool on) {
    if (monitorRunning_ == on) return;
    monitorRunning_ = on;
    emit monitorRunningChanged(on);
}

void BenchSession::setBoardRead(bool read) {
    if (boardRead_ == read) return;
    boardRead_ = read;
    emit boardReadChanged(read);
}

}  // namespace vantor::session
