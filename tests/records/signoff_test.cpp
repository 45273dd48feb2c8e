/*
 * Writes records through RecordStore on SQLite and PostgreSQL and reads them back by id through
 * the SignoffTest fixture. A record is written with a prefix and sequence 0, and the store gives
 * it the next number for that prefix, or keeps a number already set and moves that prefix's
 * counter past it. An approval stores the content hash taken when it is given, leaving the
 * record's own hash and chain unchanged, and verifyChain reports an approval whose stored hash no
 * longer matches. PostgresSignoff adds two stations writing concurrently and a record sent later
 * from a local outbox.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <set>
#include <thread>

#include "records/certificate_numbers.h"
#include "records/connection.h"
#include "records/outbox.h"
#include "records/record_approval.h"
#include "records/record_json.h"
#include "records/record_store.h"
#include "records/schema.h"
#include "records_fixture.h"

// Certificate numbers, conditions, method and approvals in the store, on both databases.
namespace vantor::records {
namespace {

using testing::Backend;
using testing::backendName;
using testing::sampleRecord;
using testing::utcAt;

// A record of the bench with the certificate's data, to be numbered with `prefix`.
CalibrationRecord signedRecord(const QString& board, const QString& prefix, int minute = 0) {
    // The minute offset gives each record a distinct recording time, so records made in a loop
    // differ.
    CalibrationRecord r =
        sampleRecord(board, utcAt("2026-04-01T08:00:00.000Z").addSecs(60 * minute));
    r.operatorName = QStringLiteral("Zhang Wei");
    // Sequence 0 marks a prefix without a number yet. The tests expect the store to assign the
    // number on write.
    r.certificateNumber = CertificateNumber{prefix, 0};
    r.environment = {23.4, 41.5};
    r.method = {kMethodManual, QStringLiteral("vantor 1.2")};
    return r;
}

class SignoffTest : public testing::BackendStores {
  protected:
    // An empty localFile in `with` is taken as no options given, and the fixture's own options are
    // used instead.
    std::unique_ptr<RecordStore> open(const StoreLocation& where, const StoreOptions& with = {}) {
        StoreOptions o = with.localFile.isEmpty() ? options : with;
        auto opened = RecordStore::open(where, o);
        EXPECT_TRUE(opened.store) << opened.error.toStdString();
        return std::move(opened.store);
    }
    // Reads one record back by id through the store's filter. Returning an empty record after a
    // failed expectation keeps callers from indexing an empty list.
    static CalibrationRecord only(RecordStore& store, const QUuid& id) {
        RecordFilter filter;
        filter.id = id;
        const RecordList list = store.list(filter);
        EXPECT_TRUE(list.error.isEmpty()) << list.error.toStdString();
        EXPECT_EQ(list.records.size(), 1u);
        return list.records.empty() ? CalibrationRecord{} : list.records.front();
    }
    // Goes past the store, on a new connection, to read the stored hash column, so the test sees
    // what is in the database and not a recomputed value.
    static QString storedHash(const StoreLocation& where, const QUuid& id) {
        auto c = Connection::open(where);
        EXPECT_TRUE(c.connection) << c.error.toStdString();
        if (!c.connection) return {};
        QSqlQuery query(c.connection->database());
        query.prepare(QStringLiteral("SELECT content_sha256 FROM records WHERE id = ?"));
        query.addBindValue(id.toString(QUuid::WithoutBraces));
        EXPECT_TRUE(query.exec() && query.next());
        return query.value(0).toString();
    }
};

TEST_P(SignoffTest, EachPrefixCountsOnAndTheRecordKeepsItsNumberConditionsAndMethod) {
    const StoreLocation where = freshLocation();
    auto store = open(where);
    ASSERT_TRUE(store);
    struct Case {
        const char* prefix;  // empty: a record without a number
        const char* expected;
    };
    // Prefixes count separately. SH3 reaches 3 even though a BJ1 record and an unnumbered record
    // were written between its second and third. The number text is the prefix, a hyphen and six
    // zero-padded digits.
    const Case cases[] = {{"SH3", "SH3-000001"},
                          {"SH3", "SH3-000002"},
                          {"BJ1", "BJ1-000001"},
                          {"", ""},
                          {"SH3", "SH3-000003"}};
    int minute = 0;
    for (const Case& c : cases) {
        CalibrationRecord r = signedRecord(QStringLiteral("B-%1").arg(minute), c.prefix, minute);
        // An empty prefix removes the number altogether, so that record is stored unnumbered and
        // SH3's count is not disturbed.
        if (QString::fromLatin1(c.prefix).isEmpty()) r.certificateNumber.reset();
        ++minute;
        ASSERT_EQ(store->write(r).outcome, WriteOutcome::Stored);
        const CalibrationRecord back = only(*store, r.id);
        EXPECT_EQ(back.certificateNumber ? back.certificateNumber->text() : QString(),
                  QString::fromLatin1(c.expected));
        EXPECT_EQ(back.environment, r.environment);
        EXPECT_EQ(back.method, r.method);
        // A freshly written record has no approval.
        EXPECT_FALSE(back.approval);
    }
    // The number is part of what the chain hashes.
    EXPECT_TRUE(store->verifyChain().intact());
}

TEST_P(SignoffTest, ANumberAlreadyGivenIsKeptAndTheCounterMovesPastIt) {
    auto store = open(freshLocation());
    ASSERT_TRUE(store);
    CalibrationRecord imported = signedRecord("IMPORTED", "SH3");
    // A record arriving with sequence 41 keeps it, and the next SH3 record gets 42 because the
    // counter moved past the imported number.
    imported.certificateNumber->sequence = 41;
    ASSERT_EQ(store->write(imported).outcome, WriteOutcome::Stored);
    const CalibrationRecord next = signedRecord("NEXT", "SH3", 1);
    ASSERT_EQ(store->write(next).outcome, WriteOutcome::Stored);
    EXPECT_EQ(only(*store, imported.id).certificateNumber->text(), "SH3-000041");
    EXPECT_EQ(only(*store, next.id).certificateNumber->text(), "SH3-000042");
    // The same number twice is refused by the database; the record is not lost (the caller
    // keeps it, or the server's outbox does).
    CalibrationRecord twin = signedRecord("TWIN", "SH3", 2);
    // Claims 42, which the store has just given out. The write must not be Stored, must say why,
    // and must leave no record of that id behind.
    twin.certificateNumber->sequence = 42;
    const WriteResult refused = store->write(twin);
    EXPECT_NE(refused.outcome, WriteOutcome::Stored);
    EXPECT_FALSE(refused.message.isEmpty());
    RecordFilter filter;
    filter.id = twin.id;
    // Listing by the twin's id shows the failed write left no row.
    EXPECT_TRUE(store->list(filter).records.empty());
}

TEST_P(SignoffTest, ASecondPersonApprovesOnceAndTheContentHashStays) {
    const StoreLocation where = freshLocation();
    auto store = open(where);
    ASSERT_TRUE(store);
    const CalibrationRecord record = signedRecord("APPROVE", "SH3");
    ASSERT_EQ(store->write(record).outcome, WriteOutcome::Stored);
    // The hash is taken from the table before any approval, to compare against afterwards.
    const QString hashBefore = storedHash(where, record.id);
    ASSERT_FALSE(hashBefore.isEmpty());

    using Outcome = ApprovalResult::Outcome;
    struct Case {
        const char* approver;
        Outcome outcome;
    };
    // The operator, however written, and nobody are refused; another person approves once.
    const Case cases[] = {{"Zhang Wei", Outcome::Refused},
                          {"  zhang WEI ", Outcome::Refused},
                          {"   ", Outcome::Refused},
                          {"Li Na", Outcome::Approved},
                          {"Wang Fang", Outcome::Refused}};
    // One timestamp for every attempt. Only the accepted approval is stored, and it must read back
    // exactly.
    const QDateTime at = utcAt("2026-04-02T09:30:00.000Z");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.approver);
        // Tried in table order: the operator's name in other case and spacing is refused, blank is
        // refused, and once Li Na is accepted Wang Fang is refused, so a record is approved at
        // most once.
        const ApprovalResult result = store->approve(record.id, QString::fromUtf8(c.approver), at);
        EXPECT_EQ(result.outcome, c.outcome) << result.message.toStdString();
        if (c.outcome == Outcome::Refused) {
            EXPECT_FALSE(result.message.isEmpty());
        }
    }
    const CalibrationRecord back = only(*store, record.id);
    ASSERT_TRUE(back.approval);
    EXPECT_EQ(back.approval->approver, "Li Na");
    EXPECT_EQ(back.approval->at, at);
    // The approval keeps the content hash as it stood before approval.
    EXPECT_EQ(back.approval->recordSha256, hashBefore);
    // The approval is not content: the hash, the chain and the canonical JSON stay.
    EXPECT_EQ(storedHash(where, record.id), hashBefore);
    // Recomputing from the read-back record, approval included, still gives the stored hash, so
    // contentHash leaves the approval out.
    EXPECT_EQ(contentHash(back), hashBefore);
    EXPECT_TRUE(store->verifyChain().intact());
    // An approval changed behind the store's back no longer names the record's content.
    {
        // A separate connection overwrites the approval's stored hash directly, outside
        // RecordStore.
        auto c = Connection::open(where);
        ASSERT_TRUE(c.connection);
        QSqlQuery tamper(c.connection->database());
        ASSERT_TRUE(tamper.exec(QStringLiteral("UPDATE approvals SET record_sha256 = 'x'")));
    }
    // Exactly one problem is expected, of kind ApprovalMismatch for this record. The record's
    // content itself is unchanged.
    const ChainReport report = store->verifyChain();
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].kind, ChainProblem::Kind::ApprovalMismatch);
    EXPECT_EQ(report.problems[0].id, record.id);
    // An unknown record is refused, not approved.
    EXPECT_EQ(store->approve(QUuid::createUuid(), "Li Na", at).outcome, Outcome::Refused);
}

TEST_P(SignoffTest, RecordsOfSchemaSevenReadBackWithoutTheCertificatesData) {
    const StoreLocation where = freshLocation();
    const CalibrationRecord earlier = sampleRecord("OLD", utcAt("2025-12-01T09:00:00.000Z"));
    {
        auto c = Connection::open(where);
        ASSERT_TRUE(c.connection) << c.error.toStdString();
        QSqlDatabase db = c.connection->database();
        // Builds the schema of version 7, whose insert below has no columns for certificate
        // number, conditions, method or approval.
        ASSERT_EQ(migrateSchema(db, 7), "");
        // The record as a program of schema 7 wrote it: the columns of then, no more.
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "INSERT INTO records (id, board_id, product_type, range_zero, range_full_scale, "
            "range_unit, operator_name, station, recorded_ms, utc_offset_s, program_version, "
            "debugger_version, reference_description, reference_serial, reference_due, "
            "parameter_set, parameter_set_sha256, result) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?)"));
        // Values bind in the order of the column list above, so the two lists must stay aligned.
        for (const QVariant& v : QVariantList{
                 earlier.id.toString(QUuid::WithoutBraces), earlier.boardId, earlier.productType,
                 earlier.range.zero, earlier.range.fullScale, earlier.range.unit,
                 earlier.operatorName, earlier.station, earlier.recorded.toMSecsSinceEpoch(),
                 earlier.utcOffsetSeconds, earlier.programVersion, earlier.debuggerVersion,
                 earlier.reference.description, earlier.reference.serial,
                 earlier.reference.certificateDue.toString(Qt::ISODate), earlier.parameterSet,
                 earlier.parameterSetSha256, QStringLiteral("pass")})
            insert.addBindValue(v);
        ASSERT_TRUE(insert.exec());
        // Links the directly inserted row into the chain, which gives it a stored hash to compare
        // against.
        ASSERT_EQ(chainUnlinkedRecords(db), "");
    }
    const QString hashBefore = storedHash(where, earlier.id);
    // Opening the store moves the database to the current schema. The old row must come through it
    // with the new fields empty.
    auto store = open(where);
    ASSERT_TRUE(store);
    const CalibrationRecord back = only(*store, earlier.id);
    EXPECT_FALSE(back.certificateNumber);
    EXPECT_FALSE(back.environment.recorded());
    EXPECT_FALSE(back.method.recorded());
    EXPECT_FALSE(back.approval);
    // The hash is unchanged, so fields that were never recorded add nothing to the hashed content.
    EXPECT_EQ(contentHash(back), hashBefore);
    EXPECT_TRUE(store->verifyChain().intact());
    // It can still be approved.
    EXPECT_EQ(store->approve(earlier.id, "Li Na").outcome, ApprovalResult::Outcome::Approved);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SignoffTest, ::testing::Values(Backend::Sqlite), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, SignoffTest, ::testing::Values(Backend::Postgres), backendName);

// A separate fixture so that its tests are instantiated for PostgreSQL only.
class PostgresSignoff : public SignoffTest {};

// Two stations write to one server at once, each through its own connection: every record gets
// a number of its own, and none is skipped.
TEST_P(PostgresSignoff, TwoStationsWritingAtOnceNeverShareANumber) {
    const StoreLocation where = freshLocation();
    open(where);  // the schema, before the two race
    // 15 records per station, 30 in all. The numbers must come out as exactly 1 through 30.
    constexpr int kEach = 15;
    // One error slot per station, each written only by its own thread, so the two threads never
    // write the same string.
    std::vector<QString> errors(2);
    const auto station = [&](int index) {
        StoreOptions own;
        // Each station has its own local file in the fixture's temporary directory and its own
        // connection to the server.
        own.localFile = dir.filePath(QStringLiteral("station-%1.sqlite").arg(index));
        auto opened = RecordStore::open(where, own);
        if (!opened.store) {
            errors[static_cast<std::size_t>(index)] = opened.error;
            return;
        }
        for (int i = 0; i < kEach; ++i) {
            const WriteResult written = opened.store->write(
                signedRecord(QStringLiteral("S%1-%2").arg(index).arg(i), "HQ", i));
            // Only a station's last failure is kept. One is enough to fail the check after the
            // join.
            if (written.outcome != WriteOutcome::Stored)
                errors[static_cast<std::size_t>(index)] = written.message;
        }
    };
    std::thread first(station, 0), second(station, 1);
    first.join();
    second.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");

    auto store = open(where);
    ASSERT_TRUE(store);
    const RecordList all = store->list();
    ASSERT_EQ(all.records.size(), 2u * kEach);
    // A set keeps distinct sequences only. Its size is 30 only if no number was shared, and with a
    // smallest of 1 and a largest of 30 none was skipped.
    std::set<qint64> numbers;
    for (const CalibrationRecord& r : all.records) {
        ASSERT_TRUE(r.certificateNumber);
        EXPECT_EQ(r.certificateNumber->prefix, "HQ");
        numbers.insert(r.certificateNumber->sequence);
    }
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
    EXPECT_TRUE(store->verifyChain().intact());
}

// A record kept in the outbox has no number; the server numbers it when it takes it.
TEST_P(PostgresSignoff, ARecordFromTheOutboxIsNumberedByTheServer) {
    const StoreLocation where = freshLocation();
    const CalibrationRecord waited = signedRecord("WAITED", "SH3");
    {
        // Opens the fixture's local file directly and queues the record in its outbox, as if the
        // server had been away. The store later opened with the same options uses this file.
        StoreLocation local;
        local.path = options.localFile;
        auto c = Connection::open(local);
        ASSERT_TRUE(c.connection);
        // Prepares the local file's schema before the outbox is used.
        ASSERT_EQ(migrateSchema(c.connection->database()), "");
        ASSERT_EQ(Outbox(c.connection->database()).add(waited, "the server was away"), "");
        // Waiting, it carries its prefix and no number.
        const auto entries = Outbox(c.connection->database()).entries();
        ASSERT_EQ(entries.entries.size(), 1u);
        const ParsedRecord parsed = recordFromJson(entries.entries[0].json);
        ASSERT_TRUE(parsed.record);
        ASSERT_TRUE(parsed.record->certificateNumber);
        // While waiting, the copy in the outbox keeps its prefix but has no sequence yet.
        EXPECT_FALSE(parsed.record->certificateNumber->numbered());
    }
    {
        // A second station with its own local file takes SH3-000001 first, so the queued record
        // cannot receive 1.
        StoreOptions otherStation;
        otherStation.localFile = dir.filePath("other.sqlite");
        auto other = RecordStore::open(where, otherStation);
        ASSERT_TRUE(other.store) << other.error.toStdString();
        ASSERT_EQ(other.store->write(signedRecord("OTHER", "SH3", 1)).outcome,
                  WriteOutcome::Stored);
        // Not on the server yet: it cannot be approved.
        EXPECT_EQ(other.store->approve(waited.id, "Li Na").outcome,
                  ApprovalResult::Outcome::Refused);
    }
    auto store = open(where);  // sends what waits
    ASSERT_TRUE(store);
    // The queued record is numbered when the server takes it, after the other station's record,
    // hence 2.
    EXPECT_EQ(only(*store, waited.id).certificateNumber->text(), "SH3-000002");
}

INSTANTIATE_TEST_SUITE_P(Postgres, PostgresSignoff, ::testing::Values(Backend::Postgres),
                         backendName);

}  // namespace
}  // namespace vantor::records
