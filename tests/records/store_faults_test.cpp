/*
 * Tests how the record store behaves when things go wrong: a path that cannot hold a records file,
 * a schema newer than the program, an SQLite file that runs out of room, first use of the default
 * file, and a PostgreSQL server that is away or stops mid-write. SQLite cases work on files inside
 * a QTemporaryDir. PostgreSQL cases use PostgresOffline, which starts a server of its own in
 * SetUp, stops it in TearDown, and takes it down and up between store calls. A write that cannot
 * reach the server comes back Queued and waits in the local outbox file, to be sent by sync() or
 * the next RecordStore::open; a record the server already holds counts as alreadyStored, not sent.
 * onServer() bypasses the store with a direct Connection to see what the server really holds.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "records/outbox.h"
#include "records/record_json.h"
#include "records/record_store.h"
#include "records/record_tables.h"
#include "records/schema.h"
#include "records_fixture.h"

// What goes wrong: a file that cannot be a records file, a full disk, a server that is away or
// goes away during a write, an answer lost after the server committed.
namespace vantor::records {
namespace {

using testing::sampleRecord;
using testing::utcAt;

// Only joins the name onto the temporary folder; the file need not exist.
QString fileAt(const QTemporaryDir& dir, const char* name) {
    return dir.filePath(QLatin1String(name));
}

// An ASSERT inside a void helper returns only from this helper, so the calling test carries on;
// the write's own result is not checked.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // An unopenable file reads as an empty array, so byte comparisons fail instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

StoreLocation fileLocation(const QString& path) {
    // Only the path is set; every other StoreLocation field keeps its default.
    StoreLocation location;
    location.path = path;
    return location;
}

TEST(SqliteStore, RefusesAFileItCannotOpenAndLeavesItAsItWas) {
    testing::ensureApplication();
    QTemporaryDir dir;
    const QByteArray notADatabase(4096, 'x');
    // Because "plain" is a regular file, the first case's "plain/sub.db" needs a folder exactly
    // where a file already stands.
    writeFile(fileAt(dir, "plain"), "a regular file");
    // 4096 bytes of 'x' carry no SQLite header, so SQLite itself reports "file is not a database".
    writeFile(fileAt(dir, "text.sqlite"), notADatabase);
    // A folder with a database-like name, which must be refused with its own message.
    QDir(dir.path()).mkdir("folder.sqlite");
    struct Case {
        QString path;
        QString message;
    };
    const std::vector<Case> cases = {
        {fileAt(dir, "plain/sub.db"),
         QStringLiteral("cannot create the folder %1 for the records file")
             .arg(fileAt(dir, "plain"))},
        {fileAt(dir, "folder.sqlite"),
         QStringLiteral("%1 is a folder, not a records file").arg(fileAt(dir, "folder.sqlite"))},
        {fileAt(dir, "text.sqlite"),
         QStringLiteral("cannot open the records database %1: file is not a database")
             .arg(fileAt(dir, "text.sqlite"))},
    };
    for (const auto& c : cases) {
        const auto opened = RecordStore::open(fileLocation(c.path));
        EXPECT_FALSE(opened.store) << c.path.toStdString();
        // startsWith lets the error carry further text after the expected prefix.
        EXPECT_TRUE(opened.error.startsWith(c.message)) << opened.error.toStdString();
    }
    // Each refused open must leave both existing files untouched, not truncated or given a header.
    EXPECT_EQ(readFile(fileAt(dir, "text.sqlite")), notADatabase);
    EXPECT_EQ(readFile(fileAt(dir, "plain")), "a regular file");
}

TEST(SqliteStore, AFileOfANewerSchemaIsLeftByteForByteAsItWas) {
    testing::ensureApplication();
    QTemporaryDir dir;
    // A file another program made without write-ahead logging, and one this program made.
    for (const bool madeByTheStore : {false, true}) {
        SCOPED_TRACE(madeByTheStore ? "made by the store" : "made without write-ahead logging");
        const QString path = fileAt(dir, madeByTheStore ? "store.sqlite" : "plain.sqlite");
        if (madeByTheStore) {
            auto made = RecordStore::open(fileLocation(path));
            ASSERT_TRUE(made.store) << made.error.toStdString();
            ASSERT_EQ(
                made.store->write(sampleRecord("B-1", utcAt("2026-05-04T10:00:00.000Z"))).outcome,
                WriteOutcome::Stored);
        }
        {
            // A bare Connection plus migrateSchema builds a current schema without going through
            // RecordStore, so the version row can then be raised by hand.
            auto opened = Connection::open(fileLocation(path));
            ASSERT_TRUE(opened.connection) << opened.error.toStdString();
            QSqlDatabase db = opened.connection->database();
            ASSERT_EQ(migrateSchema(db), "");
            if (!madeByTheStore) {
                QSqlQuery rollbackJournal(db);
                // Leaves write-ahead logging, if it was on, so this file looks like one made by a
                // program that never used it.
                ASSERT_TRUE(rollbackJournal.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
            }
            QSqlQuery newer(db);
            // With kSchemaVersion at N, the file now claims N+1, which this program must refuse.
            ASSERT_TRUE(newer.exec(
                QStringLiteral("UPDATE schema_version SET version = %1").arg(kSchemaVersion + 1)));
        }
        // The connection above is already closed here; Hidden widens the listing so that any side
        // file the refused open creates would show up in the comparison.
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        const QByteArray before = readFile(path);
        // An empty snapshot would let the byte comparison below pass trivially.
        ASSERT_FALSE(before.isEmpty());

        const auto opened = RecordStore::open(fileLocation(path));
        EXPECT_FALSE(opened.store);
        EXPECT_TRUE(opened.error.contains("newer than this program")) << opened.error.toStdString();
        // Equal bytes show the refusal wrote nothing, not even a header change or checkpoint.
        EXPECT_EQ(readFile(path), before);
        // No journal or write-ahead log left beside it either.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }
}

TEST(SqliteStore, AFullDiskFailsTheWholeRecordAndKeepsTheOthers) {
    testing::ensureApplication();
    QTemporaryDir dir;
    auto opened = RecordStore::open(fileLocation(fileAt(dir, "records.sqlite")));
    ASSERT_TRUE(opened.store) << opened.error.toStdString();
    RecordStore& store = *opened.store;
    const CalibrationRecord first = sampleRecord("FULL", utcAt("2026-06-01T08:00:00.000Z"));
    ASSERT_EQ(store.write(first).outcome, WriteOutcome::Stored);

    // The file may not grow any more: SQLite's "database or disk is full" on the big record,
    // after its record row went in.
    CalibrationRecord big = sampleRecord("FULL", utcAt("2026-06-01T09:00:00.000Z"));
    // 2000 copies of the first audit entry make the record far larger than the two spare pages
    // allowed below.
    big.audit.resize(2000, big.audit.front());
    {
        QSqlQuery limit(store.localDatabase());
        ASSERT_TRUE(limit.exec("PRAGMA page_count") && limit.next());
        // The cap is the current page count plus 2, e.g. 10 pages allows 12, enough for the record
        // row but not its audit rows.
        const int pages = limit.value(0).toInt();
        // max_page_count is a per-connection setting, so it is set through the store's own
        // connection to affect the store's write.
        ASSERT_TRUE(limit.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2)));
    }
    const WriteResult full = store.write(big);
    EXPECT_EQ(full.outcome, WriteOutcome::Failed);
    EXPECT_TRUE(full.message.contains("database or disk is full")) << full.message.toStdString();
    // The message names both the SQLite error and the file it hit.
    EXPECT_TRUE(full.message.contains(fileAt(dir, "records.sqlite")));

    // The failed write must have rolled back whole: only the first record, and below only its two
    // audit rows, remain.
    RecordList list = store.list();
    ASSERT_EQ(list.records.size(), 1u) << list.error.toStdString();
    EXPECT_EQ(list.records[0].id, first.id);
    QSqlQuery rows(store.localDatabase());
    ASSERT_TRUE(rows.exec("SELECT COUNT(*) FROM audit") && rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 2);  // the first record's only

    // Room again: the same record goes in whole.
    ASSERT_TRUE(rows.exec("PRAGMA max_page_count = 1000000"));
    EXPECT_EQ(store.write(big).outcome, WriteOutcome::Stored);
    list = store.list();
    ASSERT_EQ(list.records.size(), 2u);
    // list is newest first: big (09:00) comes before first (08:00), so index 0 holds the 2000
    // entries.
    EXPECT_EQ(list.records[0].audit.size(), 2000u);
}

TEST(SqliteStore, MakesTheDefaultFileInTheDataFolderOnFirstUse) {
    testing::ensureApplication();
    // Test mode points writable locations at a test-only folder, so the recursive removals never
    // touch real user data.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Removed beforehand so the store must create the folder itself.
    QDir(folder).removeRecursively();
    // An empty argument yields the default location: records.sqlite in the application data
    // folder.
    const ParsedLocation parsed = parseStoreLocation({});
    ASSERT_TRUE(parsed.location);
    EXPECT_EQ(parsed.location->path, folder + "/records.sqlite");
    {
        // The store lives only in this scope, so it is closed before the file check and the folder
        // removal.
        auto opened = RecordStore::open(*parsed.location);
        ASSERT_TRUE(opened.store) << opened.error.toStdString();
        EXPECT_EQ(opened.store->write(sampleRecord("D", utcAt("2026-01-01T00:00:00.000Z"))).outcome,
                  WriteOutcome::Stored);
    }
    EXPECT_TRUE(QFile::exists(folder + "/records.sqlite"));
    QDir(folder).removeRecursively();
    // Switched off so later tests in the same process see the real paths.
    QStandardPaths::setTestModeEnabled(false);
}

// A server of the test's own, which it stops and starts.
class PostgresOffline : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ensureApplication();
        // Without the variable there is no server to start, so every test of this fixture is
        // skipped.
        if (!qEnvironmentVariableIsSet("VANTOR_TEST_POSTGRES"))
            GTEST_SKIP() << "no PostgreSQL server: run it under ctest";
        ASSERT_TRUE(dir.isValid());
        // The server's state folder, passed to every script call so start, down, up and stop act
        // on the same server.
        state = dir.filePath("server");
        const QString url = testing::postgresScript("start", state);
        // An empty address means the server did not start.
        ASSERT_FALSE(url.isEmpty());
        server = testing::locationOf(url);
        options.localFile = dir.filePath("local.sqlite");
        // A short connect timeout keeps the tests where the server is away from waiting long.
        options.connectTimeoutSeconds = 2;
    }
    void TearDown() override {
        // An empty state means SetUp never started a server, so there is nothing to stop.
        if (!state.isEmpty()) testing::postgresScript("stop", state);
    }
    void down() { testing::postgresScript("down", state); }
    void up() { testing::postgresScript("up", state); }

    // The records on the server, looked at directly.
    std::vector<CalibrationRecord> onServer() {
        // Reads with an empty filter over a fresh connection, bypassing the store and its outbox;
        // on failure it records the failure and returns no records.
        auto opened = Connection::open(server);
        EXPECT_TRUE(opened.connection) << opened.error.toStdString();
        if (!opened.connection) return {};
        RecordList list = selectRecords(opened.connection->database(), {});
        EXPECT_EQ(list.error, "");
        return list.records;
    }

    QTemporaryDir dir;
    QString state;
    StoreLocation server;
    StoreOptions options;
};

TEST_F(PostgresOffline, KeepsRecordsLocallyWhileTheServerIsAwayAndSendsThemOnce) {
    {  // The schema exists; then the server goes away.
        // Opening once while the server is up creates the schema there.
        auto opened = RecordStore::open(server, options);
        ASSERT_TRUE(opened.store) << opened.error.toStdString();
    }
    down();
    const CalibrationRecord first = sampleRecord("OFF-1", utcAt("2026-07-01T08:00:00.000Z"));
    const CalibrationRecord second = sampleRecord("OFF-2", utcAt("2026-07-01T09:00:00.000Z"));
    {
        // With the server away, open still gives a store, reporting the failed connection as a
        // note, not as an error.
        auto opened = RecordStore::open(server, options);
        ASSERT_TRUE(opened.store) << opened.error.toStdString();
        EXPECT_TRUE(
            opened.note.contains("cannot open the records database " + server.displayText()))
            << opened.note.toStdString();
        RecordStore& store = *opened.store;
        for (const auto& record : {first, second}) {
            const WriteResult written = store.write(record);
            EXPECT_EQ(written.outcome, WriteOutcome::Queued);
            EXPECT_TRUE(written.message.contains("kept in " + options.localFile))
                << written.message.toStdString();
        }
        EXPECT_EQ(store.pending(), 2);
        // Listing needs the server: while it is away list reports an error even though records are
        // queued.
        EXPECT_FALSE(store.list().error.isEmpty());
        const SyncResult away = store.sync();
        EXPECT_EQ(away.sent, 0);
        EXPECT_EQ(away.pending, 2);
        EXPECT_FALSE(away.error.isEmpty());

        up();
        // Once the server is back both queued records go out, and the outbox is emptied.
        const SyncResult back = store.sync();
        EXPECT_EQ(back.sent, 2) << back.error.toStdString();
        EXPECT_EQ(back.alreadyStored, 0);
        EXPECT_EQ(back.pending, 0);
        // A second sync finds the outbox empty: every count zero and no error.
        const SyncResult again = store.sync();
        EXPECT_EQ(again.sent + again.alreadyStored + again.pending, 0);
        EXPECT_EQ(again.error, "");
    }
    const auto stored = onServer();
    ASSERT_EQ(stored.size(), 2u);
    // The server lists newest first, so second (09:00) precedes first (08:00).
    EXPECT_EQ(stored[0].id, second.id);
    EXPECT_EQ(stored[1], first);

    // Queued while away, sent by the next open.
    down();
    const CalibrationRecord third = sampleRecord("OFF-3", utcAt("2026-07-02T08:00:00.000Z"));
    {
        auto opened = RecordStore::open(server, options);
        ASSERT_TRUE(opened.store);
        EXPECT_EQ(opened.store->write(third).outcome, WriteOutcome::Queued);
    }
    up();
    // The open itself drains the outbox and says so in the note, with "record" singular for one.
    auto reopened = RecordStore::open(server, options);
    ASSERT_TRUE(reopened.store) << reopened.error.toStdString();
    EXPECT_EQ(reopened.note, "sent 1 waiting record from the local outbox");
    EXPECT_EQ(reopened.store->pending(), 0);
    EXPECT_EQ(onServer().size(), 3u);
}

TEST_F(PostgresOffline, AServerStoppedDuringTheWriteGetsTheRecordOnceAfterALostAnswer) {
    auto opened = RecordStore::open(server, options);
    ASSERT_TRUE(opened.store) << opened.error.toStdString();
    RecordStore& store = *opened.store;
    const CalibrationRecord record = sampleRecord("DROP", utcAt("2026-08-01T08:00:00.000Z"));

    // The record, runs, points and audit rows are in the open transaction when the server stops.
    store.setBeforeCommit([this] { down(); });
    const WriteResult written = store.write(record);
    // Cleared so later writes commit normally.
    store.setBeforeCommit({});
    EXPECT_EQ(written.outcome, WriteOutcome::Queued) << written.message.toStdString();
    EXPECT_EQ(store.pending(), 1);
    up();
    EXPECT_TRUE(onServer().empty());  // nothing of the broken transaction

    // The first send commits, but its answer is lost: the entry stays in the outbox.
    {
        // The queued record is inserted on the server straight from its outbox JSON while the
        // entry is left in place, as if a send had committed and its answer was lost.
        const Outbox::Entries waiting = Outbox(store.localDatabase()).entries();
        ASSERT_EQ(waiting.entries.size(), 1u);
        const ParsedRecord parsed = recordFromJson(waiting.entries[0].json);
        ASSERT_TRUE(parsed.record) << parsed.error.toStdString();
        auto direct = Connection::open(server);
        ASSERT_TRUE(direct.connection);
        QSqlDatabase db = direct.connection->database();
        ASSERT_TRUE(db.transaction());
        RecordWriter writer(db);
        ASSERT_EQ(writer.insert(*parsed.record).outcome, RecordWriter::Outcome::Inserted);
        ASSERT_TRUE(db.commit());
    }
    // The resend finds the id already on the server, so it counts as alreadyStored, not sent, and
    // the entry is dropped.
    const SyncResult resent = store.sync();
    EXPECT_EQ(resent.sent, 0);
    EXPECT_EQ(resent.alreadyStored, 1) << resent.error.toStdString();
    EXPECT_EQ(resent.pending, 0);
    const SyncResult again = store.sync();
    EXPECT_EQ(again.sent + again.alreadyStored + again.pending, 0);

    const auto stored = onServer();
    ASSERT_EQ(stored.size(), 1u);
    CalibrationRecord expected = record;
    // The store writes the computed hash of the parameter set, so the expected copy gets it too.
    expected.parameterSetSha256 = parameterSetHash(record.parameterSet);
    EXPECT_EQ(stored[0], expected);
    // Later writes go straight to the server again, even past an outbox entry that cannot be
    // read: that one stays, named, and holds nothing up.
    {
        QSqlQuery broken(store.localDatabase());
        // An outbox row whose JSON has a number where the id must be text, so it cannot be parsed
        // back into a record.
        broken.prepare(
            "INSERT INTO outbox (record_id, record_json, queued_ms, last_error) VALUES (?, ?, ?, "
            "?)");
        for (const QVariant& value :
             QVariantList{"0f0f0f0f-0000-4000-8000-000000000000", "{\"id\": 1}", 0, "test"})
            broken.addBindValue(value);
        ASSERT_TRUE(broken.exec()) << broken.lastError().text().toStdString();
    }
    // A new write still goes straight to the server and is Stored, though an unreadable entry
    // waits in the outbox.
    EXPECT_EQ(store.write(sampleRecord("DROP", utcAt("2026-08-02T08:00:00.000Z"))).outcome,
              WriteOutcome::Stored);
    EXPECT_EQ(onServer().size(), 2u);
    // Sync keeps the unreadable entry pending and names its id in the error.
    const SyncResult stuck = store.sync();
    EXPECT_EQ(stuck.pending, 1);
    EXPECT_EQ(stuck.error.toStdString(),
              "the outbox entry 0f0f0f0f-0000-4000-8000-000000000000 cannot be read: \"id\" must "
              "be a text");
}

}  // namespace
}  // namespace vantor::records
