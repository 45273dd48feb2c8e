/*
 * Runs every call of the records store on the records thread and brings each answer back to the
 * application object's thread. A public call goes through withStore, which posts a job that opens
 * the store if needed, runs the call's lambda or fills the result with the open error, and hands
 * the result to answer. The Worker and the shared queued_ counter are captured by each job, so
 * jobs that are still queued keep them alive. Each call counts twice in queued_: once for its job
 * on the records thread and once for its answer. waitUntilDone uses that count to wait until both
 * are done.
 */
#include "records/records_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <atomic>

namespace vantor::records {

// Touched only from jobs on the records thread. The destructor also reaches it through finish, so
// the store never needs a lock.
struct RecordsService::Worker {
    StoreLocation location;
    StoreOptions options;
    std::unique_ptr<RecordStore> store;
    QString openError;

    // The store, opened if it is not; null with openError when it cannot be used. A store that
    // could not be opened is tried again with the next call: the engineer may have mended its
    // file, folder or server meanwhile.
    RecordStore* ensureOpen() {
        if (!store) {
            auto result = RecordStore::open(location, options);
            store = std::move(result.store);
            openError = result.error;
        }
        return store.get();
    }
};

// location_ is copied from the parameter before the body moves that parameter into the worker;
// reversing the two would leave location_ empty.
RecordsService::RecordsService(StoreLocation location, StoreOptions options)
    : location_(location),
      worker_(std::make_shared<Worker>()),
      queued_(std::make_shared<std::atomic<int>>(0)) {
    worker_->location = std::move(location);
    worker_->options = std::move(options);
}

RecordsService::~RecordsService() {
    // The store's connections belong to the records thread: they close there, after what was
    // queued before.
    thread_.finish([worker = worker_] { worker->store.reset(); });
}

// Counts the job before it is queued and uncounts it only after work returns, so waitUntilDone
// cannot see zero while the job is still running.
void RecordsService::post(std::function<void(Worker&)> work) {
    ++*queued_;
    thread_.post([worker = worker_, work = std::move(work), queued = queued_] {
        work(*worker);
        --*queued;
    });
}

// queued is captured by shared pointer so the decrement still has a counter if the service is gone
// before this runs.
template <class Result>
void RecordsService::answer(const QPointer<QObject>& receiver,
                            std::function<void(const Result&)> done, Result result) {
    // Looked at on the window's thread, where the receiver may be deleted.
    worker::WorkerThread::postTo(
        QCoreApplication::instance(),
        [guard = receiver, done = std::move(done), result = std::move(result), queued = queued_] {
            // The answer is counted down even when the receiver was deleted and done is skipped,
            // so a dropped answer never stalls waitUntilDone.
            if (guard) done(result);
            --*queued;
        });
}

namespace {

// What a call answers when the store cannot be opened.
void setOpenError(WriteResult& result, const QString& error) {
    result = {WriteOutcome::Failed, error};
}
void setOpenError(RecordList& result, const QString& error) {
    result.error = error;
}
void setOpenError(SyncResult& result, const QString& error) {
    result.error = error;
}
void setOpenError(DueList& result, const QString& error) {
    result.error = error;
}
void setOpenError(ReferenceList& result, const QString& error) {
    result.error = error;
}
void setOpenError(RegisterChange& result, const QString& error) {
    result.error = error;
}
void setOpenError(ApprovalResult& result, const QString& error) {
    result = {ApprovalResult::Outcome::Failed, error, std::nullopt};
}

}  // namespace

// Example of the count for one call: withStore raises queued_ from 0 to 1, post raises it to 2,
// the finished job lowers it to 1, and the delivered or dropped answer lowers it to 0.
template <class Result, class Use>
void RecordsService::withStore(QObject* receiver, std::function<void(const Result&)> done,
                               Use use) {
    ++*queued_;
    post([this, receiver = QPointer<QObject>(receiver), done = std::move(done),
          use = std::move(use)](Worker& worker) mutable {
        Result result;
        if (RecordStore* store = worker.ensureOpen())
            result = use(*store);
        else
            setOpenError(result, worker.openError);
        answer(receiver, std::move(done), std::move(result));
    });
}

void RecordsService::write(const CalibrationRecord& record, QObject* receiver,
                           std::function<void(const WriteResult&)> done) {
    // A store that refused a record is opened anew for the next call rather than trusted.
    withStore(receiver, std::move(done), [this, record](RecordStore& store) {
        WriteResult result = store.write(record);
        // With store reset, ensureOpen opens it again on the next call and refreshes openError.
        if (result.outcome == WriteOutcome::Failed) worker_->store.reset();
        return result;
    });
}

void RecordsService::list(const RecordFilter& filter, QObject* receiver,
                          std::function<void(const RecordList&)> done) {
    withStore(receiver, std::move(done),
              [filter](RecordStore& store) { return store.list(filter); });
}

void RecordsService::due(const RecordSettings& settings, const QDate& today, int withinDays,
                         const QString& boardId, QObject* receiver,
                         std::function<void(const DueList&)> done) {
    withStore(receiver, std::move(done),
              [settings, today, withinDays, boardId](RecordStore& store) {
                  return store.due(settings, today, withinDays, boardId);
              });
}

void RecordsService::approve(const QUuid& id, const QString& approver, QObject* receiver,
                             std::function<void(const ApprovalResult&)> done) {
    withStore(receiver, std::move(done),
              [id, approver](RecordStore& store) { return store.approve(id, approver); });
}

void RecordsService::sync(QObject* receiver, std::function<void(const SyncResult&)> done) {
    // A store without a server answers with an empty SyncResult and has nothing sent.
    withStore(receiver, std::move(done),
              [](RecordStore& store) { return store.usesServer() ? store.sync() : SyncResult{}; });
}

void RecordsService::references(bool withRetired, QObject* receiver,
                                std::function<void(const ReferenceList&)> done) {
    withStore(receiver, std::move(done),
              [withRetired](RecordStore& store) { return store.references(withRetired); });
}

void RecordsService::addReference(const ReferenceEntry& entry, QObject* receiver,
                                  std::function<void(const RegisterChange&)> done) {
    withStore(receiver, std::move(done),
              [entry](RecordStore& store) { return RegisterChange{store.addReference(entry)}; });
}

void RecordsService::updateReference(const ReferenceEntry& entry, QObject* receiver,
                                     std::function<void(const RegisterChange&)> done) {
    withStore(receiver, std::move(done),
              [entry](RecordStore& store) { return RegisterChange{store.updateReference(entry)}; });
}

void RecordsService::retireReference(const QUuid& id, QObject* receiver,
                                     std::function<void(const RegisterChange&)> done) {
    withStore(receiver, std::move(done),
              [id](RecordStore& store) { return RegisterChange{store.retireReference(id)}; });
}

bool RecordsService::waitUntilDone(int timeoutMs) {
    // A timeout of zero has already expired, but with nothing queued the loop is skipped and the
    // call returns true; a negative timeout never expires.
    QDeadlineTimer deadline(timeoutMs);
    while (queued_->load() > 0) {
        if (deadline.hasExpired()) return false;
        // Answers are posted to the application object, so they are delivered by this event
        // processing; the short sleep keeps the loop from spinning while the records thread works.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace vantor::records
