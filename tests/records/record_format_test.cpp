#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include "records/record_csv.h"
#include "records/record_json.h"
#include "records_fixture.h"

// The record's result, its JSON and CSV, and the store's URLs.
namespace vantor::records {
namespace {

using testing::sampleRecord;
using testing::utcAt;

TEST(RecordResult, IsTheLastAsLeftRunOrNotVerifiedWithoutAny) {
    struct Case {
        const char* name;
        std::vector<std::pair<RunKind, bool>> runs;
        Result result;
    };
    const std::vector<Case> cases = {
        {"no runs", {}, Result::NotVerified},
        {"as-found only, passing", {{RunKind::AsFound, true}}, Result::Fail},
        {"as-left passes", {{RunKind::AsFound, false}, {RunKind::AsLeft, true}}, Result::Pass},
        {"as-left fails", {{RunKind::AsFound, true}, {RunKind::AsLeft, false}}, Result::Fail},
        {"a later as-left passes",
         {{RunKind::AsLeft, false}, {RunKind::AsLeft, true}},
         Result::Pass},
        {"a later as-left fails",
         {{RunKind::AsLeft, true}, {RunKind::AsLeft, false}},
         Result::Fail},
        {"as-found after the as-left",
         {{RunKind::AsLeft, true}, {RunKind::AsFound, false}},
         Result::Pass},
    };
    for (const auto& c : cases) {
        CalibrationRecord record;
        for (const auto& [kind, passed] : c.runs) {
            VerificationRun run;
            run.kind = kind;
            run.passed = passed;
            record.runs.push_back(run);
        }
        EXPECT_EQ(record.result(), c.result) << c.name;
        EXPECT_EQ(record.passed(), c.result == Result::Pass) << c.name;
    }
    for (const Result r : {Result::Pass, Result::Fail, Result::NotVerified})
        EXPECT_EQ(resultFromName(resultName(r)), r);
    EXPECT_EQ(resultName(Result::NotVerified), "not_verified");
    EXPECT_FALSE(resultFromName(QStringLiteral("ok")));
}

// A record kept before a record could be left unverified says "fail" without any run; it
// stays so, read from JSON (the outbox, the unsaved records) or from the store.
TEST(RecordJson, AnOldRecordWithoutRunsKeepsItsFail) {
    CalibrationRecord old = newRecord();
    old.recorded = utcAt("2025-01-02T03:04:05.000Z");
    QJsonObject o = toJsonObject(old);
    EXPECT_EQ(o["result"].toString(), "not_verified");
    o["result"] = QStringLiteral("fail");
    const ParsedRecord parsed = recordFromJson(QJsonDocument(o).toJson());
    ASSERT_TRUE(parsed.record) << parsed.error.toStdString();
    EXPECT_EQ(parsed.record->result(), Result::Fail);
    EXPECT_EQ(QJsonDocument::fromJson(toJson(*parsed.record)).object()["result"].toString(),
              "fail");
    o["result"] = QStringLiteral("unknown");
    EXPECT_EQ(recordFromJson(QJsonDocument(o).toJson()).error.toStdString(),
              "\"result\" must be pass, fail or not_verified");
}

TEST(RecordJson, ReadsBackEqual) {
    testing::ensureApplication();
    const CalibrationRecord full = sampleRecord("B-1", utcAt("2026-05-04T10:11:12.345Z"));
    CalibrationRecord bare = newRecord();
    bare.recorded = utcAt("2026-05-04T10:11:12.000Z");
    for (const CalibrationRecord& record : {full, bare}) {
        const ParsedRecord parsed = recordFromJson(toJson(record));
        ASSERT_TRUE(parsed.record) << parsed.error.toStdString();
        EXPECT_EQ(*parsed.record, record);
    }
    const QJsonObject o = QJsonDocument::fromJson(toJson(full)).object();
    EXPECT_EQ(o["recorded"].toString(), "2026-05-04T10:11:12.345Z");
    EXPECT_EQ(o["result"].toString(), "pass");
    EXPECT_EQ(o["reference"].toObject()["certificateDue"].toString(), "2027-03-31");
    EXPECT_EQ(o["runs"].toArray()[1].toObject()["kind"].toString(), "as_left");
    EXPECT_TRUE(QJsonDocument::fromJson(toJson(bare)).object()["dacCodes"].isNull());

    const QJsonDocument list = QJsonDocument::fromJson(toJson(std::vector{full, bare}));
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list.array().size(), 2);
}

TEST(RecordJson, RefusesABrokenRecordNamingTheMember) {
    const QJsonObject good = toJsonObject(sampleRecord("B-1", utcAt("2026-05-04T10:11:12.345Z")));
    struct Case {
        const char* member;
        QJsonValue value;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"id", QStringLiteral("not-a-uuid"), "\"id\" must be a UUID"},
        {"boardId", 12, "\"boardId\" must be a text"},
        {"recorded", QStringLiteral("2026-05-04 10:11"), "\"recorded\" must be a UTC time"},
        {"recorded", QStringLiteral("2026-05-04T10:11:12.345"), "\"recorded\" must be a UTC time"},
        {"utcOffsetSeconds", 1.5, "\"utcOffsetSeconds\" must be a whole number"},
        {"runs", QJsonObject{}, "\"runs\" must be a list"},
        {"dacCodes", QStringLiteral("812"), "\"dacCodes\" must be an object or null"},
        {"range", QJsonArray{}, "\"range\" must be an object"},
    };
    for (const auto& c : cases) {
        QJsonObject broken = good;
        broken[QLatin1String(c.member)] = c.value;
        const ParsedRecord parsed = recordFromJson(QJsonDocument(broken).toJson());
        EXPECT_FALSE(parsed.record) << c.member;
        EXPECT_EQ(parsed.error.toStdString(), c.named);
    }
    QJsonObject badKind = good;
    QJsonArray runs = badKind["runs"].toArray();
    QJsonObject run = runs[0].toObject();
    run["kind"] = QStringLiteral("as_was");
    runs[0] = run;
    badKind["runs"] = runs;
    EXPECT_EQ(recordFromJson(QJsonDocument(badKind).toJson()).error.toStdString(),
              "\"kind\" must be as_found or as_left");
    EXPECT_FALSE(recordFromJson("[1, 2]").record);
}

