/*
 * Drives RecordStore through its public calls, then reaches around it with a raw Connection on the
 * same StoreLocation, so chain verification is checked against edits the store never saw. Every
 * scenario takes a freshLocation from the BackendStores fixture, writes through the store, changes
 * rows with tamper or RecordWriter, and only then calls verifyChain. chainOrder reads chain_seq
 * straight from the records table to check the order the chain holds. problemTexts turns a report
 * into strings so expectations compare whole messages. The parameterised suite runs once per
 * backend; PostgresChain runs only on Postgres.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <thread>

#include "records/outbox.h"
#include "records/record_chain.h"
#include "records/record_json.h"
#include "records/record_store.h"
#include "records/record_tables.h"
#include "records/schema.h"
#include "records_fixture.h"

// The tamper-evident chain of the store on both databases: what it names after records were
// changed or removed by SQL behind the store's back, the records of an older schema chained as
// it migrates, writers at once, and records sent from the outbox.
namespace vantor::records {
namespace {

using testing::sampleRecord;
using testing::utcAt;

using testing::Backend;
using testing::backendName;

class ChainTest : public testing::BackendStores {
  protected:
    // Uses EXPECT rather than ASSERT so a failed open still returns a null store, and the caller's
    // ASSERT_TRUE stops the test with the error already printed.
    std::unique_ptr<RecordStore> open(const StoreLocation& where) {
        auto opened = RecordStore::open(where, options);
        EXPECT_TRUE(opened.store) << opened.error.toStdString();
        return std::move(opened.store);
    }

    // Runs SQL statements behind the store's back, `?` bound to the values in order.
    static void tamper(const StoreLocation& where, const QStringList& statements,
                       const QVariantList& values = {}) {
        // A separate connection, not the store's, so the change really bypasses the store.
        auto c = Connection::open(where);
        ASSERT_TRUE(c.connection) << c.error.toStdString();
        for (const QString& statement : statements) {
            QSqlQuery query(c.connection->database());
            query.prepare(statement);
            // Binding restarts at values[0] for each statement and takes as many values as the
            // statement has `?`; a missing value binds as a null QVariant. Example: each of
            // deleteRecord's statements has one `?`, so one id serves all four.
            for (qsizetype i = 0; i < statement.count(QLatin1Char('?')); ++i)
                query.addBindValue(values.value(i));
            ASSERT_TRUE(query.exec())
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        }
    }

    // The records' ids in the chain's order.
    static std::vector<QUuid> chainOrder(const StoreLocation& where) {
        auto c = Connection::open(where);
        EXPECT_TRUE(c.connection) << c.error.toStdString();
        std::vector<QUuid> ids;
        // Returns empty on a failed open, after the expectation has recorded the failure.
        if (!c.connection) return ids;
        QSqlQuery query(c.connection->database());
        // Rows with a null chain_seq are left out, so a record added behind the store's back does
        // not appear here.
        EXPECT_TRUE(query.exec(QStringLiteral(
            "SELECT id FROM records WHERE chain_seq IS NOT NULL ORDER BY chain_seq")));
        while (query.next()) ids.push_back(QUuid::fromString(query.value(0).toString()));
        return ids;
    }

    // Whole message texts in the report's order, so one comparison checks both wording and order.
    static std::vector<std::string> problemTexts(const ChainReport& report) {
        std::vector<std::string> texts;
        for (const auto& problem : report.problems) texts.push_back(problem.text().toStdString());
        return texts;
    }
};

QString idOf(const CalibrationRecord& record) {
    // Without braces: the form bound against the id columns in tamper's SQL and the one expected
    // inside problem texts.
    return record.id.toString(QUuid::WithoutBraces);
}

// Deletes a record whole, its runs, points and audit trail first.
QStringList deleteRecord() {
    QStringList statements;
    // The record's rows in these tables go before its records row; each statement has one `?` for
    // the record id.
    for (const char* table : {"points", "runs", "audit"})
        statements
            << QStringLiteral("DELETE FROM %1 WHERE record_id = ?").arg(QLatin1String(table));
    return statements << QStringLiteral("DELETE FROM records WHERE id = ?");
}

TEST_P(ChainTest, NamesEveryRecordChangedOrRemovedBehindTheStoresBack) {
    // Five records of three boards, written in this order; B-2's latest fails.
    std::vector<CalibrationRecord> written;
    // i % 3 gives boards B-0, B-1, B-2, B-0, B-1, one day apart from 1 May; i != 2 makes only
    // record 2 fail.
    for (int i = 0; i < 5; ++i)
        written.push_back(sampleRecord(QStringLiteral("B-%1").arg(i % 3),
                                       utcAt("2026-05-01T08:00:00.000Z").addDays(i), i != 2));
    const auto id = [&](int i) { return idOf(written[static_cast<std::size_t>(i)]); };
    const auto board = [&](int i) { return written[static_cast<std::size_t>(i)].boardId; };
    // Dated between records 0 and 1, it is never written through the store; only the last case
    // inserts it.
    const CalibrationRecord sneaked = sampleRecord("B-9", utcAt("2026-05-02T00:00:00.000Z"));

    struct Case {
        const char* name;
        std::function<void(const StoreLocation&)> change;
        std::vector<std::string> expected;  // the problems, in the chain's order
    };
    // The texts pin the report's wording: changed names a record whose hash check fails, removed
    // counts a gap and names its neighbours, relinked names the record whose link no longer
    // matches, unchained names a row with no place in the chain.
    const std::vector<Case> cases = {
        {"nothing changed", [](const StoreLocation&) {}, {}},
        {"a record's operator",
         [&](const StoreLocation& at) {
             tamper(at, {"UPDATE records SET operator_name = 'someone else' WHERE id = ?"},
                    {id(2)});
         },
         {QStringLiteral("changed: %1 (board %2): its content no longer matches its hash")
              .arg(id(2), board(2))
              .toStdString()}},
        {"a point's measured current",
         [&](const StoreLocation& at) {
             tamper(at,
                    {"UPDATE points SET measured_ma = measured_ma + 0.5 WHERE record_id = ? AND "
                     "run_index = 1 AND point_index = 3"},
                    {id(1)});
         },
         {QStringLiteral("changed: %1 (board %2): its content no longer matches its hash")
              .arg(id(1), board(1))
              .toStdString()}},
        {"a kept result",
         [&](const StoreLocation& at) {
             // Record 2 failed when written, so setting it to pass changes its kept content.
             tamper(at, {"UPDATE records SET result = 'pass' WHERE id = ?"}, {id(2)});
         },
         {QStringLiteral("changed: %1 (board %2): its content no longer matches its hash")
              .arg(id(2), board(2))
              .toStdString()}},
        {"a record in the middle deleted",
         [&](const StoreLocation& at) {
             // Removing record 3 leaves record 4 after a missing predecessor; the report counts
             // one record gone between records 2 and 4.
             for (const QString& statement : deleteRecord()) tamper(at, {statement}, {id(3)});
         },
         {QStringLiteral("removed: 1 record after %1 (before %2)")
              .arg(id(2), id(4))
              .toStdString()}},
        {"the first two deleted",
         [&](const StoreLocation& at) {
             // Deleting records 0 and 1 leaves record 2 first in the chain, reported as two
             // records missing at the start.
             for (int i : {0, 1})
                 for (const QString& statement : deleteRecord()) tamper(at, {statement}, {id(i)});
         },
         {QStringLiteral("removed: 2 records before %1, at the start of the chain")
              .arg(id(2))
              .toStdString()}},
        {"a record changed and its hash written to match",
         [&](const StoreLocation& at) {
             // Record 1's own hash matches its new content, so only record 2, whose link was taken
             // from record 1's old hash, shows the change.
             CalibrationRecord forged = written[1];
             forged.operatorName = QStringLiteral("someone else");
             tamper(at, {"UPDATE records SET operator_name = ?, content_sha256 = ? WHERE id = ?"},
                    {forged.operatorName, contentHash(forged), id(1)});
         },
         {QStringLiteral("relinked: %1 (board %2): its link does not match the hash of the record "
                         "before it (%3)")
              .arg(id(2), board(2), id(1))
              .toStdString()}},
        {"a record added by SQL",
         [&](const StoreLocation& at) {
             auto c = Connection::open(at);
             ASSERT_TRUE(c.connection);
             // RecordWriter inserts the row on a raw connection, outside the store's chaining, so
             // the record exists with no place in the chain.
             RecordWriter writer(c.connection->database());
             ASSERT_EQ(writer.insert(sneaked).outcome, RecordWriter::Outcome::Inserted);
         },
         {QStringLiteral("unchained: %1 (board B-9): not in the chain (added behind the store's "
                         "back)")
              .arg(idOf(sneaked))
              .toStdString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh location per case keeps one case's changes from reaching the next.
        const StoreLocation where = freshLocation();
        auto store = open(where);
        ASSERT_TRUE(store);
        for (const auto& record : written)
            ASSERT_EQ(store->write(record).outcome, WriteOutcome::Stored);
        // The change runs on its own connection while the store stays open; verifyChain then reads
        // what is in the database.
        c.change(where);
        const ChainReport report = store->verifyChain();
        // A tampered store still gives an empty error: what was found goes into problems, not into
        // error.
        ASSERT_EQ(report.error, "");
        EXPECT_EQ(problemTexts(report), c.expected);
        EXPECT_EQ(report.intact(), c.expected.empty());
        if (c.expected.empty()) {
            EXPECT_EQ(report.records, 5);
            EXPECT_EQ(report.lastId, written.back().id);
            // list() puts the newest recorded first, as the migration test's indices show, so its
            // front is record 4, the chain's end, and lastHash is its content hash.
            EXPECT_EQ(report.lastHash, contentHash(store->list().records.front()));
        }
    }
}

// Records of schema 4 are chained as it migrates, in the order they were recorded, whatever the
// order they were written in; the store's next write follows them.
TEST_P(ChainTest, MigrationChainsTheRecordsKeptBeforeInTheOrderTheyWereRecorded) {
    const StoreLocation old = freshLocation();
    // Written as OLD-1, OLD-2, OLD-3 but recorded on 3, 1 and 2 December, so the recorded order is
    // OLD-2, OLD-3, OLD-1; OLD-2 fails.
    const std::vector<CalibrationRecord> earlier = {
        sampleRecord("OLD-1", utcAt("2025-12-03T09:00:00.000Z")),
        sampleRecord("OLD-2", utcAt("2025-12-01T09:00:00.000Z"), false),
        sampleRecord("OLD-3", utcAt("2025-12-02T09:00:00.000Z")),
    };
    {
        auto c = Connection::open(old);
        ASSERT_TRUE(c.connection);
        // Brings the empty database only to schema 4 so the records exist before the migration;
        // the scope closes this connection before the store opens.
        ASSERT_EQ(migrateSchema(c.connection->database(), 4), "");
        RecordWriter writer(c.connection->database());
        for (const auto& record : earlier)
            ASSERT_EQ(writer.insert(record).outcome, RecordWriter::Outcome::Inserted);
    }
    auto store = open(old);
    ASSERT_TRUE(store);
    const CalibrationRecord later = sampleRecord("NEW", utcAt("2026-01-01T00:00:00.000Z"));
    // A store write after migration must link after the last migrated record.
    ASSERT_EQ(store->write(later).outcome, WriteOutcome::Stored);

    // Recorded order, not insertion order, then the new record last.
    EXPECT_EQ(chainOrder(old),
              (std::vector<QUuid>{earlier[1].id, earlier[2].id, earlier[0].id, later.id}));
    const ChainReport report = store->verifyChain();
    EXPECT_TRUE(report.intact()) << ::testing::PrintToString(problemTexts(report));
    EXPECT_EQ(report.records, 4);
    // They keep their data.
    const RecordList list = store->list();
    ASSERT_EQ(list.records.size(), 4u);
    EXPECT_EQ(list.records[1], earlier[0]);
    EXPECT_EQ(list.records[3], earlier[1]);
}

// Two stations writing to one store at once never link to the same record.
TEST_P(ChainTest, WritersAtOnceEachTakeAPlaceOfTheirOwn) {
    const StoreLocation where = freshLocation();
    // Opening and dropping a store once creates the schema before either thread opens, so both
    // threads open an existing schema.
    open(where).reset();  // the schema, made once
    constexpr int kEach = 15;
    // One vector per station, each filled only by its own thread, so no locking is needed.
    std::vector<WriteOutcome> outcomes[2];
    const auto station = [&](int n) {
        // Qt SQL connections belong to the thread that opened them.
        auto opened = RecordStore::open(where, options);
        // A failed open leaves that station's outcomes empty, which the check after the joins
        // reports.
        if (!opened.store) return;
        for (int i = 0; i < kEach; ++i)
            outcomes[n].push_back(
                opened.store
                    ->write(sampleRecord(QStringLiteral("S%1-%2").arg(n).arg(i),
                                         utcAt("2026-06-01T08:00:00.000Z").addSecs(i)))
                    .outcome);
    };
    std::thread first(station, 0), second(station, 1);
    first.join();
    second.join();
    for (const auto& each : outcomes)
        EXPECT_EQ(each, std::vector<WriteOutcome>(kEach, WriteOutcome::Stored));
    auto store = open(where);
    ASSERT_TRUE(store);
    const ChainReport report = store->verifyChain();
    EXPECT_TRUE(report.intact()) << ::testing::PrintToString(problemTexts(report));
    // An intact chain over all 30 records means no two writes took the same predecessor.
    EXPECT_EQ(report.records, 2 * kEach);
}

// Each instance runs every ChainTest case on one backend; backendName names the instance.
INSTANTIATE_TEST_SUITE_P(Sqlite, ChainTest, ::testing::Values(Backend::Sqlite), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, ChainTest, ::testing::Values(Backend::Postgres), backendName);

// A record that waited in the outbox is chained on the server when the server receives it: after
// what another station wrote there meanwhile.
class PostgresChain : public ChainTest {};

TEST_P(PostgresChain, ARecordFromTheOutboxIsChainedWhenTheServerTakesIt) {
    const StoreLocation where = freshLocation();
    // WAITED is recorded an hour before OTHER, yet must end up chained after it.
    const CalibrationRecord waited = sampleRecord("WAITED", utcAt("2026-06-01T08:00:00.000Z"));
    const CalibrationRecord meanwhile = sampleRecord("OTHER", utcAt("2026-06-01T09:00:00.000Z"));
    {
        // The record waits in this station's outbox, as when the server was out of reach.
        StoreLocation local;
        // Opens the station's own local file directly, the one the store's options name, so the
        // outbox entry is there before the store starts.
        local.path = options.localFile;
        auto c = Connection::open(local);
        ASSERT_TRUE(c.connection);
        ASSERT_EQ(migrateSchema(c.connection->database()), "");
        // Adding to the outbox gives an empty string on success.
        ASSERT_EQ(Outbox(c.connection->database()).add(waited, "the server was away"), "");
    }
    {
        StoreOptions otherStation;
        // Its own local file, so WAITED is not in this station's outbox and only the later open
        // sends it.
        otherStation.localFile = dir.filePath("other.sqlite");
        auto other = RecordStore::open(where, otherStation);
        ASSERT_TRUE(other.store) << other.error.toStdString();
        ASSERT_EQ(other.store->write(meanwhile).outcome, WriteOutcome::Stored);
    }
    auto opened = RecordStore::open(where, options);  // sends what waits
    ASSERT_TRUE(opened.store) << opened.error.toStdString();
    // Exactly one outbox record sent while opening.
    EXPECT_EQ(opened.synced.sent, 1);
    // Chained in the order the server took them, unlike migration, which orders by recorded time.
    EXPECT_EQ(chainOrder(where), (std::vector<QUuid>{meanwhile.id, waited.id}));
    EXPECT_TRUE(opened.store->verifyChain().intact());
}

// Only Postgres: the test needs a server separate from each station's local file.
INSTANTIATE_TEST_SUITE_P(Postgres, PostgresChain, ::testing::Values(Backend::Postgres),
                         backendName);

}  // namespace
}  // namespace vantor::records
