#pragma once
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

#include "records/record_store.h"
#include "records/record_tables.h"
#include "records/store_location.h"
#include "worker/worker_thread.h"

// The records store on a thread of its own, so that a slow or unreachable server never holds
// the window: each call is queued to that thread in order, and its answer comes back on the
// program's main thread, unless the `receiver` given with it is gone by then. The store is
// opened with the first call.
namespace vantor::records {

// What a change of the reference register came to: why it was not made, empty when it was.
struct RegisterChange {
    QString error;
};

class RecordsService {
  public:
    explicit RecordsService(StoreLocation location, StoreOptions options = {});
    // Finishes what was queued, then closes the store.
    ~RecordsService();
    RecordsService(const RecordsService&) = delete;
    RecordsService& operator=(const RecordsService&) = delete;

    const StoreLocation& location() const { return location_; }

    // An answer that arrives after `receiver` is gone is dropped.
    void write(const CalibrationRecord& record, QObject* receiver,
               std::function<void(const WriteResult&)> done);
    void list(const RecordFilter& filter, QObject* receiver,
              std::function<void(const RecordList&)> done);
    // The boards due for calibration (RecordStore::due).
    void due(const RecordSettings& settings, const QDate& today, int withinDays,
             const QString& boardId, QObject* receiver, std::function<void(const DueList&)> done);
    // A second person's approval of a stored record (RecordStore::approve).
    void approve(const QUuid& id, const QString& approver, QObject* receiver,
                 std::function<void(const ApprovalResult&)> done);
    // Sends what waits in the outbox to the server (nothing to do for an SQLite store).
    void sync(QObject* receiver, std::function<void(const SyncResult&)> done);
    // The reference register (RecordStore::references and the changes beside it).
    void references(bool withRetired, QObject* receiver,
                    std::function<void(const ReferenceList&)> done);
    void addReference(const ReferenceEntry& entry, QObject* receiver,
                      std::function<void(const RegisterChange&)> done);
    void updateReference(const ReferenceEntry& entry, QObject* receiver,
                         std::function<void(const RegisterChange&)> done);
    void retireReference(const QUuid& id, QObject* receiver,
                         std::function<void(const RegisterChange&)> done);
    // Runs the window's events until every queued call was answered; false on time-out.
    bool waitUntilDone(int timeoutMs = 30000);

  private:
    struct Worker;
    void post(std::function<void(Worker&)> work);
    // Opens the store if need be, runs `use` on it and answers with its result.
    template <class Result, class Use>
    void withStore(QObject* receiver, std::function<void(const Result&)> done, Use use);
    template <class Result>
    void answer(const QPointer<QObject>& receiver, std::function<void(const Result&)> done,
                Result result);

    StoreLocation location_;
    std::shared_ptr<Worker> worker_;
    std::shared_ptr<std::atomic<int>> queued_;
    worker::WorkerThread thread_{QStringLiteral("records")};
};

}  // namespace vantor::records
