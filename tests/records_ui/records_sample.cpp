// records_sample FILE: writes a few calibration records of a bench's week into the SQLite file
// FILE, for screenshots and trying the records window (scripts/screenshot.sh).
#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdio>

#include "records/record.h"
#include "records/record_store.h"

namespace {

using namespace vantor::records;

CalibrationRecord sample(const QString& board, bool temperature, const QDateTime& recorded,
                         const QString& operatorName, bool passes) {
    CalibrationRecord r = newRecord();
    r.boardId = board;
    r.productType = temperature ? QStringLiteral("温度变送器") : QStringLiteral("压力变送器");
    r.range = temperature ? OutputRange{-50, 150, QStringLiteral("°C")}
                          : OutputRange{0, 1600, QStringLiteral("kPa")};
    r.operatorName = operatorName;
    r.station = QStringLiteral("3号工位");
    r.recorded = recorded;
    r.utcOffsetSeconds = 8 * 3600;
    r.programVersion = QStringLiteral("vantor 1.0");
    r.debuggerVersion = QStringLiteral("PX27V1.04");
    r.reference = {
        temperature ? QStringLiteral("Fluke 9142 干体炉") : QStringLiteral("Druck DPI 620"),
        QStringLiteral("SN-0042"), QDate(2027, 3, 31)};
    for (const RunKind kind : {RunKind::AsFound, RunKind::AsLeft}) {
        VerificationRun run;
        run.kind = kind;
        run.started = recorded.addSecs(kind == RunKind::AsFound ? -900 : -180);
        run.tolerancePercent = 0.1;
        run.passed = kind == RunKind::AsLeft && passes;
        for (int i = 0; i < 5; ++i) {
            const double input = r.range.zero + (r.range.fullScale - r.range.zero) * i / 4.0;
            const double expected = 4.0 + 4.0 * i;
            // As found: off by up to 0.3 % of the span; as left: within 0.02 %, or one point out.
            const double error = kind == RunKind::AsFound ? 0.012 * (i + 1) - 0.01
                                 : (!passes && i == 3)    ? 0.0231
                                                          : 0.0008 * (i - 2);
            RunPoint p;
            p.input = input;
            p.reference = input + (temperature ? 0.02 : 0.05);
            p.expectedMa = expected;
            p.measuredMa = expected + error;
            p.errorMa = error;
            p.errorPercent = error / 16.0 * 100.0;
            p.passed = std::abs(p.errorPercent) <= run.tolerancePercent;
            run.points.push_back(p);
        }
        r.runs.push_back(run);
    }
    r.dacCodes = DacCodes{812, 4017};
    r.parameterSet =
        QStringLiteral("{\"format\": \"vantor-board-configuration\", \"board\": \"%1\"}")
            .arg(board);
    // Keyed as the event recorder keys them; write all also writes back what it left as it was.
    r.audit = {
        {QStringLiteral("dac_code_low"), QStringLiteral("800"), QStringLiteral("812"),
         recorded.addSecs(-600)},
        {QStringLiteral("dac_code_high"), QStringLiteral("4000"), QStringLiteral("4017"),
         recorded.addSecs(-590)},
        {QStringLiteral("0x11"), QStringLiteral("0"), QStringLiteral("0"), recorded.addSecs(-590)},
        {QStringLiteral("filter_coefficient"), QStringLiteral("5"), QStringLiteral("5"),
         recorded.addSecs(-400)},
        {QStringLiteral("output_range_full_scale"), QStringLiteral("1000"),
         QString::number(r.range.fullScale), recorded.addSecs(-400)}};
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: records_sample FILE\n");
        return 2;
    }
    StoreLocation location;
    location.path = QString::fromLocal8Bit(argv[1]);
    auto opened = RecordStore::open(location);
    if (!opened.store) {
        std::fprintf(stderr, "records_sample: %s\n", qPrintable(opened.error));
        return 1;
    }
    const QTimeZone bench(8 * 3600);
    const auto at = [&](int day, int hour, int minute) {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute), bench).toUTC();
    };
    const CalibrationRecord records[] = {
        sample(QStringLiteral("22092401"), false, at(7, 9, 12), QStringLiteral("张伟"), true),
        sample(QStringLiteral("22092402"), false, at(7, 10, 5), QStringLiteral("张伟"), true),
        sample(QStringLiteral("22092403"), false, at(7, 14, 40), QStringLiteral("李娜"), false),
        sample(QStringLiteral("22092403"), false, at(8, 9, 30), QStringLiteral("李娜"), true),
        sample(QStringLiteral("23110517"), true, at(9, 11, 2), QStringLiteral("王强"), true),
        sample(QStringLiteral("23110518"), true, at(10, 15, 47), QStringLiteral("王强"), false),
        sample(QStringLiteral("22092404"), false, at(11, 8, 55), QStringLiteral("张伟"), true),
    };
    for (const CalibrationRecord& r : records) {
        const WriteResult written = opened.store->write(r);
        if (written.outcome != WriteOutcome::Stored) {
            std::fprintf(stderr, "records_sample: %s\n", qPrintable(written.message));
            return 1;
        }
    }
    return 0;
}