// A CSV line split into cells (quoted cells may hold separators and line breaks).
std::vector<QStringList> parseCsv(const QByteArray& bytes) {
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    std::vector<QStringList> rows(1);
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back() << cell;
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back() << cell;
            cell.clear();
            rows.emplace_back();
            ++i;
        } else {
            cell += c;
        }
    }
    rows.pop_back();  // after the last line break
    return rows;
}

TEST(RecordCsv, OneLinePerPointWithTheRecordsFields) {
    const CalibrationRecord full = sampleRecord("B-1", utcAt("2026-05-04T10:11:12.345Z"), false);
    CalibrationRecord bare = newRecord();
    bare.boardId = QStringLiteral("B-2");
    bare.recorded = utcAt("2026-05-05T00:00:00.000Z");
    const auto rows = parseCsv(recordsCsv({full, bare}));
    ASSERT_EQ(rows.size(), 1u + 10u + 1u);
    const QStringList& header = rows[0];
    for (const auto& row : rows) ASSERT_EQ(row.size(), header.size());
    const auto at = [&](std::size_t row, const char* column) {
        const auto index = header.indexOf(QLatin1String(column));
        EXPECT_GE(index, 0) << column;
        return rows[row].value(index);
    };
    EXPECT_EQ(at(1, "record_id"), full.id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(at(1, "operator"), full.operatorName);  // a comma and quotes
    EXPECT_EQ(at(1, "station"), full.station);        // a line break
    EXPECT_EQ(at(1, "product_type"), full.productType);
    EXPECT_EQ(at(1, "recorded_utc"), "2026-05-04T10:11:12.345Z");
    EXPECT_EQ(at(1, "record_result"), "fail");
    EXPECT_EQ(at(1, "run_kind"), "as_found");
    EXPECT_EQ(at(6, "run_kind"), "as_left");
    EXPECT_EQ(at(6, "run"), "2");
    EXPECT_EQ(at(7, "point"), "2");
    EXPECT_EQ(at(9, "point_result"), "fail");
    // Numbers as the records window shows them.
    EXPECT_EQ(at(7, "measured_ma"), "8.0007");
    EXPECT_EQ(at(7, "input"), "549.6875");
    EXPECT_EQ(at(1, "dac_low"), "812");
    EXPECT_EQ(at(11, "board_id"), "B-2");
    EXPECT_EQ(at(11, "dac_low"), "");
    EXPECT_EQ(at(11, "run_kind"), "");
    EXPECT_EQ(at(11, "point"), "");
    EXPECT_EQ(at(11, "record_result"), "not_verified");
}

TEST(RecordCsv, TextsAreNeverFormulasAndNumbersAreWrittenAsShown) {
    CalibrationRecord r =
        sampleRecord("=HYPERLINK(\"http://x\")", utcAt("2026-05-04T10:11:12.345Z"));
    r.operatorName = QStringLiteral("@admin");
    r.station = QStringLiteral("\t+cmd");
    r.reference.serial = QStringLiteral("-2+3");
    r.utcOffsetSeconds = -5 * 3600;
    r.range = {0.1, 100, QStringLiteral("kPa")};
    RunPoint& point = r.runs[0].points[0];
    point.input = 0.1;
    point.reference = 0.1 + 0.2;
    point.expectedMa = 4;
    point.measuredMa = 3.988;
    point.errorMa = -0.012;
    point.errorPercent = -0.075;
    const QByteArray csv = recordsCsv({r});
    const auto rows = parseCsv(csv);
    ASSERT_GE(rows.size(), 2u);
    const auto at = [&](const char* column) {
        const auto index = rows[0].indexOf(QLatin1String(column));
        EXPECT_GE(index, 0) << column;
        return rows[1].value(index).toStdString();
    };
    EXPECT_EQ(at("board_id"), "'=HYPERLINK(\"http://x\")");
    EXPECT_EQ(at("operator"), "'@admin");
    EXPECT_EQ(at("station"), "'\t+cmd");
    EXPECT_EQ(at("reference_serial"), "'-2+3");
    // Negative numbers are numbers, not formulas: written as they are.
    EXPECT_EQ(at("utc_offset_s"), "-18000");
    EXPECT_EQ(at("error_ma"), "-0.0120");
    EXPECT_EQ(at("error_pct"), "-0.075");
    EXPECT_EQ(at("range_zero"), "0.1");
    EXPECT_EQ(at("input"), "0.1");
    EXPECT_EQ(at("reference_value"), "0.3");
    EXPECT_EQ(at("expected_ma"), "4.0000");
    EXPECT_EQ(at("measured_ma"), "3.9880");
    EXPECT_EQ(at("tolerance_pct"), "0.1");
    EXPECT_FALSE(csv.contains("0.10000000000000001"));
    EXPECT_TRUE(csv.contains(",-0.0120,")) << "a number cell quoted";
}

TEST(StoreLocationText, RefusesWhatIsNeitherAFullUrlNorAFilePath) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.sqlite")).constData(), 0600), 0);
    const struct {
        QString text;
        const char* reason;  // a part of the message
    } cases[] = {
        {QStringLiteral("sqlite:/x.sqlite"), "sqlite:// needs a path"},
        {QStringLiteral("sqlite:"), "sqlite:// needs a path"},
        {QStringLiteral("sqlite://"), "sqlite:// needs a path"},
        {QStringLiteral("sqlite:x.sqlite"), "sqlite:// needs a path"},
        {QStringLiteral("postgresql:/cal:topsecret@h/records"), "expected postgresql://"},
        {QStringLiteral("ftp://cal:topsecret@h/records"), "use postgresql://, sqlite://"},
        {QStringLiteral("c:records.sqlite"), "use postgresql://, sqlite://"},
        {"sqlite://" + folder, "is a folder, not a records file"},
        {folder, "is a folder, not a records file"},
        {"sqlite://" + dir.filePath("new/"), "names a folder, not a records file"},
        {"sqlite://" + dir.filePath("pipe.sqlite"), "is a FIFO, not a records file"},
    };
    for (const auto& c : cases) {
        const ParsedLocation parsed = parseStoreLocation(c.text);
        EXPECT_FALSE(parsed.location) << c.text.toStdString();
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.reason)))
            << c.text.toStdString() << ": " << parsed.error.toStdString();
        EXPECT_FALSE(parsed.error.contains("topsecret")) << parsed.error.toStdString();
    }
}

