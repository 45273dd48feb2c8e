#include "records/records_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <atomic>

namespace vantor::records {

struct RecordsService::Worker {
    StoreLocation location;
    StoreOptions options;
    std::unique_ptr<RecordStore> store;
    QString openError;
    bool opened = false;

    // The store, opened on first use; null with openError when it cannot be used.
    RecordStore* ensureOpen() {
        if (!opened) {
            opened = true;
            auto result = RecordStore::open(location, options);
            store = std::move(result.store);
            openError = result.error;
        }
        return store.get();
    }
};

RecordsService::RecordsService(StoreLocation location, StoreOptions options)
    : location_(location),
      context_(new QObject),
      worker_(std::make_shared<Worker>()),
      queued_(std::make_shared<std::atomic<int>>(0)) {
    worker_->location = std::move(location);
    worker_->options = std::move(options);
    thread_.setObjectName(QStringLiteral("records"));
    context_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_.start();
}

RecordsService::~RecordsService() {
    // The store's connections belong to the records thread: they close there.
    // Quitting from the records thread itself, after what was queued before.
    post([](Worker& worker) {
        worker.store.reset();
        QThread::currentThread()->quit();
    });
    thread_.wait();
}

void RecordsService::post(std::function<void(Worker&)> work) {
    ++*queued_;
    QMetaObject::invokeMethod(
        context_,
        [worker = worker_, work = std::move(work), queued = queued_] {
            work(*worker);
            --*queued;
        },
        Qt::QueuedConnection);
}

template <class Result>
void RecordsService::answer(const QPointer<QObject>& receiver,
                            std::function<void(const Result&)> done, Result result) {
    // Looked at on the window's thread, where the receiver may be deleted.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard = receiver, done = std::move(done), result = std::move(result), queued = queued_] {
            if (guard) done(result);
            --*queued;
        },
        Qt::QueuedConnection);
}

void RecordsService::write(const CalibrationRecord& record, QObject* receiver,
                           std::function<void(const WriteResult&)> done) {
    ++*queued_;
    post([this, record, receiver = QPointer<QObject>(receiver),
          done = std::move(done)](Worker& worker) mutable {
        WriteResult result;
        if (RecordStore* store = worker.ensureOpen())
            result = store->write(record);
        else
            result = {WriteOutcome::Failed, worker.openError};
        answer(receiver, std::move(done), std::move(result));
    });
}

void RecordsService::list(const RecordFilter& filter, QObject* receiver,
                          std::function<void(const RecordList&)> done) {
    ++*queued_;
    post([this, filter, receiver = QPointer<QObject>(receiver),
          done = std::move(done)](Worker& worker) mutable {
        RecordList result;
        if (RecordStore* store = worker.ensureOpen())
            result = store->list(filter);
        else
            result.error = worker.openError;
        answer(receiver, std::move(done), std::move(result));
    });
}

void RecordsService::sync(QObject* receiver, std::function<void(const SyncResult&)> done) {
    ++*queued_;
    post([this, receiver = QPointer<QObject>(receiver),
          done = std::move(done)](Worker& worker) mutable {
        SyncResult result;
        if (RecordStore* store = worker.ensureOpen()) {
            if (store->usesServer()) result = store->sync();
        } else {
            result.error = worker.openError;
        }
        answer(receiver, std::move(done), std::move(result));
    });
}

bool RecordsService::waitUntilDone(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (queued_->load() > 0) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace vantor::records
