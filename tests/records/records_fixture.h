#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/connection.h"
#include "records/record.h"
#include "records/record_store.h"
#include "records/store_location.h"

// What the records tests share: sample records, and the throw-away PostgreSQL server that CTest
// starts (scripts/postgres-for-tests.sh) with a database of its own for each test.
namespace vantor::records::testing {

// A QGuiApplication on the offscreen platform (the certificate needs one; the store does not
// mind), whichever test of the program comes first.
inline void ensureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 3;
    static char name[] = "records_tests";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    static QGuiApplication app(argc, argv);
}

inline QDateTime utcAt(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// A full record: two runs of five points, DAC codes, audit entries, texts with separators,
// quotes and Chinese, so that every column and every escape is exercised.
inline CalibrationRecord sampleRecord(const QString& boardId, const QDateTime& recorded,
                                      bool asLeftPasses = true) {
    CalibrationRecord r = newRecord();
    r.boardId = boardId;
    r.productType = QStringLiteral("压力变送器");
    r.range = {-100.5, 2500.25, QStringLiteral("kPa")};
    r.operatorName = QStringLiteral("Li, \"Wei\"");
    r.station = QStringLiteral("bench-3\nhall B");
    r.recorded = recorded;
    r.utcOffsetSeconds = 8 * 3600;
    r.programVersion = QStringLiteral("vantor 1.0");
    r.debuggerVersion = QStringLiteral("PX27V1.04");
    r.reference = {QStringLiteral("Druck DPI 620"), QStringLiteral("SN-0042"), QDate(2027, 3, 31)};
    for (const RunKind kind : {RunKind::AsFound, RunKind::AsLeft}) {
        VerificationRun run;
        run.kind = kind;
        run.started = recorded.addSecs(kind == RunKind::AsFound ? -600 : -120);
        run.tolerancePercent = 0.1;
        run.passed = kind == RunKind::AsFound ? false : asLeftPasses;
        for (int i = 0; i < 5; ++i) {
            const double input = r.range.zero + (r.range.fullScale - r.range.zero) * i / 4.0;
            const double expected = 4.0 + 4.0 * i;
            const double measured = expected + 0.001 * (i + 1) / 3.0;
            run.points.push_back({input, input + 0.0123, expected, measured, measured - expected,
                                  (measured - expected) / 16.0 * 100.0, i != 3 || run.passed});
        }
        r.runs.push_back(run);
    }
    r.dacCodes = DacCodes{812, 4017};
    r.parameterSet = QStringLiteral("{\n    \"format\": \"vantor-board-configuration\"\n}\n");
    r.parameterSetSha256 = parameterSetHash(r.parameterSet);
    r.audit = {{QStringLiteral("range.zero"), QStringLiteral("0"), QStringLiteral("-100.5"),
                recorded.addSecs(-300)},
               {QStringLiteral("dac.low"), QStringLiteral("800"), QStringLiteral("812"),
                recorded.addSecs(-200)}};
    return r;
}

// The record with its as-found run's second point as a run keeps a current that never settled:
// its last reading, an error inside the tolerance, failed for that reason.
inline CalibrationRecord withUnsettledPoint(CalibrationRecord r) {
    RunPoint& p = r.runs.at(0).points.at(1);
    p.measuredMa = p.expectedMa + 0.001;
    p.errorMa = 0.001;
    p.errorPercent = 0.001 / 16.0 * 100.0;
    p.passed = false;
    p.reason = kReasonNotSettled;
    r.runs[0].passed = false;
    return r;
}

// The sample record as the program keeps it now. As found: guarded acceptance, TUR 3.7 (below
// 4:1), every component known but the first point's scatter, its third point within the guard
// band, its second point never settled (no budget, a fail). As left: simple acceptance, the
// meter not registered, no ratio.
inline CalibrationRecord withUncertainty(CalibrationRecord r) {
    r = withUnsettledPoint(std::move(r));
    VerificationRun& found = r.runs[0];
    found.decisionRule = uncertainty::DecisionRule::Guarded;
    found.testUncertaintyRatio = 3.7;
    VerificationRun& left = r.runs[1];
    left.decisionRule = uncertainty::DecisionRule::Simple;
    for (VerificationRun* run : {&found, &left}) {
        for (std::size_t i = 0; i < run->points.size(); ++i) {
            RunPoint& p = run->points[i];
            if (!p.reason.isEmpty()) {
                p.decision = uncertainty::Decision::Fail;
                continue;
            }
            uncertainty::PointBudget b;
            b.referenceMa = 0.0016 + 0.0001 * static_cast<double>(i);
            if (run == &found) b.meterMa = 0.00127034379729793;
            b.resolutionMa = 0.0000288675134594813;
            if (i != 0) b.repeatabilityMa = 0.0000316227766016838;
            b.combinedMa = 0.002 + 0.0001 * static_cast<double>(i);
            b.expandedMa = 2 * b.combinedMa;
            p.budget = b;
            p.decision = p.passed ? uncertainty::Decision::Pass : uncertainty::Decision::Fail;
        }
    }
    found.points[2].decision = uncertainty::Decision::Conditional;
    found.points[2].passed = false;
    return r;
}

// The server's URL from the state folder the CTest fixture names, when the test runs under it.
inline std::optional<QString> postgresUrl() {
    const QByteArray state = qgetenv("VANTOR_TEST_POSTGRES");
    if (state.isEmpty()) return std::nullopt;
    QFile file(QString::fromLocal8Bit(state) + QStringLiteral("/url"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.readAll()).trimmed();
}

inline StoreLocation locationOf(const QString& url) {
    const ParsedLocation parsed = parseStoreLocation(url);
    EXPECT_TRUE(parsed.location.has_value()) << parsed.error.toStdString();
    return parsed.location.value_or(StoreLocation{});
}

// A database of its own on the server, dropped at the end.
class ScratchDatabase {
  public:
    explicit ScratchDatabase(const QString& serverUrl) : server_(locationOf(serverUrl)) {
        // The name is made here from hex digits; identifiers cannot be bound parameters.
        name_ =
            QStringLiteral("vantor_test_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        run(QStringLiteral("CREATE DATABASE ") + name_);
    }
    ~ScratchDatabase() {
        run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }

    StoreLocation location() const {
        StoreLocation location = server_;
        location.database = name_;
        return location;
    }
    QString url() const { return location().displayText(); }

  private:
    void run(const QString& statement) {
        auto opened = Connection::open(server_);
        ASSERT_TRUE(opened.connection) << opened.error.toStdString();
        QSqlQuery query(opened.connection->database());
        ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
    }
    StoreLocation server_;
    QString name_;
};

// Runs scripts/postgres-for-tests.sh; returns its standard output, fails the test on an error.
inline QString postgresScript(const QString& action, const QString& state) {
    QProcess process;
    process.start(QStringLiteral(VANTOR_POSTGRES_SCRIPT), {action, state});
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << action.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The two kinds of store the tests run against.
enum class Backend { Sqlite, Postgres };

inline void PrintTo(Backend backend, std::ostream* os) {
    *os << (backend == Backend::Sqlite ? "SQLite file" : "PostgreSQL server");
}

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "file" : "server";
}

// Empty databases of the test's kind: SQLite files in a folder of the test's own, or scratch
// databases on the throw-away server ctest starts (skipped without one outside ctest).
class BackendStores : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        ensureApplication();
        ASSERT_TRUE(dir.isValid());
        options.localFile = dir.filePath("local.sqlite");
        if (GetParam() == Backend::Postgres) {
            server = postgresUrl();
            if (!server && qEnvironmentVariableIsSet("VANTOR_TEST_POSTGRES"))
                FAIL() << "the test server's URL is missing (scripts/postgres-for-tests.sh)";
            if (!server) GTEST_SKIP() << "no PostgreSQL server: run it under ctest";
        }
    }

    // A new empty database of the test's kind.
    StoreLocation freshLocation() {
        if (GetParam() == Backend::Sqlite) {
            StoreLocation l;
            l.path = dir.filePath(QStringLiteral("records-%1.sqlite").arg(++files));
            return l;
        }
        scratch.push_back(std::make_unique<ScratchDatabase>(*server));
        return scratch.back()->location();
    }

    QTemporaryDir dir;
    StoreOptions options;
    std::optional<QString> server;
    std::vector<std::unique_ptr<ScratchDatabase>> scratch;
    int files = 0;
};

}  // namespace vantor::records::testing
