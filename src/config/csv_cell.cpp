/*
 * Turns a text into a CSV cell. A plain number passes through untouched. Any other text that
 * starts like a formula gets a leading single quote, and a cell holding a comma, quote or line
 * break is then wrapped in quotes with its quotes doubled.
 */
#include "config/csv_cell.h"

#include <QRegularExpression>

namespace vantor::config {
namespace {

bool isPlainNumber(const QString& text) {
    // Built once. It matches only a whole decimal with optional minus, fraction and exponent, so
    // "+5", ".5" and "1." are text.
    static const QRegularExpression number(
        QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

// What a spreadsheet would start a formula with, after any blanks and control characters.
bool startsLikeAFormula(const QString& text) {
    for (const QChar c : text) {
        // " =1" still counts as a formula; an empty or all-blank text does not.
        if (c.isSpace() || c.category() == QChar::Other_Control) continue;
        return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
               c == QLatin1Char('@');
    }
    return false;
}

}  // namespace

QString csvCell(const QString& given) {
    // Checked first, so "-12" stays a number and gets no quote.
    if (isPlainNumber(given)) return given;
    // The quote is added before CSV quoting, so "=A,B" becomes "'=A,B" in quotes.
    const QString text = startsLikeAFormula(given) ? QLatin1Char('\'') + given : given;
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace vantor::config