// Why a point failed goes with it into JSON and CSV; records written before points had a reason
// read back without one.
TEST(RecordReason, APointThatNeverSettledKeepsItsReason) {
    testing::ensureApplication();
    const CalibrationRecord r =
        testing::withUnsettledPoint(sampleRecord("B-1", utcAt("2026-05-04T10:11:12.345Z")));
    const ParsedRecord parsed = recordFromJson(toJson(r));
    ASSERT_TRUE(parsed.record) << parsed.error.toStdString();
    EXPECT_EQ(*parsed.record, r);
    const auto pointOf = [](const QJsonObject& record, int run, int point) {
        return record["runs"].toArray()[run].toObject()["points"].toArray()[point].toObject();
    };
    const QJsonObject o = toJsonObject(r);
    EXPECT_EQ(pointOf(o, 0, 1)["reason"].toString(), "not_settled");
    EXPECT_FALSE(pointOf(o, 0, 0).contains("reason"));

    // As an older program wrote it (the outbox may still hold one): no member, no reason.
    QJsonObject older = o;
    QJsonArray runs = older["runs"].toArray();
    QJsonObject run = runs[0].toObject();
    QJsonArray points = run["points"].toArray();
    QJsonObject point = points[1].toObject();
    point.remove("reason");
    const auto withPoint = [&](const QJsonObject& p) {
        points[1] = p;
        run["points"] = points;
        runs[0] = run;
        older["runs"] = runs;
        return recordFromJson(QJsonDocument(older).toJson());
    };
    const ParsedRecord without = withPoint(point);
    ASSERT_TRUE(without.record) << without.error.toStdString();
    EXPECT_EQ(without.record->runs[0].points[1].reason, "");
    point["reason"] = 5;
    EXPECT_EQ(withPoint(point).error.toStdString(), "\"reason\" must be a text");

    const auto rows = parseCsv(recordsCsv({r}));
    ASSERT_EQ(rows.size(), 1u + 10u);
    const auto reason = rows[0].indexOf(QLatin1String("point_reason"));
    const auto result = rows[0].indexOf(QLatin1String("point_result"));
    ASSERT_GE(reason, 0);
    EXPECT_EQ(rows[2][reason], "not_settled");
    EXPECT_EQ(rows[2][result], "fail");
    for (const std::size_t other : {1u, 3u, 6u}) EXPECT_EQ(rows[other][reason], "") << other;

    EXPECT_EQ(reasonText(kReasonNotSettled), QStringLiteral("未稳定"));
    EXPECT_EQ(reasonText(QStringLiteral("drifting")), QStringLiteral("drifting"));
}

