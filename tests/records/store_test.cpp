/*
 * Runs one set of record-store tests against both an SQLite file and a PostgreSQL server by value
 * parameterization: StoreTest derives from BackendStores, which supplies freshLocation() and the
 * store options per backend, and the two instantiations at the end run every TEST_P once for each
 * backend. Each test opens a RecordStore on a fresh location, writes through it or behind its back
 * with a plain Connection and RecordWriter, and checks what list() returns. Together they cover a
 * full round trip of every field, large reads, filtering and order, migration from every older
 * schema, refusal of a newer one, failure reasons on points, idempotent inserts by id, and records
 * never verified. writeAsBeforeReasons fills the tables in the column layout of older schemas so
 * migration has real old rows to carry.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>

#include "records/outbox.h"
#include "records/record_store.h"
#include "records/record_tables.h"
#include "records/schema.h"
#include "records_fixture.h"

// The store on both databases: an SQLite file and a real PostgreSQL server.
namespace vantor::records {
namespace {

using testing::sampleRecord;
using testing::utcAt;

using testing::Backend;
using testing::backendName;

class StoreTest : public testing::BackendStores {
  protected:
    // When the base skipped the test or failed fatally, it returns before asking for a location.
    void SetUp() override {
        BackendStores::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        location = freshLocation();
    }

    // Expects an empty note, so any fallback or outbox sending during open fails the test; on
    // failure the null store is returned and callers assert on it.
    std::unique_ptr<RecordStore> open(const StoreLocation& where) {
        auto opened = RecordStore::open(where, options);
        EXPECT_TRUE(opened.store) << opened.error.toStdString();
        EXPECT_EQ(opened.note, "");
        return std::move(opened.store);
    }

    // A plain connection to look at or prepare the tables behind the store's back.
    static std::unique_ptr<Connection> connect(const StoreLocation& where) {
        // On failure this returns null; count dereferences the result without checking.
        auto opened = Connection::open(where);
        EXPECT_TRUE(opened.connection) << opened.error.toStdString();
        return std::move(opened.connection);
    }

    static int count(const StoreLocation& where, const QString& table) {
        auto c = connect(where);
        QSqlQuery query(c->database());
        // -1 stands for a failed query, such as a missing table.
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    StoreLocation location;
};

// Writes a record as the program did while points had no reason (schema versions 1 to 3), each
// row in the columns of that time.
void writeAsBeforeReasons(QSqlDatabase db, const CalibrationRecord& r) {
    // Builds one placeholder per value; the table argument may carry a column list, since it is
    // placed before VALUES. An ASSERT here returns from the lambda only.
    const auto insert = [&](const char* table, const QVariantList& values) {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                          .arg(QLatin1String(table), marks.join(QStringLiteral(", "))));
        for (const QVariant& value : values) query.addBindValue(value);
        ASSERT_TRUE(query.exec()) << table << ": " << query.lastError().text().toStdString();
    };
    // Ids are stored as text without braces, matching the update in the not-verified test.
    const QString id = r.id.toString(QUuid::WithoutBraces);
    // Its columns named: later schemas (the chain on) add columns of their own.
    insert(
        "records (id, board_id, product_type, range_zero, range_full_scale, range_unit, "
        "operator_name, station, recorded_ms, utc_offset_s, program_version, "
        "debugger_version, reference_description, reference_serial, reference_due, dac_low, "
        "dac_high, parameter_set, parameter_set_sha256, result)",
        {id,
         r.boardId,
         r.productType,
         r.range.zero,
         r.range.fullScale,
         r.range.unit,
         r.operatorName,
         r.station,
         r.recorded.toMSecsSinceEpoch(),
         r.utcOffsetSeconds,
         r.programVersion,
         r.debuggerVersion,
         r.reference.description,
         r.reference.serial,
         r.reference.certificateDue.toString(Qt::ISODate),
         r.dacCodes->low,
         r.dacCodes->high,
         r.parameterSet,
         r.parameterSetSha256,
         resultName(r.passed())});
    // Run and point indexes come from positions in the vectors, which is the order list must
    // return them in.
    for (int i = 0; i < static_cast<int>(r.runs.size()); ++i) {
        const VerificationRun& run = r.runs[static_cast<std::size_t>(i)];
        insert("runs (record_id, run_index, kind, started_ms, tolerance_pct, passed)",
               {id, i, runKindName(run.kind), run.started.toMSecsSinceEpoch(), run.tolerancePercent,
                run.passed ? 1 : 0});
        for (int k = 0; k < static_cast<int>(run.points.size()); ++k) {
            const RunPoint& p = run.points[static_cast<std::size_t>(k)];
            // Its columns named: a schema of reasons (4 on) gives the point none.
            insert(
                "points (record_id, run_index, point_index, input_value, reference_value, "
                "expected_ma, measured_ma, error_ma, error_pct, passed)",
                {id, i, k, p.input, p.reference, p.expectedMa, p.measuredMa, p.errorMa,
                 p.errorPercent, p.passed ? 1 : 0});
        }
    }
    for (int i = 0; i < static_cast<int>(r.audit.size()); ++i) {
        const AuditEntry& e = r.audit[static_cast<std::size_t>(i)];
        // No columns named: the values follow the audit table's column order, six in all.
        insert("audit", {id, i, e.key, e.oldValue, e.newValue, e.at.toMSecsSinceEpoch()});
    }
}

TEST_P(StoreTest, ReadsBackEveryFieldOfWhatItWrote) {
    auto store = open(location);
    ASSERT_TRUE(store);
    CalibrationRecord full = sampleRecord("B-100", utcAt("2026-05-04T10:11:12.345Z"));
    // The expected copy gets the real hash before comparing, so a stored wrong hash would fail the
    // test.
    full.parameterSetSha256 = QStringLiteral("not the hash");  // the store computes it
    // A record with only a board and a time, so empty and default fields must round-trip too.
    CalibrationRecord bare = newRecord();
    bare.boardId = QStringLiteral("B-101");
    bare.recorded = utcAt("2026-05-03T00:00:00.001Z");
    for (const auto& record : {full, bare}) {
        const WriteResult written = store->write(record);
        EXPECT_EQ(written.outcome, WriteOutcome::Stored) << written.message.toStdString();
    }

    const RecordList list = store->list();
    ASSERT_EQ(list.error, "");
    ASSERT_EQ(list.records.size(), 2u);
    full.parameterSetSha256 = parameterSetHash(full.parameterSet);
    EXPECT_EQ(full.parameterSetSha256.size(), 64);
    // Even an empty parameter set is stored with the hash of the empty string.
    bare.parameterSetSha256 = parameterSetHash(QString());
    // Newest first: full (05-04) precedes bare (05-03).
    EXPECT_EQ(list.records[0], full);
    EXPECT_EQ(list.records[1], bare);
    EXPECT_EQ(store->pending(), 0);
}

// A record's rows go in a few at a time and come back by the records' ids for a board's few
// records, by the filter for many: both ways give every record whole, with more audit entries
// than one statement writes.
TEST_P(StoreTest, ReadsRecordsWholeFewOrManyWithLongAuditTrails) {
    // Boards repeat every 50 records, so B-7 gets i = 7, 57, …, 507: 11 records, which is kRecords
    // / 50 + 1.
    constexpr int kRecords = 510;  // beyond the records read by their ids
    // Seven more than one statement holds, so an even record's audit rows span two insert
    // statements.
    const int auditEntries = RowInserter::kRowsPerStatement + 7;
    std::vector<CalibrationRecord> written;
    {
        auto c = connect(location);
        // Opening a store creates the tables; the store itself is discarded at once.
        ASSERT_TRUE(open(location));  // the tables
        RecordWriter writer(c->database());
        // All 510 inserts share one transaction.
        ASSERT_TRUE(c->database().transaction());
        for (int i = 0; i < kRecords; ++i) {
            CalibrationRecord r = sampleRecord(QStringLiteral("B-%1").arg(i % 50),
                                               utcAt("2026-05-04T10:00:00.000Z").addSecs(i));
            r.audit.clear();
            // Even records get the long trail and odd ones a single entry, so both sizes are read
            // back.
            for (int e = 0; e < (i % 2 == 0 ? auditEntries : 1); ++e)
                r.audit.push_back({QStringLiteral("key.%1").arg(e), QString::number(e),
                                   QString::number(e + 1), r.recorded.addSecs(-e)});
            // Set ahead so the expected copy matches what the store reads back.
            r.parameterSetSha256 = parameterSetHash(r.parameterSet);
            const auto inserted = writer.insert(r);
            ASSERT_EQ(inserted.outcome, RecordWriter::Outcome::Inserted)
                << inserted.error.toStdString();
            written.push_back(r);
        }
        ASSERT_TRUE(c->database().commit());
    }
    auto store = open(location);
    ASSERT_TRUE(store);
    // Keyed by id so the comparison ignores list order.
    const auto byId = [](const std::vector<CalibrationRecord>& records) {
        std::map<QString, CalibrationRecord> out;
        for (const auto& r : records) out.emplace(r.id.toString(), r);
        return out;
    };
    const auto expected = byId(written);
    const RecordList all = store->list();
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(byId(all.records), expected);
    RecordFilter one;
    one.boardId = QStringLiteral("B-7");
    const RecordList few = store->list(one);
    ASSERT_EQ(few.error, "");
    ASSERT_EQ(few.records.size(), static_cast<std::size_t>(kRecords / 50 + 1));
    for (const auto& r : few.records) EXPECT_EQ(r, expected.at(r.id.toString()));
}

TEST_P(StoreTest, FiltersByBoardDateResultAndIdNewestFirst) {
    auto store = open(location);
    ASSERT_TRUE(store);
    struct Written {
        const char* board;
        const char* at;
        bool passes;
    };
    const std::vector<Written> written = {
        {"A", "2026-01-10T08:00:00.000Z", true},  {"B", "2026-01-11T08:00:00.000Z", false},
        {"A", "2026-02-01T08:00:00.000Z", false}, {"A", "2026-02-01T08:00:00.001Z", true},
        {"C", "2026-03-15T23:59:59.999Z", true},  {"B", "2026-03-16T00:00:00.000Z", true},
    };
    std::vector<QUuid> ids;
    for (const auto& w : written) {
        const CalibrationRecord record = sampleRecord(w.board, utcAt(w.at), w.passes);
        ids.push_back(record.id);
        ASSERT_EQ(store->write(record).outcome, WriteOutcome::Stored);
    }
    struct Case {
        const char* name;
        RecordFilter filter;
        std::vector<int> expected;  // indexes into `written`, newest first
    };
    // Filter fields in order: board, since, until, result, id. Board names match case-sensitively,
    // so "a" finds nothing.
    const std::vector<Case> cases = {
        {"everything", {}, {5, 4, 3, 2, 1, 0}},
        {"board A", {QStringLiteral("A"), {}, {}, {}, {}}, {3, 2, 0}},
        {"an unknown board", {QStringLiteral("a"), {}, {}, {}, {}}, {}},
        {"since a time, inclusive", {{}, utcAt("2026-02-01T08:00:00.001Z"), {}, {}, {}}, {5, 4, 3}},
        {"until a time, exclusive", {{}, {}, utcAt("2026-02-01T08:00:00.001Z"), {}, {}}, {2, 1, 0}},
        {"a date range of board B",
         {QStringLiteral("B"),
          utcAt("2026-01-11T00:00:00.000Z"),
          utcAt("2026-03-16T00:00:00.000Z"),
          {},
          {}},
         {1}},
        {"passed", {{}, {}, {}, Result::Pass, {}}, {5, 4, 3, 0}},
        {"failed on board A", {QStringLiteral("A"), {}, {}, Result::Fail, {}}, {2}},
        {"not verified", {{}, {}, {}, Result::NotVerified, {}}, {}},
        {"one record by its id", {{}, {}, {}, {}, ids[2]}, {2}},
        {"its id and its board", {QStringLiteral("A"), {}, {}, {}, ids[2]}, {2}},
        {"its id and another board", {QStringLiteral("B"), {}, {}, {}, ids[2]}, {}},
        {"an unknown id", {{}, {}, {}, {}, QUuid::createUuid()}, {}},
    };
    for (const auto& c : cases) {
        const RecordList list = store->list(c.filter);
        ASSERT_EQ(list.error, "") << c.name;
        std::vector<QUuid> got, want;
        for (const auto& r : list.records) got.push_back(r.id);
        for (int i : c.expected) want.push_back(ids[static_cast<std::size_t>(i)]);
        EXPECT_EQ(got, want) << c.name;
        // Every sample record has two runs, and each listed record must come with both.
        for (const auto& r : list.records) EXPECT_EQ(r.runs.size(), 2u) << c.name;
    }
}

TEST_P(StoreTest, MigratesADatabaseOfEveryOlderVersion) {
    // One fresh database per older version, from 0 (no record tables yet) up to kSchemaVersion -
    // 1.
    for (int from = 0; from < kSchemaVersion; ++from) {
        SCOPED_TRACE(from);
        const StoreLocation old = freshLocation();
        const CalibrationRecord earlier = sampleRecord("OLD", utcAt("2025-12-01T09:00:00.000Z"));
        {
            auto c = connect(old);
            // Migrating only as far as from leaves the database at that older version.
            ASSERT_EQ(migrateSchema(c->database(), from), "");
            ASSERT_EQ(schemaVersion(c->database()), from);
            if (from >= 1)  // the record tables are there: one record written back then
                writeAsBeforeReasons(c->database(), earlier);
        }
        // Opening the store migrates the old database to the current version.
        auto store = open(old);
        ASSERT_TRUE(store);
        {
            auto c = connect(old);
            EXPECT_EQ(schemaVersion(c->database()), kSchemaVersion);
            EXPECT_TRUE(c->database().tables().contains("outbox"));
        }
        ASSERT_EQ(store->write(sampleRecord("NEW", utcAt("2026-01-01T00:00:00.000Z"))).outcome,
                  WriteOutcome::Stored);
        const RecordList list = store->list();
        // From version 1 on, the old record was written, so two come back; NEW (2026) is newest,
        // so the old one is at index 1.
        EXPECT_EQ(list.records.size(), from >= 1 ? 2u : 1u);
        if (from >= 1) {
            ASSERT_EQ(list.records.size(), 2u);
            EXPECT_EQ(list.records[1], earlier);
        }
    }
}

TEST_P(StoreTest, RefusesANewerSchemaAndWritesNothing) {
    {
        auto c = connect(location);
        // A current schema whose version row is then raised one past this program's.
        ASSERT_EQ(migrateSchema(c->database()), "");
        QSqlQuery query(c->database());
        query.prepare("UPDATE schema_version SET version = ?");
        query.addBindValue(kSchemaVersion + 1);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    const auto opened = RecordStore::open(location, options);
    EXPECT_FALSE(opened.store);
    EXPECT_EQ(opened.error.toStdString(),
              QStringLiteral("the records database %1 has schema version %2, newer than this "
                             "program's (%3): use a newer vantor; nothing was written")
                  .arg(location.displayText())
                  .arg(kSchemaVersion + 1)
                  .arg(kSchemaVersion)
                  .toStdString());
    auto c = connect(location);
    // The refusal neither lowered the version nor wrote any rows or outbox entries.
    EXPECT_EQ(schemaVersion(c->database()), kSchemaVersion + 1);
    EXPECT_EQ(count(location, "records"), 0);
    EXPECT_EQ(count(location, "outbox"), 0);
}

// A point that never settled keeps its reason, in a new database and in one migrated to it,
// where the points written before show none.
TEST_P(StoreTest, KeepsWhyAPointFailedAndOlderPointsShowNoReason) {
    const CalibrationRecord unsettled =
        testing::withUnsettledPoint(sampleRecord("NEW", utcAt("2026-06-01T08:00:00.000Z")));
    {
        auto store = open(location);
        ASSERT_TRUE(store);
        ASSERT_EQ(store->write(unsettled).outcome, WriteOutcome::Stored);
        const RecordList list = store->list();
        ASSERT_EQ(list.records.size(), 1u);
        EXPECT_EQ(list.records[0], unsettled);
        // The sample's second point of the first run is the unsettled one.
        EXPECT_EQ(list.records[0].runs[0].points[1].reason, kReasonNotSettled);
    }

    const StoreLocation old = freshLocation();
    const CalibrationRecord earlier = sampleRecord("OLD", utcAt("2025-12-01T09:00:00.000Z"));
    {
        auto c = connect(old);
        // Stops at version 3, the last without point reasons.
        ASSERT_EQ(migrateSchema(c->database(), 3), "");
        writeAsBeforeReasons(c->database(), earlier);
    }
    auto store = open(old);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->write(unsettled).outcome, WriteOutcome::Stored);
    const RecordList list = store->list();
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[0], unsettled);
    EXPECT_EQ(list.records[1], earlier);
    // Points carried over from the older schema come back with an empty reason.
    for (const auto& run : list.records[1].runs)
        for (const auto& point : run.points) EXPECT_EQ(point.reason, "");
}

// What makes a second send of the same record harmless: the id is the key, the rest is skipped.
TEST_P(StoreTest, KeepsARecordSentTwiceOnce) {
    auto store = open(location);
    ASSERT_TRUE(store);
    const CalibrationRecord record = sampleRecord("TWICE", utcAt("2026-04-01T12:00:00.000Z"));
    auto c = connect(location);
    RecordWriter writer(c->database());
    EXPECT_EQ(writer.insert(record).outcome, RecordWriter::Outcome::Inserted);
    // A second insert of the same id writes nothing and says so.
    EXPECT_EQ(writer.insert(record).outcome, RecordWriter::Outcome::AlreadyStored);
    CalibrationRecord changed = record;
    changed.operatorName = QStringLiteral("someone else");
    // Changed fields do not matter: the id alone decides, so the new operator name is never
    // stored.
    EXPECT_EQ(writer.insert(changed).outcome, RecordWriter::Outcome::AlreadyStored);
    // The store's own write of the same record still reports Stored.
    EXPECT_EQ(store->write(record).outcome, WriteOutcome::Stored);
    EXPECT_EQ(count(location, "records"), 1);
    // Ten points and two audit rows are one copy of the sample record's rows.
    EXPECT_EQ(count(location, "points"), 10);
    EXPECT_EQ(count(location, "audit"), 2);
    const RecordList list = store->list();
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].operatorName, record.operatorName);
}

// A board configured and never verified is kept as such; a record an older program kept as
// failed without any run stays failed.
TEST_P(StoreTest, KeepsNotVerifiedApartAndAnOlderRecordsFailAsItWas) {
    auto store = open(location);
    ASSERT_TRUE(store);
    CalibrationRecord configured = sampleRecord("D", utcAt("2026-04-01T08:00:00.000Z"));
    // Without runs a record counts as not verified.
    configured.runs.clear();
    CalibrationRecord older = sampleRecord("D", utcAt("2026-04-02T08:00:00.000Z"));
    older.runs.clear();
    const CalibrationRecord verified = sampleRecord("D", utcAt("2026-04-03T08:00:00.000Z"));
    for (const auto& r : {configured, older, verified})
        ASSERT_EQ(store->write(r).outcome, WriteOutcome::Stored);
    {
        auto c = connect(location);
        QSqlQuery query(c->database());
        // Stores the older record as failed, as an older program kept a record with no runs.
        query.prepare(QStringLiteral("UPDATE records SET result = 'fail' WHERE id = ?"));
        query.addBindValue(older.id.toString(QUuid::WithoutBraces));
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    // Lists only the ids a given result filter returns.
    const auto ids = [&](std::optional<Result> result) {
        RecordFilter filter;
        filter.result = result;
        const RecordList list = store->list(filter);
        EXPECT_EQ(list.error, "");
        std::vector<QUuid> out;
        for (const auto& r : list.records) out.push_back(r.id);
        return out;
    };
    EXPECT_EQ(ids(Result::NotVerified), std::vector<QUuid>{configured.id});
    EXPECT_EQ(ids(Result::Fail), std::vector<QUuid>{older.id});
    EXPECT_EQ(ids(Result::Pass), std::vector<QUuid>{verified.id});
    const RecordList all = store->list();
    ASSERT_EQ(all.records.size(), 3u);
    // Newest first: verified (04-03), older (04-02), then configured (04-01) at index 2.
    EXPECT_EQ(all.records[2], configured);
    EXPECT_EQ(all.records[2].result(), Result::NotVerified);
    EXPECT_EQ(all.records[1].id, older.id);
    EXPECT_EQ(all.records[1].result(), Result::Fail);
}

// backendName gives each instance a readable name, so every test runs once as Sqlite and once as
// Postgres.
INSTANTIATE_TEST_SUITE_P(Sqlite, StoreTest, ::testing::Values(Backend::Sqlite), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, StoreTest, ::testing::Values(Backend::Postgres), backendName);

}  // namespace
}  // namespace vantor::records
