#pragma once
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>

namespace vantor::worker {

// A thread of its own that runs the work posted to it one piece at a time, in the order it was
// posted. The bench session runs its jobs on one, the records service its store calls.
class WorkerThread {
  public:
    explicit WorkerThread(const QString& name);
    // Finishes what was posted, unless finish() did already.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Queues `work` to the thread.
    void post(std::function<void()> work);
    // Runs `work` on the thread after what was posted before, and waits for it. Never from the
    // thread itself.
    void runAndWait(std::function<void()> work);
    // Runs what was posted, then `last` on the thread, and waits until the thread has ended.
    // Nothing posted afterwards runs.
    void finish(std::function<void()> last = {});

    // Queues `call` to the thread of `receiver`; dropped when the receiver is gone by then.
    static void postTo(QObject* receiver, std::function<void()> call);

  private:
    QThread thread_;
    QObject* context_;  // lives on thread_: posted work is queued to it; gone once finished
    std::atomic<bool> finished_{false};
};

}  // namespace vantor::worker
