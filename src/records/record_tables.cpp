/*
 * Writes calibration records into the records, runs, points, audit and record_references tables,
 * and reads them back whole. RecordWriter prepares its statements once for a database, checking
 * which optional columns its schema has: the uncertainty columns, and the certificate columns from
 * kCertificateSchemaVersion on. insert writes the parent row with ON CONFLICT DO NOTHING, so a
 * known id yields AlreadyStored and no children are written. selectRecords and selectChainRange
 * both go through selectMatching. It reads the record rows first, then each child table with one
 * query, placing every child row at its stored index. Since the optional columns are detected per
 * database, a database part-way through migration can still be read and written.
 */
#include "records/record_tables.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include "records/certificate_numbers.h"
#include "records/schema.h"

namespace vantor::records {

namespace {

// Times are kept as milliseconds since the epoch; utc turns them back into a UTC QDateTime, so
// only the instant survives.
qint64 ms(const QDateTime& time) {
    return time.toMSecsSinceEpoch();
}

QDateTime utc(const QVariant& value) {
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

// Prefixes the driver's message with what failed, e.g. "cannot read the records: <driver text>".
QString failure(const char* what, const QSqlQuery& query) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), query.lastError().text().trimmed());
}

// Up to this many records, their children are read by the records' ids.
constexpr std::size_t kRecordsNamedById = 500;

// Splits on single spaces: "record_id run_index" gives {"record_id", "run_index"}.
QStringList columns(const char* names) {
    return QString::fromLatin1(names).split(u' ');
}

// ---- the uncertainty columns (schema 6): NULL where a value was not kept ----

