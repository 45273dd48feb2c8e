#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <vector>

// Writes many rows of one table in few statements: each statement inserts up to
// kRowsPerStatement rows (one round trip to a server instead of one a row). The statements are
// prepared once per row count and kept for the connection's life.
namespace vantor::records {

class RowInserter {
  public:
    static constexpr int kRowsPerStatement = 64;

    RowInserter(QSqlDatabase db, QString table, QStringList columns);

    // Inserts the rows (each with a value per column, in order); the error text, or empty.
    QString insert(const std::vector<QVariantList>& rows);

  private:
    QSqlQuery* statementFor(int rows, QString& error);

    QSqlDatabase db_;
    QString table_;
    QStringList columns_;
    std::map<int, QSqlQuery> prepared_;
};

// Binds the values in order; a null text goes in as an empty text, not as NULL.
void bindAll(QSqlQuery& query, const QVariantList& values);

}  // namespace vantor::records
