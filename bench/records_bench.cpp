// records_bench: the calibration records store with many records in it. Fills it with N
// records of a real calibration's size (2 runs of 5 points, 100 audit entries each, or
// --audit A, a 3 KB parameter set) spread over
// B boards, then measures the history list of one board (the filter by board ID, every record
// whole, newest first) and the write of one record in its own transaction, as the program does
// it. Not a test; scripts/bench-records.sh runs it on an SQLite file and on a PostgreSQL server.
// Usage: records_bench --store PATH|URL [--records N] [--boards B] [--audit A] [--samples S]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>
#include <random>
#include <string>

#include "bench_stats.h"
#include "records/connection.h"
#include "records/record_store.h"
#include "records/record_tables.h"
#include "records/store_location.h"

namespace {

using namespace vantor::records;

QString boardName(int index) {
    return QStringLiteral("VT%1").arg(index, 6, 10, QLatin1Char('0'));
}

CalibrationRecord makeRecord(int board, qint64 recordedMs, const QString& parameterSet,
                             int auditEntries) {
    CalibrationRecord r = newRecord();
    r.boardId = boardName(board);
    r.productType = QStringLiteral("pressure");
    r.range = {0, 2500, QStringLiteral("kPa")};
    r.operatorName = QStringLiteral("operator %1").arg(board % 7);
    r.station = QStringLiteral("bench-%1").arg(board % 3);
    r.recorded = QDateTime::fromMSecsSinceEpoch(recordedMs, Qt::UTC);
    r.utcOffsetSeconds = 8 * 3600;
    r.programVersion = QStringLiteral("vantor 1.0");
    r.debuggerVersion = QStringLiteral("PX27V1.04");
    r.reference = {QStringLiteral("pressure calibrator"), QStringLiteral("SN-0042"),
                   QDate(2027, 3, 31)};
    for (const RunKind kind : {RunKind::AsFound, RunKind::AsLeft}) {
        VerificationRun run{kind, r.recorded.addSecs(-600), 0.1, {}, true};
        for (int i = 0; i < 5; ++i)
            run.points.push_back({625.0 * i, 625.0 * i + 0.01, 4.0 + 4.0 * i, 4.0 + 4.0 * i + 0.002,
                                  0.002, 0.0125, true});
        r.runs.push_back(run);
    }
    r.dacCodes = DacCodes{812, 4017};
    r.parameterSet = parameterSet;
    r.parameterSetSha256 = parameterSetHash(parameterSet);
    // A calibration's writes: the parameters written, the DAC codes, each point acquired.
    for (int i = 0; i < auditEntries; ++i)
        r.audit.push_back({QStringLiteral("parameter.%1").arg(i % 60),
                           QString::number(i * 0.25, 'f', 3), QString::number(i * 0.5, 'f', 3),
                           r.recorded.addMSecs(-600000 + i * 1000)});
    return r;
}

QString parameterSetText() {
    QString text = QStringLiteral("{\n");
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("    \"parameter.%1\": { \"value\": %2, \"unit\": \"kPa\" },\n")
                    .arg(i)
                    .arg(i * 1.25);
    return text + QStringLiteral("    \"block\": \"") + QString(288, QLatin1Char('0')) +
           QStringLiteral("\"\n}\n");
}

int recordCount(QSqlDatabase db) {
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM records")) && query.next()
               ? query.value(0).toInt()
               : -1;
}

void print(const char* what, const vantor::bench::Summary& s) {
    std::printf("%-28s median %8.2f ms  p95 %8.2f ms  max %8.2f ms\n", what, s.median, s.p95,
                s.max);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString store;
    int records = 100000, boards = 1000, samples = 100, audit = 100;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--store")) store = args[i + 1];
        if (args[i] == QLatin1String("--records")) records = args[i + 1].toInt();
        if (args[i] == QLatin1String("--boards")) boards = args[i + 1].toInt();
        if (args[i] == QLatin1String("--samples")) samples = args[i + 1].toInt();
        if (args[i] == QLatin1String("--audit")) audit = args[i + 1].toInt();
    }
    const ParsedLocation location = parseStoreLocation(store);
    if (store.isEmpty() || !location.location || boards < 1 || samples < 1 || audit < 0) {
        std::fprintf(stderr,
                     "usage: records_bench --store PATH|URL [--records N] [--boards B] "
                     "[--audit A] [--samples S]\n");
        return 2;
    }
    StoreOptions options;
    options.localFile = QDir::temp().filePath(QStringLiteral("records_bench_outbox.sqlite"));
    auto opened = RecordStore::open(*location.location, options);
    if (!opened.store) {
        std::fprintf(stderr, "records_bench: %s\n", qPrintable(opened.error));
        return 1;
    }
    const QString parameterSet = parameterSetText();
    const qint64 start = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    std::mt19937 random(7);

