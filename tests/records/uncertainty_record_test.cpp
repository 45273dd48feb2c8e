/*
 * Checks that the uncertainty values a calibration record keeps survive every form the record
 * takes: per-point budgets and decisions, and per-run decision rules and test uncertainty ratios.
 * Records come from the fixture's sampleRecord, and withUncertainty adds the values. The checks
 * cover the JSON round trip, the JSON reader's refusals, the content hash, the CSV columns and the
 * certificate section. The store tests run once per backend through the parameterised
 * UncertaintyStore suite. One of them builds a schema-4 store by hand with migrateSchema and
 * RecordWriter, then lets RecordStore::open migrate it to the current schema.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include "records/certificate_uncertainty.h"
#include "records/record_chain.h"
#include "records/record_csv.h"
#include "records/record_json.h"
#include "records/record_store.h"
#include "records/record_tables.h"
#include "records/schema.h"
#include "records_fixture.h"

// The uncertainty a record keeps: each point's budget and decision, each run's decision rule and
// test uncertainty ratio; in JSON, CSV, the certificate and the store on both databases, and
// records kept before it, which keep their content and their hash.
namespace vantor::records {
namespace {

using testing::sampleRecord;
using testing::utcAt;
using testing::withUncertainty;
using uncertainty::Decision;
using uncertainty::DecisionRule;

using testing::Backend;
using testing::backendName;

// The canonical bytes are parsed back into an object so that tests can ask which keys the
// canonical form writes and which it leaves out.
QJsonObject canonicalObject(const CalibrationRecord& r) {
    return QJsonDocument::fromJson(canonicalJson(r)).object();
}

// Walks record, then runs[run], then points[point], so tests can reach one point's object in a
// single call.
QJsonObject pointObject(const QJsonObject& record, int run, int point) {
    return record["runs"].toArray()[run].toObject()["points"].toArray()[point].toObject();
}

// The round trip must give back an equal record before the canonical form is checked key by key;
// run 0, point 1 is the sample's unsettled point.
TEST(UncertaintyRecord, JsonReadsBackEqualWithKeysOnlyWhereAValueIsKept) {
    const CalibrationRecord r = withUncertainty(sampleRecord("U-1", utcAt("2026-07-01T08:00:00Z")));
    const ParsedRecord back = recordFromJson(toJson(r));
    ASSERT_TRUE(back.record) << back.error.toStdString();
    EXPECT_EQ(*back.record, r);

    const QJsonObject o = canonicalObject(r);
    const QJsonObject found = o["runs"].toArray()[0].toObject();
    EXPECT_EQ(found["decisionRule"].toString(), "guarded");
    EXPECT_EQ(found["testUncertaintyRatio"].toDouble(), 3.7);
    // Run 1 keeps no ratio, so its key is absent rather than written as null or zero.
    EXPECT_FALSE(o["runs"].toArray()[1].toObject().contains("testUncertaintyRatio"));
    EXPECT_EQ(pointObject(o, 0, 2)["decision"].toString(), "conditional");
    // The unsettled point: a decision, no budget.
    EXPECT_EQ(pointObject(o, 0, 1)["decision"].toString(), "fail");
    EXPECT_FALSE(pointObject(o, 0, 1).contains("uncertainty"));
    // Components not known are left out, not written as 0.
    EXPECT_FALSE(pointObject(o, 1, 3)["uncertainty"].toObject().contains("meterMa"));
    EXPECT_FALSE(pointObject(o, 0, 0)["uncertainty"].toObject().contains("repeatabilityMa"));
    // Point 0,0 keeps an expanded U of 0.004 while its repeatability is left out: a budget may be
    // partial.
    EXPECT_EQ(pointObject(o, 0, 0)["uncertainty"].toObject()["expandedMa"].toDouble(), 0.004);

    // A record kept before has none of the keys.
    const QByteArray older = canonicalJson(sampleRecord("U-0", utcAt("2026-07-01T08:00:00Z")));
    // Each key is searched in quotes anywhere in the raw bytes, so a key at any depth of the older
    // record would fail the test.
    for (const char* key : {"uncertainty", "decision", "decisionRule", "testUncertaintyRatio"})
        EXPECT_FALSE(older.contains(QByteArray("\"") + key + "\"")) << key;
}

// Every kept value is part of what the chain hashes: a change of any is caught.
TEST(UncertaintyRecord, AChangeOfAnyKeptValueChangesTheHash) {
    const CalibrationRecord r = withUncertainty(sampleRecord("U-1", utcAt("2026-07-01T08:00:00Z")));
    const QString hash = contentHash(r);
    // Captureless lambdas convert to plain function pointers, so one array can hold every name and
    // change pair with a single type.
    const std::pair<const char*, void (*)(CalibrationRecord&)> changes[] = {
        {"U", [](CalibrationRecord& c) { c.runs[0].points[0].budget->expandedMa += 1e-6; }},
        {"a component", [](CalibrationRecord& c) { c.runs[1].points[0].budget->meterMa = 0.001; }},
        {"the decision",
         [](CalibrationRecord& c) { c.runs[0].points[2].decision = Decision::Pass; }},
        {"the rule", [](CalibrationRecord& c) { c.runs[0].decisionRule = DecisionRule::Simple; }},
        {"the ratio", [](CalibrationRecord& c) { c.runs[0].testUncertaintyRatio = 4.1; }},
        {"the budget dropped", [](CalibrationRecord& c) { c.runs[0].points[3].budget.reset(); }},
    };
    // Dropping point 3's budget must also change the hash, so whether a value is present is
    // hashed, not only the value itself.
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Each change is made to a fresh copy of r, so every case differs from the original in
        // exactly one value.
        CalibrationRecord changed = r;
        change(changed);
        EXPECT_NE(contentHash(changed), hash);
    }
}

TEST(UncertaintyRecord, JsonWithAnUnknownRuleOrDecisionIsRefusedNamingIt) {
    const CalibrationRecord r = withUncertainty(sampleRecord("U-1", utcAt("2026-07-01T08:00:00Z")));
    // Each case rewrites one fragment of toJson's output; the fragments include toJson's spacing
    // after the colon, so they match only while toJson keeps that layout.
    const struct {
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"\"decisionRule\": \"guarded\"", "\"decisionRule\": \"strict\"",
         "\"decisionRule\" must be simple or guarded"},
        {"\"decision\": \"conditional\"", "\"decision\": \"maybe\"",
         "\"decision\" must be pass, fail or conditional"},
        {"\"expandedMa\": 0.004,", "\"expandedMa\": \"0.004\",", "\"expandedMa\" must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        QByteArray json = toJson(r);
        // Without this check, a fragment that is not found would leave the JSON unchanged, and the
        // failure would point at the parse instead of the missing text.
        ASSERT_TRUE(json.contains(c.from));
        json.replace(c.from, c.to);
        const ParsedRecord parsed = recordFromJson(json);
        EXPECT_FALSE(parsed.record);
        // The error must name the key and its allowed values word for word; the third case shows
        // that a number written as a string is refused, not converted.
        EXPECT_EQ(parsed.error.toStdString(), c.error);
    }
}

TEST(UncertaintyRecord, CsvCarriesTheRuleRatioDecisionAndComponents) {
    // Operator and station are set to the same plain values on both records; rows are split on
    // every comma, so no cell may hold one.
    CalibrationRecord r = withUncertainty(sampleRecord("U-1", utcAt("2026-07-01T08:00:00Z")));
    r.operatorName = QStringLiteral("Li");
    r.station = QStringLiteral("bench-3");
    CalibrationRecord older = sampleRecord("U-0", utcAt("2026-07-01T08:00:00Z"));
    older.operatorName = r.operatorName;
    older.station = r.station;
    // Drops the first three bytes of recordsCsv's output before decoding, so the first line split
    // off is the header.
    const QString text = QString::fromUtf8(recordsCsv({r, older}).mid(3));
    std::vector<QStringList> rows;
    // Lines end in CRLF; SkipEmptyParts drops the empty piece after the last line ending.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        rows.push_back(line.split(QLatin1Char(',')));
    // One header row plus ten rows per record: each sample record has two runs of five points, and
    // each point gets a row.
    ASSERT_EQ(rows.size(), 1u + 10u + 10u);
    const QStringList& header = rows[0];
    // Every row must split into as many cells as the header, or the column lookups below would
    // read the wrong cells.
    for (const auto& row : rows) ASSERT_EQ(row.size(), header.size());
    // Finds a column by its header name; a missing column fails the test, and value(-1) returns an
    // empty string instead of throwing.
    const auto at = [&](std::size_t row, const char* column) {
        const auto index = header.indexOf(QLatin1String(column));
        EXPECT_GE(index, 0) << column;
        return rows[row].value(index).toStdString();
    };
    // Row 1 + run × 5 + point.
    EXPECT_EQ(at(1, "decision_rule"), "guarded");
    // The ratio is written with two decimals and U with six; a component that is not known leaves
    // its cell empty.
    EXPECT_EQ(at(1, "tur"), "3.70");
    EXPECT_EQ(at(1, "u_expanded_ma"), "0.004000");
    EXPECT_EQ(at(1, "u_repeatability_ma"), "");
    EXPECT_EQ(at(1, "coverage_factor"), "2");
    // Row 2 is run 0, point 1, the unsettled point: it has a fail decision and no U.
    EXPECT_EQ(at(2, "point_decision"), "fail");
    EXPECT_EQ(at(2, "u_expanded_ma"), "");
    EXPECT_EQ(at(3, "point_decision"), "conditional");
    // Row 6 is run 1, point 0: its rule is simple, it keeps no ratio, and its meter component is
    // unknown while the reference component is kept.
    EXPECT_EQ(at(6, "decision_rule"), "simple");
    EXPECT_EQ(at(6, "tur"), "");
    EXPECT_EQ(at(6, "u_meter_ma"), "");
    EXPECT_EQ(at(6, "u_reference_ma"), "0.001600");
    // Row 11 is the older record's first point, and every uncertainty column in it is empty.
    for (const char* column : {"decision_rule", "point_decision", "u_expanded_ma"})
        EXPECT_EQ(at(11, column), "") << column;
}

TEST(UncertaintyRecord, TheCertificateStatesTheRuleTheBudgetAndTheFlaggedRatio) {
    const QString html = certificate::uncertaintySectionHtml(
        withUncertainty(sampleRecord("U-1", utcAt("2026-07-01T08:00:00Z"))));
    // Each listed phrase only has to appear somewhere in the section HTML; their order is not
    // checked.
    for (const char* words : {"保护带接受（保护带宽度 w = U）", "简单接受：", "待定", "U 最大",
                              "3.7:1", "（低于 4:1）", "未登记", "参考源或电流表的不确定度未登记"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(words))) << words;
    // The budget shown is that of the largest U: the fifth point's 2 × 0.0024.
    EXPECT_TRUE(html.contains(QStringLiteral("第 5 点"))) << html.toStdString();
    // 2 × 0.0024 = 0.0048, shown with five decimals as 0.00480.
    EXPECT_TRUE(html.contains(QStringLiteral("0.00480")));

    const QString older =
        certificate::uncertaintySectionHtml(sampleRecord("U-0", utcAt("2026-07-01T08:00:00Z")));
    // The record without uncertainty gets the not-recorded sentence twice, once for each of the
    // sample's two runs.
    EXPECT_EQ(older.count(QStringLiteral("未记录不确定度。")), 2);
    // A record from newRecord() yields no section at all.
    EXPECT_EQ(certificate::uncertaintySectionHtml(newRecord()), "");
}

// Store tests parameterised by backend; freshLocation and options come from BackendStores.
class UncertaintyStore : public testing::BackendStores {
  protected:
    // Uses EXPECT because gtest's ASSERT macros only work in void functions; on failure the null
    // store is returned, and the caller's ASSERT_TRUE stops the test.
    std::unique_ptr<RecordStore> open(const StoreLocation& where) {
        auto opened = RecordStore::open(where, options);
        EXPECT_TRUE(opened.store) << opened.error.toStdString();
        return std::move(opened.store);
    }

    // The content hash the store keeps for the record.
    static QString storedHash(const StoreLocation& where, const QUuid& id) {
        // Opens its own connection straight to the database, past RecordStore, so the hash read is
        // exactly what the column holds.
        auto c = Connection::open(where);
        EXPECT_TRUE(c.connection) << c.error.toStdString();
        if (!c.connection) return {};
        QSqlQuery query(c.connection->database());
        query.prepare(QStringLiteral("SELECT content_sha256 FROM records WHERE id = ?"));
        // Ids are stored without braces, so the bound value must match that form.
        query.addBindValue(id.toString(QUuid::WithoutBraces));
        // A failed query or a missing row returns an empty string, which then fails the comparison
        // with a real hash.
        if (!query.exec() || !query.next()) return {};
        return query.value(0).toString();
    }
};

TEST_P(UncertaintyStore, ReadsBackBudgetsDecisionsRulesAndRatios) {
    const StoreLocation where = freshLocation();
    auto store = open(where);
    ASSERT_TRUE(store);
    const CalibrationRecord kept =
        withUncertainty(sampleRecord("U-1", utcAt("2026-07-01T08:00:00Z")));
    const CalibrationRecord older = sampleRecord("U-0", utcAt("2026-06-01T08:00:00Z"));
    // Both records go through the store; the older one carries none of the uncertainty values.
    for (const auto& record : {kept, older})
        ASSERT_EQ(store->write(record).outcome, WriteOutcome::Stored);
    const RecordList list = store->list();
    ASSERT_EQ(list.error, "");
    ASSERT_EQ(list.records.size(), 2u);
    // list returns the later-dated record (July) before the earlier one (June).
    EXPECT_EQ(list.records[0], kept);
    EXPECT_EQ(list.records[1], older);
    // The hash stored in the column must equal the one recomputed from the record in memory.
    EXPECT_EQ(storedHash(where, kept.id), contentHash(kept));
    const ChainReport report = store->verifyChain();
    EXPECT_TRUE(report.intact());
}

// A store of schema 5 with a record written then, in the columns of that time: migrated, the
// record reads back as it was, without uncertainty, and keeps the hash it was chained with.
TEST_P(UncertaintyStore, ARecordOfSchema5ReadsBackWithNoUncertaintyAndItsHash) {
    const StoreLocation old = freshLocation();
    const CalibrationRecord earlier =
        testing::withUnsettledPoint(sampleRecord("OLD", utcAt("2025-12-01T09:00:00.000Z")));
    {
        auto c = Connection::open(old);
        ASSERT_TRUE(c.connection) << c.error.toStdString();
        QSqlDatabase db = c.connection->database();
        // The store is built only to schema 4, so RecordWriter inserts the record into the old
        // columns, where no uncertainty can be kept.
        ASSERT_EQ(migrateSchema(db, 4), "");
        ASSERT_EQ(RecordWriter(db).insert(earlier).outcome, RecordWriter::Outcome::Inserted);
        ASSERT_EQ(migrateSchema(db, 5), "");  // chains it
        ASSERT_EQ(schemaVersion(db), 5);
        // At schema 5 the points table still has no decision column, so the record really predates
        // the uncertainty columns.
        ASSERT_FALSE(db.record(QStringLiteral("points")).contains(QStringLiteral("decision")));
    }
    // The hash chained at schema 5 is kept for comparison after the migration to the current
    // schema.
    const QString hashThen = storedHash(old, earlier.id);
    EXPECT_EQ(hashThen, contentHash(earlier));

    // Opening through RecordStore migrates the store up to kSchemaVersion.
    auto store = open(old);
    ASSERT_TRUE(store);
    {
        auto c = Connection::open(old);
        ASSERT_TRUE(c.connection);
        EXPECT_EQ(schemaVersion(c.connection->database()), kSchemaVersion);
    }
    const CalibrationRecord later =
        withUncertainty(sampleRecord("NEW", utcAt("2026-07-01T08:00:00Z")));
    // A record with uncertainty is written after the migration, so the chain now holds an old
    // record and a new one.
    ASSERT_EQ(store->write(later).outcome, WriteOutcome::Stored);
    const RecordList list = store->list();
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[0], later);
    const CalibrationRecord& back = list.records[1];
    // The old record, with its unsettled point, reads back equal to what was inserted.
    EXPECT_EQ(back, earlier);
    // Every optional uncertainty field of the old record reads back absent, not zero.
    for (const VerificationRun& run : back.runs) {
        EXPECT_FALSE(run.decisionRule);
        EXPECT_FALSE(run.testUncertaintyRatio);
        for (const RunPoint& p : run.points) {
            EXPECT_FALSE(p.budget);
            EXPECT_FALSE(p.decision);
        }
    }
    EXPECT_EQ(certificate::uncertaintySectionHtml(back).count(QStringLiteral("未记录不确定度。")),
              2);
    // The migration left the old record's stored hash untouched.
    EXPECT_EQ(storedHash(old, earlier.id), hashThen);
    const ChainReport report = store->verifyChain();
    EXPECT_TRUE(report.intact());
    // The chain checks both the migrated record and the new one.
    EXPECT_EQ(report.records, 2);
}

// Each instance runs the suite on one backend, and backendName gives the instance its test-name
// suffix.
INSTANTIATE_TEST_SUITE_P(Sqlite, UncertaintyStore, ::testing::Values(Backend::Sqlite), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, UncertaintyStore, ::testing::Values(Backend::Postgres),
                         backendName);

}  // namespace
}  // namespace vantor::records
