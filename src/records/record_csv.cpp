/*
 * Turns calibration records into one CSV text for spreadsheets. recordsCsv writes one header line
 * and then, for each record, one line per point of each run. Each line is built from the same
 * parts in the same order: the record's cells, the run's, the point's, the run's and the point's
 * uncertainty cells, and the references cell. Every cell passes through config::csvCell before the
 * cells are joined with commas. The helpers above it set how many decimals each kind of number
 * gets.
 */
#include "records/record_csv.h"

#include <QJsonDocument>
#include <QStringList>

#include "config/csv_cell.h"
#include "records/record_json.h"

namespace vantor::records {

namespace {

// 33 columns in three blocks: 19 filled by recordCells, 5 by runCells and 9 by pointCells. Their
// order must match the order in which recordsCsv joins those cells.
const QStringList kHeader = {"record_id",
                             "board_id",
                             "product_type",
                             "range_zero",
                             "range_full_scale",
                             "unit",
                             "operator",
                             "station",
                             "recorded_utc",
                             "utc_offset_s",
                             "program_version",
                             "debugger_version",
                             "reference",
                             "reference_serial",
                             "reference_due",
                             "dac_low",
                             "dac_high",
                             "parameter_set_sha256",
                             "record_result",
                             "run",
                             "run_kind",
                             "run_started_utc",
                             "tolerance_pct",
                             "run_result",
                             "point",
                             "input",
                             "reference_value",
                             "expected_ma",
                             "measured_ma",
                             "error_ma",
                             "error_pct",
                             "point_result",
                             "point_reason"};

// The uncertainty, after the columns above: empty where not kept (older records) or not known
// (a component not registered).
const QStringList kUncertaintyHeader = {"decision_rule",      "tur",           "point_decision",
                                        "u_reference_ma",     "u_meter_ma",    "u_resolution_ma",
                                        "u_repeatability_ma", "u_combined_ma", "u_expanded_ma",
                                        "coverage_factor"};

// Numbers as the records window shows them: inputs, reference values, the range and the
// tolerance to at most four decimals, trailing zeros dropped; currents to four decimals and
// errors in % to three.
QString fixed(double value, int decimals) {
    // 'f' always writes exactly this many decimals, so the text always holds a decimal point.
    QString text = QString::number(value, 'f', decimals);
    // For example, -0.00001 at four decimals gives "-0.0000", which reads back as zero and is
    // written "0.0000".
    if (text.toDouble() == 0) text.remove(QLatin1Char('-'));  // a tiny negative shows as zero
    return text;
}

// Trims four fixed decimals to what is needed, for example 12.5 gives "12.5000" and then "12.5",
// and 4 gives "4." and then "4". Because a point is always present, the trimming stops there, so
// 100 stays "100".
QString number(double value) {
    QString text = fixed(value, 4);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

QString milliamps(double value) {
    return fixed(value, 4);
}

QString percentOfSpan(double value) {
    return fixed(value, 3);
}

// Returns one cell for each of kHeader's first 19 columns, in their order. Both DAC cells are
// empty when the record has no DAC codes.
QStringList recordCells(const CalibrationRecord& r) {
    const auto dac = [&](bool low) {
        return r.dacCodes ? QString::number(low ? r.dacCodes->low : r.dacCodes->high) : QString();
    };
    return {r.id.toString(QUuid::WithoutBraces),
            r.boardId,
            r.productType,
            number(r.range.zero),
            number(r.range.fullScale),
            r.range.unit,
            r.operatorName,
            r.station,
            timeText(r.recorded),
            QString::number(r.utcOffsetSeconds),
            r.programVersion,
            r.debuggerVersion,
            r.reference.description,
            r.reference.serial,
            r.reference.certificateDue.toString(Qt::ISODate),
            dac(true),
            dac(false),
            r.parameterSetSha256,
            resultName(r.result())};
}

// Numbers runs from 1, so the first run is written as "1".
QStringList runCells(std::size_t index, const VerificationRun& run) {
    return {QString::number(index + 1), runKindName(run.kind), timeText(run.started),
            number(run.tolerancePercent), resultName(run.passed)};
}

// Numbers points from 1 within their run. The current columns get four decimals, and the error in
// percent gets three.
QStringList pointCells(std::size_t index, const RunPoint& p) {
    return {QString::number(index + 1),    number(p.input),         number(p.reference),
            milliamps(p.expectedMa),       milliamps(p.measuredMa), milliamps(p.errorMa),
            percentOfSpan(p.errorPercent), resultName(p.passed),    p.reason};
}

// A standard uncertainty to six decimals (the resolution's share is some 0.00003 mA).
QString uncertaintyCell(const std::optional<double>& ma) {
    // An unknown component gives an empty cell, not a zero.
    return ma ? fixed(*ma, 6) : QString();
}

// Fills the decision_rule and tur columns, which are the run's part of kUncertaintyHeader. The
// ratio is written to two decimals.
QStringList runUncertaintyCells(const VerificationRun& run) {
    return {run.decisionRule ? QString::fromLatin1(uncertainty::ruleName(*run.decisionRule))
                             : QString(),
            run.testUncertaintyRatio ? fixed(*run.testUncertaintyRatio, 2) : QString()};
}

QStringList pointUncertaintyCells(const RunPoint& p) {
    const QString decision =
        p.decision ? QString::fromLatin1(uncertainty::decisionName(*p.decision)) : QString();
    // Without a budget, the decision cell is kept and the seven budget columns stay empty.
    // Together with the two run cells, that gives 1 + 7 + 2 = 10, matching kUncertaintyHeader.
    if (!p.budget) return QStringList{decision} + QStringList(7);
    const uncertainty::PointBudget& b = *p.budget;
    return {decision,
            uncertaintyCell(b.referenceMa),
            uncertaintyCell(b.meterMa),
            uncertaintyCell(b.resolutionMa),
            uncertaintyCell(b.repeatabilityMa),
            uncertaintyCell(b.combinedMa),
            uncertaintyCell(b.expandedMa),
            number(b.coverageFactor)};
}

// The references the record was made with as one cell: their JSON, compact; empty for none.
QString referencesCell(const CalibrationRecord& r) {
    // The same references JSON that the record's own JSON carries, on one line. The cell is
    // repeated on every line of the record.
    if (r.references.empty()) return {};
    return QString::fromUtf8(
        QJsonDocument(referencesToJson(r.references)).toJson(QJsonDocument::Compact));
}

QString line(const QStringList& cells) {
    QStringList quoted;
    // Each cell is quoted as csvCell decides before joining, so commas or line breaks inside a
    // value do not split it.
    for (const auto& c : cells) quoted << config::csvCell(c);
    return quoted.join(QLatin1Char(','));
}

}  // namespace

// With no records, the result is the BOM and the header line only.
QByteArray recordsCsv(const std::vector<CalibrationRecord>& records) {
    // The register's references as the record keeps them come last.
    QStringList lines{(kHeader + kUncertaintyHeader + QStringList{QStringLiteral("references")})
                          .join(QLatin1Char(','))};
    // Empty cells in the run and point column counts, used for a record with no points.
    const QStringList noRun(5), noPoint(9);
    for (const auto& record : records) {
        // The record's cells are built once and reused on each of its lines.
        const QStringList head = recordCells(record);
        // Stays false when the record has no runs, or only runs without points. In both cases the
        // record falls through to the single line below.
        bool any = false;
        for (std::size_t r = 0; r < record.runs.size(); ++r) {
            const auto& run = record.runs[r];
            for (std::size_t p = 0; p < run.points.size(); ++p) {
                // The order of these parts must follow the header: kHeader, then
                // kUncertaintyHeader, then references.
                lines << line(head + runCells(r, run) + pointCells(p, run.points[p]) +
                              runUncertaintyCells(run) + pointUncertaintyCells(run.points[p]) +
                              QStringList{referencesCell(record)});
                any = true;
            }
        }
        // The uncertainty columns are left empty here, sized from kUncertaintyHeader so the
        // references cell still lands in the last column.
        if (!any)
            lines << line(head + noRun + noPoint + QStringList(kUncertaintyHeader.size()) +
                          QStringList{referencesCell(record)});
    }
    // The lines are joined with CRLF, and one more CRLF ends the last line.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

}  // namespace vantor::records