QVariant nullableNumber(const std::optional<double>& value) {
    // An absent value becomes a NULL of type Double rather than an untyped NULL.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// NULL itself (bindAll keeps a null text as an empty one).
QVariant nullableName(const char* name) {
    return name ? QVariant(QString::fromLatin1(name)) : QVariant();
}

// NULL gives nullopt; anything else is converted to double.
std::optional<double> numberOrNone(const QVariant& value) {
    if (value.isNull()) return std::nullopt;
    return value.toDouble();
}

// The run's decision rule and test uncertainty ratio.
QVariantList runUncertaintyValues(const VerificationRun& run) {
    // The rule's name or NULL, then the ratio or NULL, matching the order of the columns
    // decision_rule and tur.
    return {nullableName(run.decisionRule ? uncertainty::ruleName(*run.decisionRule) : nullptr),
            nullableNumber(run.testUncertaintyRatio)};
}

// Reads two columns from first on: the rule's name, then the ratio (nullopt when NULL).
void readRunUncertainty(VerificationRun& run, const QSqlQuery& q, int first) {
    run.decisionRule = uncertainty::ruleFromName(q.value(first).toString().toStdString());
    run.testUncertaintyRatio = numberOrNone(q.value(first + 1));
}

// The point's budget (reference, meter, resolution, repeatability, combined, expanded, k) and
// its decision.
QVariantList pointUncertaintyValues(const RunPoint& p) {
    // Eight values in the order of pointUncertaintyColumns. Without a budget the first seven are
    // NULL. With one, resolution, combined, expanded and k are always stored, while reference,
    // meter and repeatability may each still be NULL.
    const auto& b = p.budget;
    return {nullableNumber(b ? b->referenceMa : std::nullopt),
            nullableNumber(b ? b->meterMa : std::nullopt),
            nullableNumber(b ? std::optional(b->resolutionMa) : std::nullopt),
            nullableNumber(b ? b->repeatabilityMa : std::nullopt),
            nullableNumber(b ? std::optional(b->combinedMa) : std::nullopt),
            nullableNumber(b ? std::optional(b->expandedMa) : std::nullopt),
            nullableNumber(b ? std::optional(b->coverageFactor) : std::nullopt),
            nullableName(p.decision ? uncertainty::decisionName(*p.decision) : nullptr)};
}

// Reads the eight columns from first on, in the order pointUncertaintyColumns names them. The
// decision is read whether or not a budget is present.
void readPointUncertainty(RunPoint& p, const QSqlQuery& q, int first) {
    // A budget is kept whole: its expanded uncertainty says whether there is one.
    if (!q.value(first + 5).isNull()) {
        uncertainty::PointBudget b;
        b.referenceMa = numberOrNone(q.value(first));
        b.meterMa = numberOrNone(q.value(first + 1));
        b.resolutionMa = q.value(first + 2).toDouble();
        b.repeatabilityMa = numberOrNone(q.value(first + 3));
        b.combinedMa = q.value(first + 4).toDouble();
        b.expandedMa = q.value(first + 5).toDouble();
        b.coverageFactor = q.value(first + 6).toDouble();
        p.budget = b;
    }
    p.decision = uncertainty::decisionFromName(q.value(first + 7).toString().toStdString());
}

// Whether the tables have the uncertainty columns: a migration older than their step reads and
// writes the records without them (the chain's step reads the records kept before).
bool hasUncertaintyColumns(QSqlDatabase db) {
    // Both tables must have their columns; a database with only one of them is treated as having
    // neither.
    return db.record(QStringLiteral("runs")).contains(QStringLiteral("decision_rule")) &&
           db.record(QStringLiteral("points")).contains(QStringLiteral("u_expanded_ma"));
}

// The columns the reader takes, or nothing.
QString runUncertaintyColumns(bool present, const QString& prefix = {}) {
    // With prefix "c." this gives ", c.decision_rule, c.tur", appended after the fixed columns of
    // a select.
    if (!present) return {};
    return QStringLiteral(", %1decision_rule, %1tur").arg(prefix);
}
QString pointUncertaintyColumns(bool present, const QString& prefix = {}) {
    if (!present) return {};
    return QStringLiteral(
               ", %1u_reference_ma, %1u_meter_ma, %1u_resolution_ma, %1u_repeatability_ma, "
               "%1u_combined_ma, %1u_expanded_ma, %1coverage_factor, %1decision")
        .arg(prefix);
}

// A WHERE clause over records r for the filter, with its values in order.
struct Condition {
    QString sql;
    QVariantList values;
};

// Each set field adds one term and one value, in the same order. A filter with boardId "B1" and
// since gives " WHERE r.board_id = ? AND r.recorded_ms >= ?" with {"B1", ms(since)}. since is
// inclusive and until exclusive. An empty filter gives an empty clause.
Condition conditionFor(const RecordFilter& filter) {
    QStringList parts;
    Condition c;
    if (!filter.boardId.isEmpty()) {
        parts << QStringLiteral("r.board_id = ?");
        c.values << filter.boardId;
    }
    if (filter.since) {
        parts << QStringLiteral("r.recorded_ms >= ?");
        c.values << ms(*filter.since);
    }
    if (filter.until) {
        parts << QStringLiteral("r.recorded_ms < ?");
        c.values << ms(*filter.until);
    }
    if (filter.result) {
        parts << QStringLiteral("r.result = ?");
        c.values << resultName(*filter.result);
    }
    if (filter.id) {
        // Ids are kept as RecordWriter writes them: lower-case, without braces.
        parts << QStringLiteral("r.id = ?");
        c.values << filter.id->toString(QUuid::WithoutBraces);
    }
    if (!parts.isEmpty()) c.sql = QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    return c;
}

// The certificate's columns from `first` on: number, conditions, method, approval; each stays
// empty where the record has none (records of schema 7 and older).
void readCertificateColumns(CalibrationRecord& r, const QSqlQuery& q, int first) {
    // Layout from first: prefix, sequence, temperature, humidity, method name, method version,
    // approver, approved time, approved hash. A number is read only when its prefix is not NULL, a
    // method only when its name is not, and an approval only when the LEFT JOIN found an approver.
    if (!q.value(first).isNull())
        r.certificateNumber =
            CertificateNumber{q.value(first).toString(), q.value(first + 1).toLongLong()};
    if (!q.value(first + 2).isNull()) r.environment.temperatureC = q.value(first + 2).toDouble();
    if (!q.value(first + 3).isNull()) r.environment.humidityPercent = q.value(first + 3).toDouble();
    if (!q.value(first + 4).isNull())
        r.method = {q.value(first + 4).toString(), q.value(first + 5).toString()};
    if (!q.value(first + 6).isNull())
        r.approval = Approval{q.value(first + 6).toString(), utc(q.value(first + 7)),
                              q.value(first + 8).toString()};
}

// The records matching `where`, whole, in `order`.
RecordList selectMatching(QSqlDatabase db, const Condition& where, const QString& order);

}  // namespace

