/*
 * Builds the HTML tables used for a record's views out of HtmlTable parts, which are joined as
 * given. The cell content and attributes are inserted without any escaping. utcOffsetText writes
 * an offset as hours and minutes.
 */
#include "records/record_html.h"

#include <cstdlib>

namespace vantor::records {

namespace {

QString cellsHtml(const HtmlRow& cells, const QString& tag) {
    QString html;
    for (const HtmlCell& cell : cells)
        html += QLatin1Char('<') + tag + cell.attributes + QLatin1Char('>') + cell.html +
                QStringLiteral("</") + tag + QLatin1Char('>');
    return html;
}

}  // namespace

QString tableHtml(const HtmlTable& table) {
    QString html = table.start;
    if (!table.headers.empty())
        html +=
            table.headerStart + cellsHtml(table.headers, QStringLiteral("th")) + table.headerEnd;
    for (const HtmlRow& row : table.rows)
        html +=
            QStringLiteral("<tr>") + cellsHtml(row, QStringLiteral("td")) + QStringLiteral("</tr>");
    return html + QStringLiteral("</table>");
}

QString utcOffsetText(int seconds) {
    const int magnitude = std::abs(seconds);
    // For example, -12600 gives a magnitude of 12600, which is 3 hours and 1800 / 60 = 30 minutes,
    // so "UTC-03:30". Any leftover seconds are dropped.
    return QStringLiteral("UTC%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
}

}  // namespace vantor::records
