/*
 * Runs posted closures on a dedicated QThread by queuing them to a context object that was moved
 * onto that thread, so they run one at a time in posting order. The atomic finished_ flag, set
 * once by finish(), turns later post and runAndWait calls into no-ops.
 */
#include "worker/worker_thread.h"

namespace vantor::worker {

WorkerThread::WorkerThread(const QString& name) : context_(new QObject) {
    context_->moveToThread(&thread_);
    // The context object is deleted on its own thread once the thread's loop has ended.
    QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_.setObjectName(name);
    thread_.start();
}

WorkerThread::~WorkerThread() {
    finish();
}

void WorkerThread::post(std::function<void()> work) {
    if (finished_) return;
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

void WorkerThread::runAndWait(std::function<void()> work) {
    if (finished_) return;
    QMetaObject::invokeMethod(context_, std::move(work), Qt::BlockingQueuedConnection);
}

void WorkerThread::finish(std::function<void()> last) {
    // The exchange lets only the first call finish the thread, so the destructor's later call
    // returns at once.
    if (finished_.exchange(true)) return;
    // Quitting from the thread itself, after what was queued before.
    QMetaObject::invokeMethod(
        context_,
        [last = std::move(last)] {
            if (last) last();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // Blocks until the quitting closure queued above has run and the thread has stopped.
    thread_.wait();
}

void WorkerThread::postTo(QObject* receiver, std::function<void()> call) {
    QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

}  // namespace vantor::worker