// The runs and points column lists grow by the uncertainty columns when the database has them, and
// insert appends the matching values under the same flag, so each row's length always equals its
// column list.
RecordWriter::RecordWriter(QSqlDatabase db)
    : uncertainty_(hasUncertaintyColumns(db)),
      db_(db),
      record_(db),
      runs_(db, QStringLiteral("runs"),
            columns("record_id run_index kind started_ms tolerance_pct passed") +
                (uncertainty_ ? columns("decision_rule tur") : QStringList())),
      points_(db, QStringLiteral("points"),
              columns("record_id run_index point_index input_value reference_value expected_ma "
                      "measured_ma error_ma error_pct passed reason") +
                  (uncertainty_ ? columns("u_reference_ma u_meter_ma u_resolution_ma "
                                          "u_repeatability_ma u_combined_ma u_expanded_ma "
                                          "coverage_factor decision")
                                : QStringList())),
      audit_(db, QStringLiteral("audit"),
             columns("record_id entry_index field_key old_value new_value at_ms")),
      references_(db, QStringLiteral("record_references"),
                  columns("record_id entry_index reference_json")),
      certificate_(db) {
    // Prepared once for the writer's lifetime. The twenty placeholders follow the order of the
    // bindAll call in insert. Because of ON CONFLICT (id) DO NOTHING, inserting an existing id
    // affects no rows, and insert reports that as AlreadyStored.
    prepared_ = record_.prepare(QStringLiteral(
        "INSERT INTO records (id, board_id, product_type, range_zero, range_full_scale, "
        "range_unit, operator_name, station, recorded_ms, utc_offset_s, program_version, "
        "debugger_version, reference_description, reference_serial, reference_due, dac_low, "
        "dac_high, parameter_set, parameter_set_sha256, result) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (id) DO NOTHING"));
    // prepared_ stays false, so every later insert returns this same error without touching the
    // database.
    if (!prepared_) {
        prepareError_ = failure("cannot prepare the record statement", record_);
        return;
    }
    // A database of an older schema (only tests write to one) takes the record without them.
    certificateColumns_ = schemaVersion(db) >= kCertificateSchemaVersion;
    // The UPDATE is prepared only when the schema has the certificate columns; failing to prepare
    // it disables the writer as a whole.
    if (certificateColumns_ &&
        !certificate_.prepare(QStringLiteral(
            "UPDATE records SET env_temperature_c = ?, env_humidity_pct = ?, method_name = ?, "
            "method_version = ? WHERE id = ?"))) {
        prepared_ = false;
        prepareError_ = failure("cannot prepare the record statements", certificate_);
    }
}

