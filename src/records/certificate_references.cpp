/*
 * Builds the certificate's reference-standards section as a bold heading followed by a bordered
 * table with one row per reference entry of the record. Text cells pass through referenceCell, so
 * blanks show the dash and everything else is HTML-escaped. The override-reason column appears
 * only when at least one entry has a reason, and then every row gets that cell too.
 */
#include "records/certificate_references.h"

#include <algorithm>

#include "records/certificate_parts.h"
#include "records/record_html.h"

namespace vantor::records {

namespace {

using certificate::kDash;
using certificate::Words;

// As the certificate's other tables look.
const auto kReferencesHeaderBackground = QStringLiteral("#dde3ea");
const auto kReferencesOverrideColour = QStringLiteral("#c62828");

QString referenceCell(const QString& text) {
    // Whitespace-only text counts as blank, so "  " shows the dash rather than an empty cell.
    return text.trimmed().isEmpty() ? kDash : text.toHtmlEscaped();
}

}  // namespace

QString referencesCertificateHtml(const CalibrationRecord& record) {
    // No references gives an empty string, so the certificate gets no heading for this section
    // either.
    if (record.references.empty()) return {};
    // Decided once, before building, so the header and every row agree on the number of columns.
    const bool anyOverride =
        std::any_of(record.references.begin(), record.references.end(),
                    [](const ReferenceEntry& e) { return !e.overrideReason.isEmpty(); });
    HtmlTable table{QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                                   "cellpadding=\"3\" style=\"border-collapse:collapse; "
                                   "border-color:#9aa3ad; border-style:solid;\">"),
                    QStringLiteral("<thead><tr bgcolor=\"%1\">").arg(kReferencesHeaderBackground),
                    QStringLiteral("</tr></thead>"),
                    {},
                    {}};
    for (const QString& header : {Words::tr("类别"), Words::tr("制造商"), Words::tr("型号"),
                                  Words::tr("编号"), Words::tr("证书编号"), Words::tr("有效期至")})
        table.headers.push_back({{}, header});
    if (anyOverride) table.headers.push_back({{}, Words::tr("超期使用原因")});
    for (const ReferenceEntry& e : record.references) {
        // The due date is written as ISO text without escaping; an invalid date, meaning none was
        // recorded, shows the dash.
        HtmlRow row{{{}, referenceCell(referenceKindText(e.kind))},
                    {{}, referenceCell(e.maker)},
                    {{}, referenceCell(e.model)},
                    {{}, referenceCell(e.serial)},
                    {{}, referenceCell(e.certificateNumber)},
                    {{}, e.due.isValid() ? e.due.toString(Qt::ISODate) : kDash}};
        // An entry without a reason gets the dash; a reason is escaped first and then wrapped in
        // the override colour.
        if (anyOverride)
            row.push_back(
                {{},
                 e.overrideReason.isEmpty()
                     ? kDash
                     : QStringLiteral("<span style=\"color:%1;\">%2</span>")
                           .arg(kReferencesOverrideColour, e.overrideReason.toHtmlEscaped())});
        table.rows.push_back(std::move(row));
    }
    return QStringLiteral(
               "<p style=\"margin-top:10px; margin-bottom:4px; font-size:11pt; "
               "font-weight:bold;\">%1</p>")
               .arg(Words::tr("参考标准")) +
           tableHtml(table);
}

}  // namespace vantor::records