TEST(StoreLocationText, ParsesUrlsAndPathsAndNeverShowsThePassword) {
    struct Case {
        const char* text;
        bool postgres;
        const char* host;
        int port;
        const char* user;
        const char* password;
        const char* database;
        const char* path;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"postgresql://cal@db.lab:6543/records", true, "db.lab", 6543, "cal", "", "records", "",
         "postgresql://cal@db.lab:6543/records"},
        {"postgres://cal:s%40cret@127.0.0.1/records", true, "127.0.0.1", 5432, "cal", "s@cret",
         "records", "", "postgresql://cal@127.0.0.1:5432/records"},
        {"postgresql://db.lab/records", true, "db.lab", 5432, "", "", "records", "",
         "postgresql://db.lab:5432/records"},
        {"sqlite:///var/lib/vantor/r.sqlite", false, "", 5432, "", "", "",
         "/var/lib/vantor/r.sqlite", "/var/lib/vantor/r.sqlite"},
        {"records/here.sqlite", false, "", 5432, "", "", "", "records/here.sqlite",
         "records/here.sqlite"},
    };
    for (const auto& c : cases) {
        const ParsedLocation parsed = parseStoreLocation(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.location) << c.text << ": " << parsed.error.toStdString();
        const StoreLocation& l = *parsed.location;
        EXPECT_EQ(l.kind == StoreLocation::Kind::Postgres, c.postgres) << c.text;
        EXPECT_EQ(l.host, c.host) << c.text;
        EXPECT_EQ(l.port, c.port) << c.text;
        EXPECT_EQ(l.user, c.user) << c.text;
        EXPECT_EQ(l.password, c.password) << c.text;
        EXPECT_EQ(l.database, c.database) << c.text;
        EXPECT_EQ(l.path, c.path) << c.text;
        EXPECT_EQ(l.displayText(), c.shown) << c.text;
    }

    for (const char* bad : {"postgresql://cal:topsecret@/records", "postgresql://cal:topsecret@h",
                            "postgresql://cal:topsecret@h/a/b", "mysql://h/db", "sqlite://"}) {
        const ParsedLocation parsed = parseStoreLocation(QString::fromLatin1(bad));
        EXPECT_FALSE(parsed.location) << bad;
        EXPECT_FALSE(parsed.error.isEmpty()) << bad;
        EXPECT_FALSE(parsed.error.contains("topsecret")) << parsed.error.toStdString();
    }
    const ParsedLocation byDefault = parseStoreLocation({});
    ASSERT_TRUE(byDefault.location);
    EXPECT_EQ(byDefault.location->path, defaultRecordsFile());
    EXPECT_TRUE(byDefault.location->path.endsWith("/records.sqlite"));
}

}  // namespace
}  // namespace vantor::records