// Writes the parent row first, and the children only when that row is new. The first error returns
// Failed; RecordStore::commit then rolls the transaction back, so no half-written record stays.
RecordWriter::Result RecordWriter::insert(const CalibrationRecord& r) {
    if (!prepared_) return {Outcome::Failed, prepareError_};
    const QString id = r.id.toString(QUuid::WithoutBraces);
    // A NULL of type Int for both DAC columns when the record has no DAC codes; the reader treats
    // a NULL low code as no codes.
    const QVariant noCode{QMetaType(QMetaType::Int)};
    bindAll(record_, {id,
                      r.boardId,
                      r.productType,
                      r.range.zero,
                      r.range.fullScale,
                      r.range.unit,
                      r.operatorName,
                      r.station,
                      ms(r.recorded),
                      r.utcOffsetSeconds,
                      r.programVersion,
                      r.debuggerVersion,
                      r.reference.description,
                      r.reference.serial,
                      r.reference.certificateDue.toString(Qt::ISODate),
                      r.dacCodes ? QVariant(r.dacCodes->low) : noCode,
                      r.dacCodes ? QVariant(r.dacCodes->high) : noCode,
                      r.parameterSet,
                      r.parameterSetSha256,
                      resultName(r.result())});
    if (!record_.exec()) return {Outcome::Failed, failure("cannot write the record", record_)};
    // No row inserted means the id is already stored. The children are skipped so that a record
    // sent again is not doubled.
    if (record_.numRowsAffected() == 0) return {Outcome::AlreadyStored, {}};

    std::vector<QVariantList> runs, points, audit;
    // Run, point and entry indexes are vector positions; the reader puts each row back at that
    // same position.
    for (int runIndex = 0; runIndex < static_cast<int>(r.runs.size()); ++runIndex) {
        const VerificationRun& run = r.runs[static_cast<std::size_t>(runIndex)];
        // passed is stored as 1 or 0; the uncertainty values follow only when the table has their
        // columns.
        runs.push_back(QVariantList{id, runIndex, runKindName(run.kind), ms(run.started),
                                    run.tolerancePercent, run.passed ? 1 : 0} +
                       (uncertainty_ ? runUncertaintyValues(run) : QVariantList()));
        for (int pointIndex = 0; pointIndex < static_cast<int>(run.points.size()); ++pointIndex) {
            const RunPoint& p = run.points[static_cast<std::size_t>(pointIndex)];
            points.push_back(QVariantList{id, runIndex, pointIndex, p.input, p.reference,
                                          p.expectedMa, p.measuredMa, p.errorMa, p.errorPercent,
                                          p.passed ? 1 : 0, p.reason} +
                             (uncertainty_ ? pointUncertaintyValues(p) : QVariantList()));
        }
    }
    for (int index = 0; index < static_cast<int>(r.audit.size()); ++index) {
        const AuditEntry& e = r.audit[static_cast<std::size_t>(index)];
        audit.push_back({id, index, e.key, e.oldValue, e.newValue, ms(e.at)});
    }
    // The references as the record keeps them, one row each (a database of an older schema,
    // without their table, still takes records without them).
    std::vector<QVariantList> references;
    // Each reference becomes one row holding its compact JSON object; the reader parses it back
    // one object at a time.
    for (int index = 0; index < static_cast<int>(r.references.size()); ++index) {
        const QJsonObject copy = referenceToJson(r.references[static_cast<std::size_t>(index)]);
        references.push_back(
            {id, index, QString::fromUtf8(QJsonDocument(copy).toJson(QJsonDocument::Compact))});
    }
    // Tables are written in a fixed order and stop at the first error, which insert returns as
    // Failed.
    QString error = runs_.insert(runs);
    if (error.isEmpty()) error = points_.insert(points);
    if (error.isEmpty()) error = audit_.insert(audit);
    if (error.isEmpty()) error = references_.insert(references);
    if (!error.isEmpty()) return {Outcome::Failed, error};

    // ---- the certificate's data: conditions, method, number; NULL where not recorded ----
    if (!certificateColumns_) return {Outcome::Inserted, {}};
    // Only a record with recorded conditions or a recorded method runs the UPDATE. Otherwise those
    // columns keep whatever the INSERT left them, since it does not name them.
    if (r.environment.recorded() || r.method.recorded()) {
        const auto number = [](const std::optional<double>& v) {
            return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
        };
        // With a method recorded, a null text is stored as "" so that method_name is not NULL: the
        // reader takes NULL there to mean no method. Without a method, both texts are NULL.
        const auto text = [&](const QString& v) {
            return r.method.recorded() ? QVariant(v.isNull() ? QStringLiteral("") : v)
                                       : QVariant(QMetaType(QMetaType::QString));
        };
        // Bound in placeholder order: temperature, humidity, name, version, and the id last for
        // the WHERE.
        for (const QVariant& value :
             {number(r.environment.temperatureC), number(r.environment.humidityPercent),
              text(r.method.name), text(r.method.version), QVariant(id)})
            certificate_.addBindValue(value);
        if (!certificate_.exec())
            return {Outcome::Failed,
                    failure("cannot write the conditions and the method", certificate_)};
    }
    // The certificate number is written last, by numberRecord, and only when the record has one.
    if (r.certificateNumber) error = numberRecord(db_, r.id, *r.certificateNumber);
    if (!error.isEmpty()) return {Outcome::Failed, error};
    return {Outcome::Inserted, {}};
}

