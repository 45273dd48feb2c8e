#pragma once
#include <QString>
#include <vector>

// The HTML the views of a record are made of: the records window's details and the calibration
// certificate lay a record's description, the points of its runs and its audit trail out as
// tables of this one form, each with its own words, numbers and look.
namespace vantor::records {

// A cell: the attributes of its tag as written there (` align="right"`, or none) and its
// content, HTML already.
struct HtmlCell {
    QString attributes;
    QString html;
};
using HtmlRow = std::vector<HtmlCell>;

struct HtmlTable {
    QString start;  // the <table …> tag
    // The header row: its opening and closing tags and its <th> cells; no cells, no row.
    QString headerStart = QStringLiteral("<tr>");
    QString headerEnd = QStringLiteral("</tr>");
    HtmlRow headers;
    std::vector<HtmlRow> rows;  // each a <tr> of <td> cells
};

// The table as HTML: its start tag, the header row, the rows, "</table>".
QString tableHtml(const HtmlTable& table);

// A local time's offset from UTC: "UTC+08:00", "UTC-03:30".
QString utcOffsetText(int seconds);

}  // namespace vantor::records
