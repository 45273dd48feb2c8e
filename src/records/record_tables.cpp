#include "records/record_tables.h"

#include <QHash>
#include <QSqlError>
#include <QVariant>

#include "records/certificate_numbers.h"
#include "records/schema.h"

namespace vantor::records {

namespace {

qint64 ms(const QDateTime& time) {
    return time.toMSecsSinceEpoch();
}

QDateTime utc(const QVariant& value) {
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

QString failure(const char* what, const QSqlQuery& query) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), query.lastError().text().trimmed());
}

// A null QString would go in as NULL: texts are kept as empty texts instead.
void bindAll(QSqlQuery& query, const QVariantList& values) {
    for (const QVariant& value : values) {
        if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QString(QLatin1String("")));
        else
            query.addBindValue(value);
    }
}

// A WHERE clause over records r for the filter, with its values in order.
struct Condition {
    QString sql;
    QVariantList values;
};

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

RecordWriter::RecordWriter(QSqlDatabase db)
    : db_(db), record_(db), run_(db), point_(db), audit_(db), certificate_(db) {
    prepared_ =
        record_.prepare(QStringLiteral(
            "INSERT INTO records (id, board_id, product_type, range_zero, range_full_scale, "
            "range_unit, operator_name, station, recorded_ms, utc_offset_s, program_version, "
            "debugger_version, reference_description, reference_serial, reference_due, dac_low, "
            "dac_high, parameter_set, parameter_set_sha256, result) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (id) DO NOTHING")) &&
        run_.prepare(QStringLiteral(
            "INSERT INTO runs (record_id, run_index, kind, started_ms, tolerance_pct, passed) "
            "VALUES (?, ?, ?, ?, ?, ?)")) &&
        point_.prepare(QStringLiteral(
            "INSERT INTO points (record_id, run_index, point_index, input_value, "
            "reference_value, expected_ma, measured_ma, error_ma, error_pct, passed, reason) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) &&
        audit_.prepare(QStringLiteral(
            "INSERT INTO audit (record_id, entry_index, field_key, old_value, new_value, at_ms) "
            "VALUES (?, ?, ?, ?, ?, ?)"));
    // A database of an older schema (only tests write to one) takes the record without them.
    certificateColumns_ = schemaVersion(db) >= kCertificateSchemaVersion;
    if (prepared_ && certificateColumns_)
        prepared_ = certificate_.prepare(QStringLiteral(
            "UPDATE records SET env_temperature_c = ?, env_humidity_pct = ?, method_name = ?, "
            "method_version = ? WHERE id = ?"));
    if (!prepared_) {
        for (const QSqlQuery* q : {&record_, &run_, &point_, &audit_, &certificate_})
            if (q->lastError().isValid() && prepareError_.isEmpty())
                prepareError_ = failure("cannot prepare the record statements", *q);
    }
}

RecordWriter::Result RecordWriter::insert(const CalibrationRecord& r) {
    if (!prepared_) return {Outcome::Failed, prepareError_};
    const QString id = r.id.toString(QUuid::WithoutBraces);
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
    if (record_.numRowsAffected() == 0) return {Outcome::AlreadyStored, {}};

    for (int runIndex = 0; runIndex < static_cast<int>(r.runs.size()); ++runIndex) {
        const VerificationRun& run = r.runs[static_cast<std::size_t>(runIndex)];
        bindAll(run_, {id, runIndex, runKindName(run.kind), ms(run.started), run.tolerancePercent,
                       run.passed ? 1 : 0});
        if (!run_.exec()) return {Outcome::Failed, failure("cannot write a run", run_)};
        for (int pointIndex = 0; pointIndex < static_cast<int>(run.points.size()); ++pointIndex) {
            const RunPoint& p = run.points[static_cast<std::size_t>(pointIndex)];
            bindAll(point_, {id, runIndex, pointIndex, p.input, p.reference, p.expectedMa,
                             p.measuredMa, p.errorMa, p.errorPercent, p.passed ? 1 : 0, p.reason});
            if (!point_.exec()) return {Outcome::Failed, failure("cannot write a point", point_)};
        }
    }
    for (int index = 0; index < static_cast<int>(r.audit.size()); ++index) {
        const AuditEntry& e = r.audit[static_cast<std::size_t>(index)];
        bindAll(audit_, {id, index, e.key, e.oldValue, e.newValue, ms(e.at)});
        if (!audit_.exec())
            return {Outcome::Failed, failure("cannot write an audit entry", audit_)};
    }

    // ---- the certificate's data: conditions, method, number; NULL where not recorded ----
    if (!certificateColumns_) return {Outcome::Inserted, {}};
    if (r.environment.recorded() || r.method.recorded()) {
        const auto number = [](const std::optional<double>& v) {
            return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
        };
        const auto text = [&](const QString& v) {
            return r.method.recorded() ? QVariant(v.isNull() ? QStringLiteral("") : v)
                                       : QVariant(QMetaType(QMetaType::QString));
        };
        for (const QVariant& value :
             {number(r.environment.temperatureC), number(r.environment.humidityPercent),
              text(r.method.name), text(r.method.version), QVariant(id)})
            certificate_.addBindValue(value);
        if (!certificate_.exec())
            return {Outcome::Failed,
                    failure("cannot write the conditions and the method", certificate_)};
    }
    if (r.certificateNumber) {
        if (const QString error = numberRecord(db_, r.id, *r.certificateNumber); !error.isEmpty())
            return {Outcome::Failed, error};
    }
    return {Outcome::Inserted, {}};
}

RecordList selectRecords(QSqlDatabase db, const RecordFilter& filter) {
    return selectMatching(db, conditionFor(filter), QStringLiteral("r.recorded_ms DESC, r.id"));
}

RecordList selectChainRange(QSqlDatabase db, qint64 first, qint64 last) {
    return selectMatching(db, {QStringLiteral(" WHERE r.chain_seq BETWEEN ? AND ?"), {first, last}},
                          QStringLiteral("r.chain_seq"));
}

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

RecordList selectMatching(QSqlDatabase db, const Condition& where, const QString& order) {
    RecordList list;
    QHash<QString, std::size_t> indexOf;
    QHash<QUuid, QString> keptResults;

    // The certificate's columns are there from schema 8 on; a migration before it reads without.
    const bool certificateColumns = schemaVersion(db) >= kCertificateSchemaVersion;
    QSqlQuery records(db);
    records.setForwardOnly(true);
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
        if (!records.value(15).isNull())
            r.dacCodes = DacCodes{records.value(15).toInt(), records.value(16).toInt()};
        r.parameterSet = records.value(17).toString();
        r.parameterSetSha256 = records.value(18).toString();
        keptResults.insert(r.id, records.value(19).toString());
        if (certificateColumns) readCertificateColumns(r, records, 20);
        indexOf.insert(id, list.records.size());
        list.records.push_back(std::move(r));
    }
    if (list.records.empty()) return list;

    // The children of the same records, in their order, by the same filter.
    const auto children = [&](const QString& select, const char* what,
                              const auto& take) -> QString {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(select + where.sql);
        bindAll(query, where.values);
        if (!query.exec()) return failure(what, query);
        while (query.next()) {
            const auto found = indexOf.constFind(query.value(0).toString());
            if (found != indexOf.constEnd()) take(list.records[*found], query);
        }
        return {};
    };
    QString error = children(
        QStringLiteral("SELECT c.record_id, c.run_index, c.kind, c.started_ms, c.tolerance_pct, "
                       "c.passed FROM runs c JOIN records r ON r.id = c.record_id"),
        "cannot read the runs", [](CalibrationRecord& r, const QSqlQuery& q) {
            const auto index = q.value(1).toULongLong();
            if (r.runs.size() <= index) r.runs.resize(index + 1);
            VerificationRun& run = r.runs[index];
            run.kind = runKindFromName(q.value(2).toString()).value_or(RunKind::AsFound);
            run.started = utc(q.value(3));
            run.tolerancePercent = q.value(4).toDouble();
            run.passed = q.value(5).toInt() != 0;
        });
    if (error.isEmpty())
        error = children(
            QStringLiteral("SELECT c.record_id, c.run_index, c.point_index, c.input_value, "
                           "c.reference_value, c.expected_ma, c.measured_ma, c.error_ma, "
                           "c.error_pct, c.passed, c.reason FROM points c JOIN records r "
                           "ON r.id = c.record_id"),
            "cannot read the points", [](CalibrationRecord& r, const QSqlQuery& q) {
                const auto run = q.value(1).toULongLong();
                const auto index = q.value(2).toULongLong();
                if (run >= r.runs.size()) return;
                auto& points = r.runs[run].points;
                if (points.size() <= index) points.resize(index + 1);
                points[index] = {q.value(3).toDouble(),   q.value(4).toDouble(),
                                 q.value(5).toDouble(),   q.value(6).toDouble(),
                                 q.value(7).toDouble(),   q.value(8).toDouble(),
                                 q.value(9).toInt() != 0, q.value(10).toString()};
            });
    if (error.isEmpty())
        error =
            children(QStringLiteral("SELECT c.record_id, c.entry_index, c.field_key, c.old_value, "
                                    "c.new_value, c.at_ms FROM audit c JOIN records r "
                                    "ON r.id = c.record_id"),
                     "cannot read the audit trail", [](CalibrationRecord& r, const QSqlQuery& q) {
                         const auto index = q.value(1).toULongLong();
                         if (r.audit.size() <= index) r.audit.resize(index + 1);
                         r.audit[index] = {q.value(2).toString(), q.value(3).toString(),
                                           q.value(4).toString(), utc(q.value(5))};
                     });
    if (!error.isEmpty()) return {{}, error};
    // The result as it was kept stands where the runs would now give another.
    for (CalibrationRecord& r : list.records) {
        const auto kept = resultFromName(keptResults[r.id]);
        if (kept && *kept != r.result()) r.keptResult = kept;
    }
    return list;
}

}  // namespace

}  // namespace vantor::records