// Newest first; records with the same time are ordered by id, so the order is stable.
RecordList selectRecords(QSqlDatabase db, const RecordFilter& filter) {
    return selectMatching(db, conditionFor(filter), QStringLiteral("r.recorded_ms DESC, r.id"));
}

// Both ends are included; rows come in chain order.
RecordList selectChainRange(QSqlDatabase db, qint64 first, qint64 last) {
    return selectMatching(db, {QStringLiteral(" WHERE r.chain_seq BETWEEN ? AND ?"), {first, last}},
                          QStringLiteral("r.chain_seq"));
}

// Sorted by board, then time, then id, so each board's history is contiguous and oldest first. A
// result name that cannot be read counts as Fail.
CalibrationEntries selectCalibrationEntries(QSqlDatabase db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, board_id, product_type, recorded_ms, utc_offset_s, "
                                   "result FROM records ORDER BY board_id, recorded_ms, id")))
        return {{}, failure("cannot read the records", query)};
    CalibrationEntries out;
    while (query.next())
        out.entries.push_back({QUuid::fromString(query.value(0).toString()),
                               query.value(1).toString(), query.value(2).toString(),
                               utc(query.value(3)), query.value(4).toInt(),
                               resultFromName(query.value(5).toString()).value_or(Result::Fail)});
    return out;
}

