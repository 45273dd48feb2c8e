/*
 * Exercises RecordsService, which takes write and list requests together with a receiver object
 * and a callback, and delivers each answer later. Each test blocks on waitUntilDone before reading
 * what the callbacks captured. Every case but the last points the service at a SQLite file inside
 * a QTemporaryDir. The last uses a scratch PostgreSQL database plus a local file. The cases cover
 * a write followed by a list, a write still queued when the service is destroyed, an answer whose
 * receiver was deleted, a store that cannot be opened, and a store that opens once the obstacle is
 * removed.
 */
#include "records/records_service.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QTemporaryDir>
#include <memory>

#include "records_fixture.h"

namespace vantor::records {
namespace {

using testing::ensureApplication;
using testing::sampleRecord;
using testing::utcAt;

// Names a file that does not exist yet inside the temporary directory, so the store creates it on
// first use. Two calls with the same dir give the same path, which lets a test reopen the file
// after its service is gone.
StoreLocation fileIn(const QTemporaryDir& dir) {
    StoreLocation location;
    location.path = dir.filePath(QStringLiteral("records.sqlite"));
    return location;
}

// Writes `record` and lists the store's records through the service, answered on this thread.
RecordList writeAndList(RecordsService& service, const CalibrationRecord& record) {
    // The receiver and both optionals live only in this helper, and the callbacks capture them by
    // reference, so waitUntilDone must return before they go out of scope.
    QObject receiver;
    std::optional<WriteResult> written;
    std::optional<RecordList> listed;
    service.write(record, &receiver, [&](const WriteResult& r) { written = r; });
    // The empty filter lists everything. The helper relies on requests being answered in the order
    // they were queued, so the list sees the record just written.
    service.list({}, &receiver, [&](const RecordList& l) { listed = l; });
    EXPECT_TRUE(service.waitUntilDone());
    EXPECT_TRUE(written.has_value());
    EXPECT_TRUE(listed.has_value());
    // Guarded so that a missing answer is reported by the expectation above rather than by
    // dereferencing an empty optional.
    if (written) {
        EXPECT_EQ(written->outcome, WriteOutcome::Stored) << written->message.toStdString();
    }
    // Returning an empty list when no answer came lets the caller's own size assertion fail,
    // instead of value() throwing.
    return listed.value_or(RecordList{});
}

TEST(RecordsService, WritesAndListsOnItsOwnThread) {
    ensureApplication();
    QTemporaryDir dir;
    RecordsService service(fileIn(dir));
    const CalibrationRecord record =
        sampleRecord(QStringLiteral("B-1"), utcAt("2026-12-01T08:00:00Z"));
    const RecordList list = writeAndList(service, record);
    ASSERT_TRUE(list.error.isEmpty()) << list.error.toStdString();
    // Exactly one record is expected because the fresh file held nothing before this write.
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].id, record.id);
    // Comparing runs as well as the id checks that the record's nested data came back from
    // storage, not just its key.
    EXPECT_EQ(list.records[0].runs, record.runs);
}

TEST(RecordsService, AWriteQueuedRightBeforeTheEndIsKept) {
    ensureApplication();
    QTemporaryDir dir;
    const CalibrationRecord record =
        sampleRecord(QStringLiteral("B-2"), utcAt("2026-12-01T08:00:00Z"));
    {
        // Scoped so the service is destroyed right after queuing the write, with no waitUntilDone.
        // The record must still be in the file afterwards, so destruction is expected to finish
        // queued work.
        RecordsService service(fileIn(dir));
        QObject receiver;
        // The result is ignored. Only what lands in the file is checked.
        service.write(record, &receiver, [](const WriteResult&) {});
    }
    // Reads the file through RecordStore directly, not through a service, to see what the
    // destroyed service left behind.
    auto opened = RecordStore::open(fileIn(dir));
    ASSERT_TRUE(opened.store) << opened.error.toStdString();
    const RecordList list = opened.store->list();
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].id, record.id);
}

TEST(RecordsService, AnAnswerForAReceiverThatIsGoneIsDropped) {
    ensureApplication();
    QTemporaryDir dir;
    RecordsService service(fileIn(dir));
    bool called = false;
    auto receiver = std::make_unique<QObject>();
    // The answer is tied to this receiver, which is deleted before the service is waited on.
    service.list({}, receiver.get(), [&](const RecordList&) { called = true; });
    // Once the receiver is gone, the answer must be dropped, so the callback never runs even
    // though the list itself completes.
    receiver.reset();
    EXPECT_TRUE(service.waitUntilDone());
    EXPECT_FALSE(called);
}