    // Filling: a thousand records a transaction, through the store's own statements.
    auto fill = Connection::open(*location.location);
    if (!fill.connection) {
        std::fprintf(stderr, "records_bench: %s\n", qPrintable(fill.error));
        return 1;
    }
    QSqlDatabase db = fill.connection->database();
    const int present = recordCount(db);
    QElapsedTimer timer;
    timer.start();
    {
        RecordWriter writer(db);
        for (int i = present; i < records; ++i) {
            if ((i - present) % 1000 == 0) db.transaction();
            const auto written = writer.insert(
                makeRecord(i % boards, start + qint64(i) * 60000, parameterSet, audit));
            if (written.outcome != RecordWriter::Outcome::Inserted) {
                std::fprintf(stderr, "records_bench: %s\n", qPrintable(written.error));
                return 1;
            }
            if ((i - present) % 1000 == 999 || i == records - 1) db.commit();
        }
    }
    if (records > present)
        std::printf("filled %d records in %.1f s\n", records - present,
                    static_cast<double>(timer.elapsed()) / 1000.0);
    {
        // Settled after the bulk load, as a server is between busy times: statistics taken,
        // and on PostgreSQL the new rows vacuumed and written out, so that neither autovacuum
        // nor the checkpoint of the load falls into the measurement.
        QSqlQuery settle(db);
        if (fill.connection->isPostgres()) {
            settle.exec(QStringLiteral("VACUUM ANALYZE"));
            settle.exec(QStringLiteral("CHECKPOINT"));
        } else {
            settle.exec(QStringLiteral("ANALYZE"));
        }
    }
    std::printf("store %s: %d records, %d boards\n", qPrintable(location.location->displayText()),
                recordCount(db), boards);

    std::vector<double> listMs, writeMs;
    std::size_t listed = 0;
    for (int s = 0; s < samples; ++s) {
        RecordFilter filter;
        filter.boardId = boardName(static_cast<int>(random() % static_cast<unsigned>(boards)));
        timer.start();
        const RecordList list = opened.store->list(filter);
        listMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!list.error.isEmpty()) {
            std::fprintf(stderr, "records_bench: %s\n", qPrintable(list.error));
            return 1;
        }
        listed += list.records.size();
    }
    for (int s = 0; s < samples; ++s) {
        const CalibrationRecord record =
            makeRecord(static_cast<int>(random() % static_cast<unsigned>(boards)),
                       QDateTime::currentMSecsSinceEpoch(), parameterSet, audit);
        timer.start();
        const WriteResult written = opened.store->write(record);
        writeMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (written.outcome != WriteOutcome::Stored) {
            std::fprintf(stderr, "records_bench: %s\n", qPrintable(written.message));
            return 1;
        }
    }
    std::printf("history list of one board (%zu records whole, on average)\n",
                listed / static_cast<std::size_t>(samples));
    print("list by board ID", vantor::bench::summarize(listMs));
    print("write one record", vantor::bench::summarize(writeMs));
    return 0;
}
