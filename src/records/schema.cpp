#include "records/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

#include "records/record_chain.h"

namespace vantor::records {

namespace {

// Each entry takes the schema from its index to the next version: its statements, then what
// its data needs done in code. Only types both SQLite and PostgreSQL know; times are
// milliseconds since the epoch (UTC), flags 0 or 1.
struct Migration {
    QStringList statements;
    QString (*then)(QSqlDatabase) = nullptr;  // returns an error text
};

const std::vector<Migration>& migrations() {
    static const std::vector<Migration> steps = {
        // 1: the records, their runs, points and audit trail.
        {{QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
          QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"),
          QStringLiteral(
              "CREATE TABLE records (id TEXT PRIMARY KEY, board_id TEXT NOT NULL, "
              "product_type TEXT NOT NULL, range_zero DOUBLE PRECISION NOT NULL, "
              "range_full_scale DOUBLE PRECISION NOT NULL, range_unit TEXT NOT NULL, "
              "operator_name TEXT NOT NULL, station TEXT NOT NULL, recorded_ms BIGINT NOT NULL, "
              "utc_offset_s INTEGER NOT NULL, program_version TEXT NOT NULL, "
              "debugger_version TEXT NOT NULL, reference_description TEXT NOT NULL, "
              "reference_serial TEXT NOT NULL, reference_due TEXT NOT NULL, dac_low INTEGER, "
              "dac_high INTEGER, parameter_set TEXT NOT NULL, parameter_set_sha256 TEXT NOT NULL, "
              "result TEXT NOT NULL)"),
          QStringLiteral(
              "CREATE TABLE runs (record_id TEXT NOT NULL REFERENCES records (id), "
              "run_index INTEGER NOT NULL, kind TEXT NOT NULL, started_ms BIGINT NOT NULL, "
              "tolerance_pct DOUBLE PRECISION NOT NULL, passed INTEGER NOT NULL, "
              "PRIMARY KEY (record_id, run_index))"),
          QStringLiteral(
              "CREATE TABLE points (record_id TEXT NOT NULL REFERENCES records (id), "
              "run_index INTEGER NOT NULL, point_index INTEGER NOT NULL, "
              "input_value DOUBLE PRECISION NOT NULL, reference_value DOUBLE PRECISION NOT NULL, "
              "expected_ma DOUBLE PRECISION NOT NULL, measured_ma DOUBLE PRECISION NOT NULL, "
              "error_ma DOUBLE PRECISION NOT NULL, error_pct DOUBLE PRECISION NOT NULL, "
              "passed INTEGER NOT NULL, PRIMARY KEY (record_id, run_index, point_index))"),
          QStringLiteral(
              "CREATE TABLE audit (record_id TEXT NOT NULL REFERENCES records (id), "
              "entry_index INTEGER NOT NULL, field_key TEXT NOT NULL, old_value TEXT NOT NULL, "
              "new_value TEXT NOT NULL, at_ms BIGINT NOT NULL, "
              "PRIMARY KEY (record_id, entry_index))")}},
        // 2: the history list of one board, newest first, and lists by date.
        {{QStringLiteral("CREATE INDEX records_board ON records (board_id, recorded_ms)"),
          QStringLiteral("CREATE INDEX records_recorded ON records (recorded_ms)")}},
        // 3: records waiting in the local file for the server (empty on a server).
        {{QStringLiteral("CREATE TABLE outbox (record_id TEXT PRIMARY KEY, "
                         "record_json TEXT NOT NULL, queued_ms BIGINT NOT NULL, "
                         "last_error TEXT NOT NULL)")}},
        // 4: why a point failed without a measurement of its own; none for the older points.
        {{QStringLiteral("ALTER TABLE points ADD COLUMN reason TEXT NOT NULL DEFAULT ''")}},
        // 5: the records' tamper-evident chain (record_chain.h): each record's place in the
        // write order and its hashes. The records kept before are chained in the order they were
        // recorded, read as this version reads them.
        {{QStringLiteral("ALTER TABLE records ADD COLUMN chain_seq BIGINT"),
          QStringLiteral("ALTER TABLE records ADD COLUMN content_sha256 TEXT"),
          QStringLiteral("ALTER TABLE records ADD COLUMN previous_sha256 TEXT"),
          QStringLiteral("CREATE UNIQUE INDEX records_chain ON records (chain_seq)")},
         &chainUnlinkedRecords},
        // 6: each point's uncertainty budget (standard uncertainties in mA; a component not
        // known is NULL, the whole budget is NULL where none was kept) and its decision, each
        // run's decision rule and test uncertainty ratio. NULL in the records kept before.
        {{QStringLiteral("ALTER TABLE points ADD COLUMN u_reference_ma DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE points ADD COLUMN u_meter_ma DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE points ADD COLUMN u_resolution_ma DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE points ADD COLUMN u_repeatability_ma DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE points ADD COLUMN u_combined_ma DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE points ADD COLUMN u_expanded_ma DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE points ADD COLUMN coverage_factor DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE points ADD COLUMN decision TEXT"),
          QStringLiteral("ALTER TABLE runs ADD COLUMN decision_rule TEXT"),
          QStringLiteral("ALTER TABLE runs ADD COLUMN tur DOUBLE PRECISION")}},
        // 7: the reference register (its ranges as JSON text; retired entries stay for the
        // records made with them), and each record's copies of the references it was made
        // with, as JSON text of its own rows. Older records have none.
        {{QStringLiteral(
              "CREATE TABLE reference_register (id TEXT PRIMARY KEY, kind TEXT NOT NULL, "
              "maker TEXT NOT NULL, model TEXT NOT NULL, serial TEXT NOT NULL, "
              "certificate_number TEXT NOT NULL, ranges_json TEXT NOT NULL, "
              "calibrated TEXT NOT NULL, due TEXT NOT NULL, retired INTEGER NOT NULL DEFAULT 0, "
              "changed_ms BIGINT NOT NULL)"),
          QStringLiteral(
              "CREATE TABLE record_references (record_id TEXT NOT NULL REFERENCES records (id), "
              "entry_index INTEGER NOT NULL, reference_json TEXT NOT NULL, "
              "PRIMARY KEY (record_id, entry_index))")}},
        // 8: the certificate. Each record's number (its station's prefix and the store's
        // sequence of that prefix, counted in certificate_counters), the conditions and the
        // method; the approvals, one per record, apart from the records' content. Older records
        // have none of these (NULL: not recorded).
        {{QStringLiteral("ALTER TABLE records ADD COLUMN certificate_prefix TEXT"),
          QStringLiteral("ALTER TABLE records ADD COLUMN certificate_seq BIGINT"),
          QStringLiteral("ALTER TABLE records ADD COLUMN env_temperature_c DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE records ADD COLUMN env_humidity_pct DOUBLE PRECISION"),
          QStringLiteral("ALTER TABLE records ADD COLUMN method_name TEXT"),
          QStringLiteral("ALTER TABLE records ADD COLUMN method_version TEXT"),
          QStringLiteral("CREATE UNIQUE INDEX records_certificate ON records "
                         "(certificate_prefix, certificate_seq)"),
          QStringLiteral("CREATE TABLE certificate_counters (prefix TEXT PRIMARY KEY, "
                         "last_seq BIGINT NOT NULL)"),
          QStringLiteral("CREATE TABLE approvals (record_id TEXT PRIMARY KEY REFERENCES records "
                         "(id), approver TEXT NOT NULL, approved_ms BIGINT NOT NULL, "
                         "record_sha256 TEXT NOT NULL)")}},
    };
    return steps;
}

QString failure(const QString& what, const QSqlError& error) {
    return QStringLiteral("%1: %2").arg(what, error.text().trimmed());
}

}  // namespace

int schemaVersion(QSqlDatabase db) {
    if (!db.tables().contains(QStringLiteral("schema_version"))) return 0;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QString migrateSchema(QSqlDatabase db, int target) {
    if (!db.transaction())
        return failure(QStringLiteral("cannot begin the migration"), db.lastError());
    // Read inside the transaction: a second program migrating at once waits or fails, never
    // applies a step twice.
    const int from = schemaVersion(db);
    QString error;
    if (from < 0) error = QStringLiteral("cannot read the schema version");
    for (int version = std::max(from, 0); error.isEmpty() && version < target; ++version) {
        const Migration& step = migrations()[static_cast<std::size_t>(version)];
        for (const QString& statement : step.statements) {
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                error = failure(
                    QStringLiteral("migration to schema version %1 failed").arg(version + 1),
                    query.lastError());
                break;
            }
        }
        if (error.isEmpty() && step.then) {
            if (const QString failed = step.then(db); !failed.isEmpty())
                error = QStringLiteral("migration to schema version %1 failed: %2")
                            .arg(version + 1)
                            .arg(failed);
        }
        if (!error.isEmpty()) break;
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
        update.addBindValue(version + 1);
        if (!update.exec())
            error = failure(QStringLiteral("cannot record schema version %1").arg(version + 1),
                            update.lastError());
    }
    if (!error.isEmpty()) {
        db.rollback();
        return error;
    }
    if (!db.commit()) return failure(QStringLiteral("cannot commit the migration"), db.lastError());
    return {};
}

QString prepareSchema(QSqlDatabase db, const QString& where) {
    const int version = schemaVersion(db);
    if (version < 0)
        return QStringLiteral("cannot read the schema version of the records database %1")
            .arg(where);
    if (version > kSchemaVersion)
        return QStringLiteral(
                   "the records database %1 has schema version %2, newer than this program's "
                   "(%3): use a newer vantor; nothing was written")
            .arg(where)
            .arg(version)
            .arg(kSchemaVersion);
    // Write-ahead logging keeps readers and the writer apart and commits cheaply. Switched on
    // only here, for a file this program takes: the switch writes to the file.
    if (db.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery pragma(db);
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            return failure(
                QStringLiteral("records database %1: cannot use write-ahead logging").arg(where),
                pragma.lastError());
    }
    if (version == kSchemaVersion) return {};
    if (const QString error = migrateSchema(db); !error.isEmpty())
        return QStringLiteral("records database %1: %2").arg(where, error);
    return {};
}

}  // namespace vantor::records