TEST(RecordsService, AStoreThatCannotBeOpenedFailsEachCallWithItsReason) {
    ensureApplication();
    QTemporaryDir dir;
    StoreLocation location = fileIn(dir);
    // A plain text file sits at the store's path, so opening it as a database fails.
    QFile notADatabase(location.path);
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("these are not the records you are looking for\n");
    notADatabase.close();
    RecordsService service(location);
    QObject receiver;
    std::optional<WriteResult> written;
    std::optional<RecordList> listed;
    // Both a write and a list are queued, to show that the open failure reaches each kind of call,
    // each with a non-empty reason.
    service.write(sampleRecord(QStringLiteral("B-3"), utcAt("2026-12-01T08:00:00Z")), &receiver,
                  [&](const WriteResult& r) { written = r; });
    service.list({}, &receiver, [&](const RecordList& l) { listed = l; });
    ASSERT_TRUE(service.waitUntilDone());
    ASSERT_TRUE(written && listed);
    EXPECT_EQ(written->outcome, WriteOutcome::Failed);
    EXPECT_FALSE(written->message.isEmpty());
    EXPECT_FALSE(listed->error.isEmpty());
}

// Mended meanwhile (a folder in the way removed, a file that was no database replaced): the
// next call opens the store again instead of repeating the old refusal.
TEST(RecordsService, AStoreThatRefusedIsOpenedAgainByTheNextCall) {
    ensureApplication();
    // Each case puts a plain file in the way: either where the store's folder must be, or at the
    // database path itself.
    struct Case {
        const char* name;
        QString blocker;  // a plain file where the store needs a folder or a database
        QString path;
    };
    QTemporaryDir dir;
    const std::vector<Case> cases = {
        {"a file where its folder goes", dir.filePath(QStringLiteral("plain")),
         dir.filePath(QStringLiteral("plain/records.sqlite"))},
        {"a file that is not a database", dir.filePath(QStringLiteral("other.sqlite")),
         dir.filePath(QStringLiteral("other.sqlite"))},
    };
    for (const Case& c : cases) {
        // Tags failures with the case name, since both cases run inside one test.
        SCOPED_TRACE(c.name);
        QFile blocker(c.blocker);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("in the way\n");
        blocker.close();
        StoreLocation location;
        location.path = c.path;
        // A new service for each case, so the first case's refusal cannot carry into the second.
        RecordsService service(location);
        QObject receiver;
        std::vector<WriteResult> written;
        // Queues one write and waits, so its result is already in `written` before the file system
        // is changed.
        const auto write = [&] {
            service.write(sampleRecord(QStringLiteral("B-5"), utcAt("2026-12-01T08:00:00Z")),
                          &receiver, [&](const WriteResult& r) { written.push_back(r); });
            EXPECT_TRUE(service.waitUntilDone());
        };
        write();
        // Removing the blocker between the two writes is the repair. The same service must then
        // try to open the store again rather than repeat its first failure.
        ASSERT_TRUE(QFile::remove(c.blocker));
        write();
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written[0].outcome, WriteOutcome::Failed);
        EXPECT_EQ(written[1].outcome, WriteOutcome::Stored) << written[1].message.toStdString();
    }
}

TEST(PostgresRecordsService, WritesAndListsOnTheServer) {
    ensureApplication();
    const auto url = testing::postgresUrl();
    // Without a reachable server this fails rather than skips.
    ASSERT_TRUE(url) << "the test PostgreSQL server is not running";
    testing::ScratchDatabase database(*url);
    QTemporaryDir dir;
    StoreOptions options;
    // The server-backed service still takes a local file. It is placed in the temporary directory
    // so nothing outlives the run.
    options.localFile = dir.filePath(QStringLiteral("outbox.sqlite"));
    RecordsService service(database.location(), options);
    const CalibrationRecord record =
        sampleRecord(QStringLiteral("B-4"), utcAt("2026-12-01T08:00:00Z"));
    const RecordList list = writeAndList(service, record);
    ASSERT_TRUE(list.error.isEmpty()) << list.error.toStdString();
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].id, record.id);
}

}  // namespace
}  // namespace vantor::records
