/*
 * Builds two sample register entries by hand and checks three pure functions from tables of cases:
 * dueState, standardUncertainty and referenceProblem. It then follows the copies a record carries
 * through JSON, CSV, the content hash and the certificate PDF. Store behaviour runs through
 * ReferenceStoreTest, parameterised by backend, and each store case starts from freshLocation(),
 * so no case sees another's data. The migration case first writes with version-5 tables through
 * Connection, RecordWriter and linkToChain, and only then opens the store of this version.
 */
#include "records/reference.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>

#include "pdf_tools.h"
#include "records/certificate.h"
#include "records/record_chain.h"
#include "records/record_csv.h"
#include "records/record_json.h"
#include "records/record_store.h"
#include "records/schema.h"
#include "records_fixture.h"

// The reference register: the due states, the accuracy of a range, the entries in both stores
// and the copies a record keeps of them, in its JSON, CSV, chain and certificate.
namespace vantor::records {
namespace {

using testing::Backend;
using testing::backendName;
using testing::sampleRecord;
using testing::utcAt;

// A pressure controller with two ranges: its certificate's expanded uncertainty (k = 2) below
// 200 kPa and its maker's limits (k = √3) above.
ReferenceEntry pressureController() {
    ReferenceEntry e;
    // Each call gets a fresh id, so entries from separate calls never compare equal as whole
    // entries.
    e.id = QUuid::createUuid();
    e.kind = kReferencePressure;
    e.maker = QStringLiteral("Druck");
    e.model = QStringLiteral("PACE 5000");
    e.serial = QStringLiteral("P-5000-117");
    e.certificateNumber = QStringLiteral("CNAS-2026-0815");
    // Each range reads as low, high, unit, a factor on the reading, an absolute part, and the
    // coverage factor that divides their sum. The two ranges meet at 200, which the accuracy test
    // uses to show that the first range takes the shared end.
    e.ranges = {{0, 200, QStringLiteral("kPa"), 0.0001, 0.004, 2},
                {200, 2000, QStringLiteral("kPa"), 0.0002, 0.02, std::sqrt(3.0)}};
    // Calibrated before due, as referenceProblem requires. The due-state test overwrites due
    // relative to its own today.
    e.calibrated = QDate(2026, 1, 10);
    e.due = QDate(2027, 1, 10);
    return e;
}

ReferenceEntry multimeter() {
    ReferenceEntry e;
    e.id = QUuid::createUuid();
    e.kind = kReferenceMeter;
    e.maker = QStringLiteral("Fluke");
    e.model = QStringLiteral("8846A");
    e.serial = QStringLiteral("FL-3321");
    e.certificateNumber = QStringLiteral("Z-7781");
    e.ranges = {{0, 24, QStringLiteral("mA"), 0.0005, 0.002, 2}};
    e.calibrated = QDate(2025, 6, 1);
    e.due = QDate(2026, 6, 1);
    return e;
}

TEST(ReferenceDue, IsUsableThroughItsDueDateAndDueSoonFromThirtyDaysBefore) {
    // A fixed today turns each case into a count of days from it. For example, 30 days ahead is
    // still DueSoon, 31 days is Valid, and 0 days, the due day itself, is DueSoon rather than
    // Overdue.
    const QDate today(2026, 12, 14);
    using Kind = DueState::Kind;
    const struct {
        const char* name;
        std::optional<int> dueInDays;
        DueState expected;
    } cases[] = {
        {"yesterday", -1, {Kind::Overdue, -1}},
        {"a year ago", -365, {Kind::Overdue, -365}},
        {"today", 0, {Kind::DueSoon, 0}},
        {"tomorrow", 1, {Kind::DueSoon, 1}},
        {"in 30 days", 30, {Kind::DueSoon, 30}},
        {"in 31 days", 31, {Kind::Valid, 31}},
        {"no due date", std::nullopt, {Kind::NoDueDate, 0}},
    };
    for (const auto& c : cases) {
        ReferenceEntry e = pressureController();
        // A case without days clears the date to a null QDate, which must give NoDueDate with a
        // day count of 0.
        e.due = c.dueInDays ? today.addDays(*c.dueInDays) : QDate();
        // DueState compares the day count as well as the kind, so the -365 case checks the count,
        // not only Overdue.
        EXPECT_EQ(dueState(e, today), c.expected) << c.name;
    }
}

TEST(ReferenceAccuracy, TheRangeThatHoldsTheValueGivesTheStandardUncertainty) {
    const ReferenceEntry e = pressureController();
    // Each expected value is (factor × value + absolute) / k. For 100 kPa that is (0.01 + 0.004) /
    // 2 = 0.007, for the shared end 200 it is (0.02 + 0.004) / 2 = 0.012 from the first range, and
    // at 1500 it is (0.3 + 0.02) / √3 ≈ 0.1848. An empty expectation means no range holds the
    // value, whether it is out of bounds or in another unit.
    const struct {
        const char* name;
        double value;
        const char* unit;
        std::optional<double> expected;
    } cases[] = {
        {"low range, k = 2", 100, "kPa", (0.0001 * 100 + 0.004) / 2},
        {"its lower end", 0, "kPa", 0.004 / 2},
        {"the shared end takes the first range", 200, "kPa", (0.0001 * 200 + 0.004) / 2},
        {"high range, maker's limits", 1500, "kPa", (0.0002 * 1500 + 0.02) / std::sqrt(3.0)},
        {"above every range", 2000.5, "kPa", std::nullopt},
        {"below every range", -0.1, "kPa", std::nullopt},
        {"another unit", 100, "bar", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto u = standardUncertainty(e, c.value, QString::fromUtf8(c.unit));
        // Checks presence first, so a value where none is expected, or the reverse, fails before
        // the dereference below.
        ASSERT_EQ(u.has_value(), c.expected.has_value()) << c.name;
        if (u) {
            // A tolerance of 1e-12 absorbs floating rounding while still catching a wrong range or
            // a wrong divisor.
            EXPECT_NEAR(*u, *c.expected, 1e-12) << c.name;
        }
    }
    // A negative reading counts by its size.
    ReferenceEntry vacuum = e;
    // A range lying below zero. For -50 kPa the factor applies to 50, giving (0.05 + 0.01) / 2 =
    // 0.03.
    vacuum.ranges = {{-100, 0, QStringLiteral("kPa"), 0.001, 0.01, 2}};
    EXPECT_NEAR(*standardUncertainty(vacuum, -50, QStringLiteral("kPa")), (0.05 + 0.01) / 2, 1e-12);
}

TEST(ReferenceProblem, NamesWhatIsWrongWithAnEntry) {
    const struct {
        const char* name;
        // Each case damages one field of an otherwise valid entry. A plain function pointer is
        // enough because none of the lambdas captures anything.
        void (*spoil)(ReferenceEntry&);
        const char* mentions;  // a part of the message
    } cases[] = {
        {"no serial", [](ReferenceEntry& e) { e.serial = QStringLiteral("  "); }, "编号"},
        {"unknown kind", [](ReferenceEntry& e) { e.kind = QStringLiteral("thermometer"); }, "类别"},
        {"due before calibrated", [](ReferenceEntry& e) { e.due = e.calibrated.addDays(-1); },
         "2026-01-09"},
        {"due on the calibration day", [](ReferenceEntry& e) { e.due = e.calibrated; }, "晚于"},
        {"range upside down", [](ReferenceEntry& e) { e.ranges[1].high = 100; }, "第 2 个量程"},
        {"range without unit", [](ReferenceEntry& e) { e.ranges[0].unit.clear(); }, "第 1 个量程"},
        {"negative accuracy", [](ReferenceEntry& e) { e.ranges[0].absolute = -0.1; }, "负数"},
        {"no coverage factor", [](ReferenceEntry& e) { e.ranges[1].coverageFactor = 0; },
         "包含因子"},
        {"not a number", [](ReferenceEntry& e) { e.ranges[0].low = std::nan(""); }, "第 1 个量程"},
    };
    // An empty message means the entry has no problem.
    EXPECT_EQ(referenceProblem(pressureController()), "");
    // Dates are optional: an entry with neither date is still valid, so their order is checked
    // only when they are set.
    ReferenceEntry undated = pressureController();
    undated.calibrated = {};
    undated.due = {};
    EXPECT_EQ(referenceProblem(undated), "");
    // Each case starts from a fresh valid entry, so only its one change can cause the message. The
    // case with due equal to the calibration day is refused too, so due must fall strictly after
    // calibration. A NaN low is caught as a range fault.
    for (const auto& c : cases) {
        ReferenceEntry e = pressureController();
        c.spoil(e);
        // Calls referenceProblem again for the failure text, so a mismatch shows the whole
        // message.
        EXPECT_TRUE(referenceProblem(e).contains(QString::fromUtf8(c.mentions)))
            << c.name << ": " << referenceProblem(e).toStdString();
    }
}

// A record made with the register: the meter overridden past its due date.
CalibrationRecord recordWithReferences() {
    CalibrationRecord r = sampleRecord(QStringLiteral("REF-1"), utcAt("2026-12-14T08:00:00.000Z"));
    ReferenceEntry meter = multimeter();
    // Only the meter has an override reason, so the certificate test can look for that reason in
    // the output.
    meter.overrideReason = QStringLiteral("新表在送检，主管批准使用至 12 月底");
    // The pressure copy gets a fresh id here, and the store tests that add made.references[0] to a
    // register add this very copy.
    r.references = {pressureController(), meter};
    return r;
}

TEST(RecordReferences, RoundTripInJsonAndCsvAndOnlyThenInTheHashedContent) {
    testing::ensureApplication();
    const CalibrationRecord made = recordWithReferences();
    // A JSON round trip must give back an equal record, copies included.
    const ParsedRecord parsed = recordFromJson(toJson(made));
    ASSERT_TRUE(parsed.record) << parsed.error.toStdString();
    EXPECT_EQ(*parsed.record, made);

    // The CSV's column holds the copies, which read back equal.
    const QString csv = QString::fromUtf8(recordsCsv({made}));
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    ASSERT_TRUE(lines[0].endsWith(QStringLiteral(",references")));
    const QString jsonStart = QStringLiteral("\"[");
    // The references column is last and holds a JSON array in a quoted cell. Searching from the
    // end for a quote followed by '[' skips any earlier quoted cells.
    const qsizetype at = lines[1].lastIndexOf(jsonStart);
    ASSERT_GE(at, 0);
    // Drops the opening quote here and the closing one with chop, then undoes CSV quote doubling,
    // so a doubled quote around due becomes a single quote and the cell is plain JSON again.
    QString cell = lines[1].mid(at + 1);
    cell.chop(1);
    cell.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    const ParsedReferences fromCsv =
        referencesFromJson(QJsonDocument::fromJson(cell.toUtf8()).array());
    EXPECT_EQ(fromCsv.error, "");
    EXPECT_EQ(fromCsv.entries, made.references);

    // A record without references is hashed as before: no member of its own.
    CalibrationRecord older = made;
    older.references.clear();
    // QJsonObject keys come back sorted. Comparing the full list also catches an empty references
    // array being written, which would change the hash of every older record.
    const QJsonObject olderContent = QJsonDocument::fromJson(canonicalJson(older)).object();
    EXPECT_EQ(
        olderContent.keys(),
        (QStringList{"audit", "boardId", "dacCodes", "debuggerVersion", "id", "operator",
                     "parameterSet", "parameterSetSha256", "productType", "programVersion", "range",
                     "recorded", "reference", "result", "runs", "station", "utcOffsetSeconds"}));
    // Every field of a copy counts in the hash.
    CalibrationRecord otherReason = made;
    // One nested change per copy: an extra character in the override reason, and a coverage factor
    // moved from √3 to 2.
    otherReason.references[1].overrideReason += QLatin1Char('.');
    CalibrationRecord otherRange = made;
    otherRange.references[0].ranges[1].coverageFactor = 2;
    EXPECT_NE(contentHash(otherReason), contentHash(made));
    EXPECT_NE(contentHash(otherRange), contentHash(made));
    // Dropping the copies changes the hash as well, so copies count as content once a record has
    // any.
    EXPECT_NE(contentHash(older), contentHash(made));
}

TEST(RecordReferences, ABrokenCopyIsRefusedNamingTheMember) {
    QJsonObject object = QJsonDocument::fromJson(toJson(recordWithReferences())).object();
    QJsonArray references = object["references"].toArray();
    QJsonObject first = references[0].toObject();
    // An unparsable date in the first copy. The parse error is expected to name the member in
    // quotes.
    first["due"] = QStringLiteral("31.12.2026");
    // QJsonArray and QJsonObject hold values, so the edited copy has to be written back at each
    // level before the document is rebuilt.
    references[0] = first;
    object["references"] = references;
    const ParsedRecord parsed = recordFromJson(QJsonDocument(object).toJson());
    EXPECT_FALSE(parsed.record);
    EXPECT_TRUE(parsed.error.contains(QStringLiteral("\"due\""))) << parsed.error.toStdString();
}

TEST(RecordReferences, TheCertificateListsTheReferencesWithTheOverrideReason) {
    testing::ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("certificate.pdf"));
    // An empty string from writeCertificate means the PDF was written.
    ASSERT_EQ(writeCertificate(recordWithReferences(), path), "");
    // simplified() collapses whitespace, so text that the PDF extraction broke across lines still
    // matches.
    const QString text = testing::pdfText(path).simplified();
    // The list covers the section heading, both entries' identifiers, certificate numbers and due
    // dates, and the override label with its reason.
    for (const char* shown : {"参考标准", "PACE 5000", "P-5000-117", "CNAS-2026-0815", "2027-01-10",
                              "FL-3321", "Z-7781", "2026-06-01", "超期使用原因", "新表在送检"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;

    // A record made without the register has no such section.
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    ASSERT_EQ(writeCertificate(
                  sampleRecord(QStringLiteral("REF-2"), utcAt("2026-12-14T08:00:00.000Z")), plain),
              "");
    // Absence is checked through one label of that section. If that label changed, this check
    // would pass without testing anything.
    EXPECT_FALSE(testing::pdfText(plain).contains(QStringLiteral("有效期至")));
}

// Backend choice, freshLocation, options and the temporary directory come from
// testing::BackendStores. The open helper adds the expectation that opening succeeds.
class ReferenceStoreTest : public testing::BackendStores {
  protected:
    std::unique_ptr<RecordStore> open(const StoreLocation& where) {
        auto opened = RecordStore::open(where, options);
        EXPECT_TRUE(opened.store) << opened.error.toStdString();
        // Returns null on failure after a non-fatal failure has been recorded, so each test
        // asserts on the result before using it.
        return std::move(opened.store);
    }
};

TEST_P(ReferenceStoreTest, ListsAddsUpdatesAndRetiresEntries) {
    auto store = open(freshLocation());
    ASSERT_TRUE(store);
    const ReferenceEntry pressure = pressureController();
    const ReferenceEntry meter = multimeter();
    ASSERT_EQ(store->addReference(meter), "");
    ASSERT_EQ(store->addReference(pressure), "");
    ReferenceList list = store->references();
    ASSERT_EQ(list.error, "");
    // By kind: the meter before the pressure source; every field read back, √3 too.
    EXPECT_EQ(list.entries, (std::vector{meter, pressure}));

    // An update replaces the whole entry under the same id, including dropping the second range.
    ReferenceEntry recalibrated = pressure;
    recalibrated.calibrated = QDate(2027, 1, 5);
    recalibrated.due = QDate(2028, 1, 5);
    recalibrated.certificateNumber = QStringLiteral("CNAS-2027-0031");
    recalibrated.ranges.pop_back();
    ASSERT_EQ(store->updateReference(recalibrated), "");
    // Retiring hides the meter from the default listing, leaving only the recalibrated entry
    // there.
    ASSERT_EQ(store->retireReference(meter.id), "");
    EXPECT_EQ(store->references().entries, std::vector{recalibrated});
    // Retired stays for history.
    EXPECT_EQ(store->references(true).entries, (std::vector{meter, recalibrated}));

    // Refused, with the register as it was: a second entry of the same id, an invalid entry, a
    // change or a retirement of a retired or unknown entry.
    const struct {
        const char* name;
        QString error;
    } refused[] = {
        {"the same id again", store->addReference(pressure)},
        {"no serial", store->addReference([&] {
             ReferenceEntry e = multimeter();
             e.serial.clear();
             return e;
         }())},
        {"a retired entry changed", store->updateReference(meter)},
        {"retired twice", store->retireReference(meter.id)},
        {"an unknown entry", store->retireReference(QUuid::createUuid())},
    };
    // The refusing calls ran while the array was being initialised, left to right, so the
    // retirement of an unknown id came last. This loop only checks that each one returned a
    // message, and the listing after it shows that none of them changed the register.
    for (const auto& r : refused) EXPECT_NE(r.error, "") << r.name;
    EXPECT_EQ(store->references(true).entries, (std::vector{meter, recalibrated}));
}

TEST_P(ReferenceStoreTest, ARecordKeepsItsCopiesWhateverTheRegisterBecomes) {
    auto store = open(freshLocation());
    ASSERT_TRUE(store);
    CalibrationRecord made = recordWithReferences();
    // Only the pressure copy goes into the register. The meter copy never does, so a record's
    // copies need not be register entries.
    ASSERT_EQ(store->addReference(made.references[0]), "");
    ASSERT_EQ(store->write(made).outcome, WriteOutcome::Stored);
    // An older record, without references.
    const CalibrationRecord older =
        sampleRecord(QStringLiteral("OLD-1"), utcAt("2026-11-01T08:00:00.000Z"));
    ASSERT_EQ(store->write(older).outcome, WriteOutcome::Stored);

    // The register entry is changed in several fields and then retired. None of this may reach the
    // stored record.
    ReferenceEntry changed = made.references[0];
    changed.due = QDate(2030, 1, 1);
    changed.ranges.clear();
    changed.maker = QStringLiteral("Other");
    ASSERT_EQ(store->updateReference(changed), "");
    ASSERT_EQ(store->retireReference(changed.id), "");

    const RecordList list = store->list();
    ASSERT_EQ(list.error, "");
    ASSERT_EQ(list.records.size(), 2u);
    // The stored record carries the hash computed from its parameter set, so the expected record
    // is given the same value before comparing.
    made.parameterSetSha256 = parameterSetHash(made.parameterSet);
    EXPECT_EQ(list.records[0], made);
    // The record written without references reads back with an empty list, not with anything from
    // the register.
    EXPECT_EQ(list.records[1].references, std::vector<ReferenceEntry>{});
    const ChainReport chain = store->verifyChain();
    EXPECT_EQ(chain.error, "");
    // Both records are in the chain and it verifies with no problems.
    EXPECT_EQ(chain.records, 2);
    EXPECT_TRUE(chain.problems.empty());
}

// A store of the version before the register, with a record chained then, becomes one of this
// version: the record reads back whole, without references, and its hash still holds.
TEST_P(ReferenceStoreTest, ARecordChainedBeforeTheRegisterKeepsItsHash) {
    const StoreLocation where = freshLocation();
    const CalibrationRecord older =
        sampleRecord(QStringLiteral("OLD-2"), utcAt("2026-10-01T08:00:00.000Z"));
    QString hashBefore;
    {
        auto opened = Connection::open(where);
        ASSERT_TRUE(opened.connection) << opened.error.toStdString();
        QSqlDatabase db = opened.connection->database();
        // Builds the tables of version 5. The record is inserted with RecordWriter and linked with
        // linkToChain inside one transaction, so its hash is computed by the code of that schema.
        ASSERT_EQ(migrateSchema(db, 5), "");
        // The version-5 tables take a record without references as they always did.
        ASSERT_TRUE(db.transaction());
        RecordWriter writer(db);
        ASSERT_EQ(writer.insert(older).outcome, RecordWriter::Outcome::Inserted);
        ASSERT_EQ(linkToChain(db, older.id), "");
        ASSERT_TRUE(db.commit());
        QSqlQuery hash(db);
        // The hash is read straight from the records table, so it is the value stored at version
        // 5.
        ASSERT_TRUE(hash.exec(QStringLiteral("SELECT content_sha256 FROM records")));
        ASSERT_TRUE(hash.next());
        hashBefore = hash.value(0).toString();
    }
    // This open is what brings the store up to this version before the record is listed.
    auto store = open(where);
    ASSERT_TRUE(store);
    const RecordList list = store->list();
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].references, std::vector<ReferenceEntry>{});
    // Recomputing the hash now must give the version-5 value, which holds only if a record without
    // references hashes with no references member.
    EXPECT_EQ(contentHash(list.records[0]), hashBefore);
    const ChainReport chain = store->verifyChain();
    EXPECT_EQ(chain.records, 1);
    EXPECT_TRUE(chain.problems.empty());
}

// Each backend gets its own instantiation, so the PostgreSQL suite can be named and run apart from
// SQLite. backendName supplies the parameter's name.
INSTANTIATE_TEST_SUITE_P(Sqlite, ReferenceStoreTest, ::testing::Values(Backend::Sqlite),
                         backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, ReferenceStoreTest, ::testing::Values(Backend::Postgres),
                         backendName);

}  // namespace
}  // namespace vantor::records
