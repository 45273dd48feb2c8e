/*
 * Writes rows of one table in multi-row INSERT statements of at most kRowsPerStatement rows each.
 * A prepared statement is reused per batch size through prepared_. insert walks the rows in
 * slices; each slice gets its statement from statementFor, binds every value positionally with
 * bindAll, and executes it. For example, 150 rows run as 64, 64 and 22, so only two statements are
 * prepared.
 */
#include "records/row_inserter.h"

#include <QSqlError>
#include <algorithm>

namespace vantor::records {

RowInserter::RowInserter(QSqlDatabase db, QString table, QStringList columns)
    : db_(std::move(db)), table_(std::move(table)), columns_(std::move(columns)) {}

QString RowInserter::insert(const std::vector<QVariantList>& rows) {
    // Stops at the first failing slice; slices already executed stay written, since no transaction
    // is opened here.
    for (std::size_t first = 0; first < rows.size(); first += kRowsPerStatement) {
        const std::size_t count = std::min<std::size_t>(kRowsPerStatement, rows.size() - first);
        QString error;
        QSqlQuery* statement = statementFor(static_cast<int>(count), error);
        if (statement == nullptr) return error;
        // The values of all rows in the slice are bound one after another, so each row must supply
        // exactly one value per column.
        for (std::size_t row = first; row < first + count; ++row) bindAll(*statement, rows[row]);
        if (!statement->exec())
            return QStringLiteral("cannot write into %1: %2")
                .arg(table_, statement->lastError().text().trimmed());
    }
    return {};
}

QSqlQuery* RowInserter::statementFor(int rows, QString& error) {
    if (const auto kept = prepared_.find(rows); kept != prepared_.end()) return &kept->second;
    const QString row = QStringLiteral("(") +
                        QStringList(columns_.size(), QStringLiteral("?")).join(u',') +
                        QStringLiteral(")");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                            .arg(table_, columns_.join(QStringLiteral(", "))) +
                        QStringList(rows, row).join(u',');
    QSqlQuery statement(db_);
    if (!statement.prepare(sql)) {
        error = QStringLiteral("cannot prepare the statement for %1: %2")
                    .arg(table_, statement.lastError().text().trimmed());
        return nullptr;
    }
    // std::map nodes do not move, so the returned pointer stays valid as long as the inserter
    // lives.
    return &prepared_.emplace(rows, std::move(statement)).first->second;
}

void bindAll(QSqlQuery& query, const QVariantList& values) {
    for (const QVariant& value : values) {
        // Only a null QString is replaced; an empty string and values of other types are bound
        // unchanged.
        if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QString(QLatin1String("")));
        else
            query.addBindValue(value);
    }
}

}  // namespace vantor::records