namespace {

// Reads the matching record rows, then their runs, points, audit entries and references. Any error
// returns an empty list with that error, never a partial one.
RecordList selectMatching(QSqlDatabase db, const Condition& where, const QString& order) {
    RecordList list;
    // indexOf maps a record's id text to its position in list.records; child rows find their
    // record through it.
    QHash<QString, std::size_t> indexOf;
    QHash<QUuid, QString> keptResults;
    const bool uncertainty = hasUncertaintyColumns(db);

    // The certificate's columns are there from schema 8 on; a migration before it reads without.
    const bool certificateColumns = schemaVersion(db) >= kCertificateSchemaVersion;
    QSqlQuery records(db);
    records.setForwardOnly(true);
    // The approvals table is LEFT JOINed, so a record without an approval is still returned, with
    // NULLs in the approval columns.
    records.prepare(
        QStringLiteral("SELECT r.id, r.board_id, r.product_type, r.range_zero, "
                       "r.range_full_scale, r.range_unit, r.operator_name, r.station, "
                       "r.recorded_ms, r.utc_offset_s, r.program_version, r.debugger_version, "
                       "r.reference_description, r.reference_serial, r.reference_due, "
                       "r.dac_low, r.dac_high, r.parameter_set, r.parameter_set_sha256, "
                       "r.result") +
        (certificateColumns
             ? QStringLiteral(", r.certificate_prefix, r.certificate_seq, r.env_temperature_c, "
                              "r.env_humidity_pct, r.method_name, r.method_version, a.approver, "
                              "a.approved_ms, a.record_sha256 FROM records r LEFT JOIN approvals "
                              "a ON a.record_id = r.id")
             : QStringLiteral(" FROM records r")) +
        where.sql + QStringLiteral(" ORDER BY ") + order);
    // Binds the condition's values in the order its placeholders appear.
    bindAll(records, where.values);
    if (!records.exec()) return {{}, failure("cannot read the records", records)};
    while (records.next()) {
        CalibrationRecord r;
        const QString id = records.value(0).toString();
        r.id = QUuid::fromString(id);
        r.boardId = records.value(1).toString();
        r.productType = records.value(2).toString();
        r.range = {records.value(3).toDouble(), records.value(4).toDouble(),
                   records.value(5).toString()};
        r.operatorName = records.value(6).toString();
        r.station = records.value(7).toString();
        r.recorded = utc(records.value(8));
        r.utcOffsetSeconds = records.value(9).toInt();
        r.programVersion = records.value(10).toString();
        r.debuggerVersion = records.value(11).toString();
        r.reference = {records.value(12).toString(), records.value(13).toString(),
                       QDate::fromString(records.value(14).toString(), Qt::ISODate)};
        // A NULL low DAC code means the record has no DAC codes.
        if (!records.value(15).isNull())
            r.dacCodes = DacCodes{records.value(15).toInt(), records.value(16).toInt()};
        r.parameterSet = records.value(17).toString();
        r.parameterSetSha256 = records.value(18).toString();
        // The stored result text is kept aside and compared at the end with the result the runs
        // give.
        keptResults.insert(r.id, records.value(19).toString());
        // 20 is the first column after result, where the certificate columns begin.
        if (certificateColumns) readCertificateColumns(r, records, 20);
        indexOf.insert(id, list.records.size());
        list.records.push_back(std::move(r));
    }
    // With no records there are no children to read, so the child queries are skipped.
    if (list.records.empty()) return list;

    // The children of the same records. A few records (a board's history) are named by their
    // ids, which a server looks up by the children's keys; many are found again by the same
    // filter, in one pass over the children.
    Condition ofChildren{QStringLiteral(" JOIN records r ON r.id = c.record_id") + where.sql,
                         where.values};
    if (list.records.size() <= kRecordsNamedById) {
        QStringList marks;
        ofChildren.values.clear();
        for (const CalibrationRecord& r : list.records) {
            marks << QStringLiteral("?");
            ofChildren.values << storedId(r.id);
        }
        ofChildren.sql =
            QStringLiteral(" WHERE c.record_id IN (") + marks.join(u',') + QStringLiteral(")");
    }
    // Runs one child query per table. A row whose record_id is not in indexOf is ignored, and each
    // remaining row is handed to take with its record.
    const auto children = [&](const QString& select, const char* what,
                              const auto& take) -> QString {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(select + ofChildren.sql);
        bindAll(query, ofChildren.values);
        if (!query.exec()) return failure(what, query);
        while (query.next()) {
            const auto found = indexOf.constFind(query.value(0).toString());
            if (found != indexOf.constEnd()) take(list.records[*found], query);
        }
        return {};
    };
    QString error = children(
        QStringLiteral("SELECT c.record_id, c.run_index, c.kind, c.started_ms, c.tolerance_pct, "
                       "c.passed") +
            runUncertaintyColumns(uncertainty, QStringLiteral("c.")) +
            QStringLiteral(" FROM runs c"),
        "cannot read the runs", [uncertainty](CalibrationRecord& r, const QSqlQuery& q) {
            // Rows are placed by their stored index, not by arrival order. A first row with
            // run_index 2 grows runs to size 3, leaving runs 0 and 1 default until their rows
            // come.
            const auto index = q.value(1).toULongLong();
            if (r.runs.size() <= index) r.runs.resize(index + 1);
            VerificationRun& run = r.runs[index];
            // A kind name that cannot be read is taken as AsFound.
            run.kind = runKindFromName(q.value(2).toString()).value_or(RunKind::AsFound);
            run.started = utc(q.value(3));
            run.tolerancePercent = q.value(4).toDouble();
            run.passed = q.value(5).toInt() != 0;
            if (uncertainty) readRunUncertainty(run, q, 6);
        });
    if (error.isEmpty())
        error = children(
            QStringLiteral("SELECT c.record_id, c.run_index, c.point_index, c.input_value, "
                           "c.reference_value, c.expected_ma, c.measured_ma, c.error_ma, "
                           "c.error_pct, c.passed, c.reason") +
                pointUncertaintyColumns(uncertainty, QStringLiteral("c.")) +
                QStringLiteral(" FROM points c"),
            "cannot read the points", [uncertainty](CalibrationRecord& r, const QSqlQuery& q) {
                const auto run = q.value(1).toULongLong();
                const auto index = q.value(2).toULongLong();
                // Runs are read before points, so a point whose run index is past the runs read is
                // dropped.
                if (run >= r.runs.size()) return;
                auto& points = r.runs[run].points;
                if (points.size() <= index) points.resize(index + 1);
                points[index] = {q.value(3).toDouble(),   q.value(4).toDouble(),
                                 q.value(5).toDouble(),   q.value(6).toDouble(),
                                 q.value(7).toDouble(),   q.value(8).toDouble(),
                                 q.value(9).toInt() != 0, q.value(10).toString()};
                if (uncertainty) readPointUncertainty(points[index], q, 11);
            });
    if (error.isEmpty())
        error =
            children(QStringLiteral("SELECT c.record_id, c.entry_index, c.field_key, c.old_value, "
                                    "c.new_value, c.at_ms FROM audit c"),
                     "cannot read the audit trail", [](CalibrationRecord& r, const QSqlQuery& q) {
                         const auto index = q.value(1).toULongLong();
                         if (r.audit.size() <= index) r.audit.resize(index + 1);
                         r.audit[index] = {q.value(2).toString(), q.value(3).toString(),
                                           q.value(4).toString(), utc(q.value(5))};
                     });
    // Only the first unreadable reference is described. It fails the whole read once every query
    // has succeeded.
    QString unreadable;  // a copy that is not a reference
    // A database migrated step by step reads its records before it has the table (the chain's
    // step hashes them): they have no references then.
    if (error.isEmpty() && db.tables().contains(QStringLiteral("record_references")))
        error = children(
            QStringLiteral("SELECT c.record_id, c.entry_index, c.reference_json FROM "
                           "record_references c"),
            "cannot read the references of the records",
            [&unreadable](CalibrationRecord& r, const QSqlQuery& q) {
                const auto index = q.value(1).toULongLong();
                const QJsonDocument json = QJsonDocument::fromJson(q.value(2).toByteArray());
                // The object is wrapped in a one-element array so referencesFromJson can parse it.
                // A row counts only when the JSON is an object and parses to exactly one entry.
                ParsedReferences parsed = referencesFromJson(QJsonArray{json.object()});
                if (!json.isObject() || !parsed.error.isEmpty() || parsed.entries.size() != 1) {
                    if (unreadable.isEmpty())
                        unreadable =
                            QStringLiteral("a reference of the record %1 cannot be read: %2")
                                .arg(r.id.toString(QUuid::WithoutBraces), parsed.error);
                    return;
                }
                // References too are placed at their stored index, growing the vector as needed.
                if (r.references.size() <= index) r.references.resize(index + 1);
                r.references[index] = std::move(parsed.entries.front());
            });
    if (error.isEmpty()) error = unreadable;
    if (!error.isEmpty()) return {{}, error};
    // The result as it was kept stands where the runs would now give another.
    for (CalibrationRecord& r : list.records) {
        // keptResult is set only when the stored result can be read and differs from the one
        // recomputed from the runs; an unreadable name leaves it unset.
        const auto kept = resultFromName(keptResults[r.id]);
        if (kept && *kept != r.result()) r.keptResult = kept;
    }
    return list;
}

}  // namespace

}  // namespace vantor::records
