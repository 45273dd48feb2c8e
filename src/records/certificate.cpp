/*
 * Renders a calibration record as an A4 PDF certificate. certificateHtml joins the section
 * builders in order: item, conditions, references, runs with their uncertainty, statement,
 * signatures, audit annex and end mark. writeCertificate lays that HTML out in a QTextDocument
 * sized to the body between each page's header and footer bands. It swaps the plot anchor for a
 * custom object drawn by PlotObject, then paints the document slice by slice with a header and
 * footer around each page. The file is opened first, cancelled on any painting failure and
 * committed only at the end. An empty returned string means success; any other string says why the
 * file was not written.
 */
#include "records/certificate.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <vector>

#include "files/file_access.h"
#include "records/certificate_parts.h"
#include "records/certificate_plot.h"
#include "records/certificate_references.h"
#include "records/certificate_uncertainty.h"
#include "records/record_html.h"

namespace vantor::records {

namespace {

// Millimetre sizes become dots by kResolution / 25.4, about 11.81 dots per mm, so the 8 mm header
// is about 94.5 dots.
constexpr int kResolution = 300;  // dots per inch of the PDF's coordinates
constexpr double kMarginMm = 15;
constexpr double kHeaderMm = 8;
constexpr double kFooterMm = 8;
constexpr double kPlotHeightMm = 82;  // with its title and legend
constexpr double kBodyPoints = 9;
// A run's tolerance in percent of span is turned into mA with this: 0.1 % gives 0.016 mA.
constexpr double kSpanMa = 16;  // 4 to 20 mA
// The text object type registered for the plot with the document layout; placePlot gives the
// anchor's character this type.
const int kPlotObjectType = QTextFormat::UserObject + 1;
// runsSection writes an anchor of this name and placePlot searches for it, so the two must match.
const auto kPlotAnchor = QStringLiteral("vantor-plot");

const auto kPassColour = QStringLiteral("#1b7a3a");
const auto kFailColour = QStringLiteral("#c62828");
const auto kLabelBackground = QStringLiteral("#eef1f5");
const auto kHeaderBackground = QStringLiteral("#dde3ea");

// ---- texts ----

using certificate::certificateFont;
using certificate::fixed;
using certificate::hasNonZeroDigit;
using certificate::kDash;
using certificate::kindWord;
using certificate::shortNumber;
using certificate::Words;

// Escaped for the document; line breaks kept.
QString escaped(const QString& text) {
    QString html = text.toHtmlEscaped();
    // "\r\n" is replaced first, so it becomes one break rather than two; "a\r\nb" gives "a<br/>b".
    // Escaping happens before this, so the inserted tags themselves stay unescaped.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br/>"));
    return html;
}

// A dash stands for an empty text.
QString value(const QString& text) {
    // A text of only whitespace also becomes the dash; any other text is kept as given, untrimmed,
    // and escaped.
    return text.trimmed().isEmpty() ? kDash : escaped(text);
}

// A key of the audit trail ("linearisation.point_3.reference") may break after its
// separators, between its words, where a narrow column needs it; a zero-width space marks
// each place, and nothing breaks inside a word.
QString breakable(const QString& html) {
    QString out;
    out.reserve(html.size() + 8);
    // A zero-width space follows each '.', '_', '/' or '-'. "point_3.reference" thus gets break
    // places after '_' and after '.', and none inside "reference".
    for (const QChar c : html) {
        out += c;
        if (c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('/') ||
            c == QLatin1Char('-'))
            out += QChar(0x200B);
    }
    return out;
}

// With a "+" before positive values, as errors are shown.
QString signedFixed(double number, int decimals) {
    QString text = fixed(number, decimals);
    // The '+' is added only to a finite value whose text is not already negative and shows a
    // non-zero digit. 0.00004 at 4 decimals stays "0.0000", without a sign.
    if (std::isfinite(number) && !text.startsWith(QLatin1Char('-')) && hasNonZeroDigit(text))
        text.prepend(QLatin1Char('+'));
    return text;
}

// The fewest decimals (up to `most`) that show every value of a column as it is at `most`.
int decimalsFor(const std::vector<double>& values, int most) {
    // Tries 0 up to most - 1 decimals and keeps the first at which every finite value, times
    // 10^decimals, lies within 1e-6 of a whole number. For {4, 12.5} and most 4, 0 decimals fail
    // on 12.5 and 1 decimal passes. Non-finite values are ignored, and an empty column gives 0.
    for (int decimals = 0; decimals < most; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const bool exact = std::all_of(values.begin(), values.end(), [&](double v) {
            return !std::isfinite(v) || std::abs(v * scale - std::round(v * scale)) < 1e-6;
        });
        if (exact) return decimals;
    }
    return most;
}

QString utcText(const QDateTime& time) {
    if (!time.isValid()) return kDash;
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
}

// In UTC, where the column says so.
QString utcPlain(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : kDash;
}

QString localText(const QDateTime& time, int offsetSeconds) {
    if (!time.isValid()) return kDash;
    // The time at the record's own UTC offset, followed by that offset in brackets.
    return time.toOffsetFromUtc(offsetSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" (") + utcOffsetText(offsetSeconds) + QLatin1Char(')');
}

QString resultWord(bool passed) {
    return passed ? Words::tr("合格") : Words::tr("不合格");
}

QString resultHtml(bool passed, bool bold = true) {
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
        .arg(passed ? kPassColour : kFailColour,
             bold ? QStringLiteral(" font-weight:bold;") : QString(), resultWord(passed));
}

// A record's result; one never verified is neither green nor red.
QString resultHtml(Result result) {
    // Pass is green and fail red, both bold; NotVerified is bold with no colour.
    if (result != Result::NotVerified) return resultHtml(result == Result::Pass);
    return QStringLiteral("<span style=\"font-weight:bold;\">%1</span>").arg(Words::tr("未校验"));
}

// A point's judgement with the reason of a point that failed without a measurement of its own.
QString pointResultHtml(const RunPoint& point) {
    // A point with no reason gets its result word in colour but not bold. With a reason, that
    // reason is added in brackets after the word, in the same colour.
    if (point.reason.isEmpty()) return resultHtml(point.passed, false);
    return QStringLiteral("<span style=\"color:%1;\">%2</span>")
        .arg(
            point.passed ? kPassColour : kFailColour,
            escaped(Words::tr("%1（%2）").arg(resultWord(point.passed), reasonText(point.reason))));
}

QString unitSuffix(const QString& unit) {
    // Empty for a blank unit, else " (unit)" with the unit escaped, appended to the input and
    // reference column headers.
    return unit.trimmed().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(escaped(unit));
}

// ---- the document ----

HtmlCell labelCell(const QString& label) {
    // Label cells take 20 % of the width and value cells 30 %, so a row of two pairs fills 100 %;
    // wideRow lets its value span the other three columns.
    return {QStringLiteral(" bgcolor=\"%1\" width=\"20%\"").arg(kLabelBackground), label};
}

// Two labels with their values, side by side.
HtmlRow row(const QString& label1, const QString& value1, const QString& label2,
            const QString& value2) {
    const QString half = QStringLiteral(" width=\"30%\"");
    return {labelCell(label1), {half, value1}, labelCell(label2), {half, value2}};
}

HtmlRow wideRow(const QString& label, const QString& value) {
    return {labelCell(label), {QStringLiteral(" colspan=\"3\""), value}};
}

const QString kTableStart = QStringLiteral(
    "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
    "style=\"border-collapse:collapse; border-color:#9aa3ad; border-style:solid;\">");

// A table of the certificate, its header row shaded.
HtmlTable certificateTable() {
    // Tables made here have a shaded header row. The item and conditions tables use the same start
    // with no header row and hold only rows.
    return {kTableStart,
            QStringLiteral("<thead><tr bgcolor=\"%1\">").arg(kHeaderBackground),
            QStringLiteral("</tr></thead>"),
            {},
            {}};
}

const QString kCentred = QStringLiteral(" align=\"center\"");

QString monospace(const QString& html) {
    // Used for the hash and the record id.
    return QStringLiteral(
               "<span style=\"font-family:'WenQuanYi Zen Hei Mono','Noto Sans Mono CJK SC',"
               "monospace;\">%1</span>")
        .arg(html);
}

QString heading(const QString& text) {
    return QStringLiteral(
               "<p style=\"margin-top:10px; margin-bottom:4px; font-size:11pt; "
               "font-weight:bold;\">%1</p>")
        .arg(text);
}

QString rangeText(const OutputRange& range) {
    // The unit is left out when blank, and the whole text is escaped after it is put together.
    // Zero 0, full scale 10 and unit "bar" give "0 ~ 10 bar → 4 ~ 20 mA", with the numbers as
    // shortNumber writes them.
    const QString unit = range.unit.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + range.unit;
    return escaped(QStringLiteral("%1 ~ %2%3 → 4 ~ 20 mA")
                       .arg(shortNumber(range.zero), shortNumber(range.fullScale), unit));
}

QString referenceDueText(const CalibrationRecord& record) {
    const QDate due = record.reference.certificateDue;
    if (!due.isValid()) return kDash;
    QString text = due.toString(Qt::ISODate);
    // Compared with the day of recording at the record's own offset. A due date on that very day
    // is not marked; an earlier one gets the red expired note. Without a valid recording time
    // nothing is marked.
    if (record.recorded.isValid() &&
        due < record.recorded.toOffsetFromUtc(record.utcOffsetSeconds).date())
        text += QStringLiteral(" <span style=\"color:%1;\">%2</span>")
                    .arg(kFailColour, Words::tr("（校准时已过期）"));
    return text;
}

// ---- the certificate's own data: number, conditions, method, approval ----

// The certificate number, or why there is none yet.
QString numberText(const CalibrationRecord& r) {
    // Three cases: a given number is shown; a number object without a number yet shows that it is
    // still to be assigned; no number object shows a dash with the note that this record has none.
    if (r.certificateNumber && r.certificateNumber->numbered())
        return escaped(r.certificateNumber->text());
    if (r.certificateNumber) return Words::tr("待分配（记录尚未存入记录库）");
    return Words::tr("—（本记录没有证书编号）");
}

QString notRecorded() {
    return Words::tr("—（未记录）");
}

QString environmentText(const std::optional<double>& value, const QString& unit) {
    // One decimal and the unit; a value never measured says it was not recorded.
    return value ? QStringLiteral("%1 %2").arg(fixed(*value, 1), unit) : notRecorded();
}

QString methodHtml(const Method& method) {
    if (!method.recorded()) return notRecorded();
    QString text = value(methodText(method.name));
    // The version follows after a full-width space, and only when it is not blank.
    if (!method.version.trimmed().isEmpty())
        text += QStringLiteral("　") + Words::tr("版本 %1").arg(escaped(method.version));
    return text;
}

// The approval's date as the station's local day.
QString dayText(const QDateTime& time, int offsetSeconds) {
    // The first 10 characters of the ISO text, yyyy-MM-dd, at the record's offset.
    return time.isValid() ? time.toOffsetFromUtc(offsetSeconds).toString(Qt::ISODate).left(10)
                          : kDash;
}

QString itemSection(const CalibrationRecord& r) {
    QString hash = r.parameterSetSha256;
    // The stored hash is preferred. Otherwise it is computed from the parameter set, and it is a
    // dash when both are empty.
    if (hash.isEmpty() && !r.parameterSet.isEmpty()) hash = parameterSetHash(r.parameterSet);
    const QString dac =
        r.dacCodes ? Words::tr("低端 %1，高端 %2").arg(r.dacCodes->low).arg(r.dacCodes->high)
                   : notRecorded();
    HtmlTable table{kTableStart, {}, {}, {}, {}};
    table.rows = {
        row(Words::tr("板卡编号"), QStringLiteral("<b>%1</b>").arg(value(r.boardId)),
            Words::tr("产品类型"), value(productTypeText(r.productType))),
        row(Words::tr("输出范围"), rangeText(r.range), Words::tr("DAC码"), dac),
        wideRow(Words::tr("参数集哈希 (SHA-256)"),
                hash.isEmpty() ? kDash : monospace(escaped(hash))),
    };
    return heading(Words::tr("被校准器具与校准条件")) + tableHtml(table);
}

QString conditionsSection(const CalibrationRecord& r) {
    HtmlTable table{kTableStart, {}, {}, {}, {}};
    table.rows = {
        wideRow(Words::tr("校准方法"), methodHtml(r.method)),
        row(Words::tr("环境温度"),
            environmentText(r.environment.temperatureC, QStringLiteral("°C")),
            Words::tr("相对湿度"),
            environmentText(r.environment.humidityPercent, QStringLiteral("%"))),
        row(Words::tr("操作员"), value(r.operatorName), Words::tr("工位"), value(r.station)),
        row(Words::tr("时间 (UTC)"), utcText(r.recorded), Words::tr("时间 (当地)"),
            localText(r.recorded, r.utcOffsetSeconds)),
        row(Words::tr("程序版本"), value(r.programVersion), Words::tr("调试器版本"),
            value(r.debuggerVersion)),
        row(Words::tr("参考标准"), value(r.reference.description), Words::tr("参考标准编号"),
            value(r.reference.serial)),
        row(Words::tr("证书有效期"), referenceDueText(r), Words::tr("结论"),
            resultHtml(r.result())),
    };
    return heading(Words::tr("校准方法与条件")) + tableHtml(table);
}

// The operator's and the approver's names with their days; blank lines for a signature by
// hand, and for the approver while there is none.
QString signaturesSection(const CalibrationRecord& r) {
    // Serves as the line to sign by hand, and as the approver's name and day while the record has
    // no approval.
    const QString blank = QStringLiteral("________________");
    const auto cell = [&](const QString& role, const QString& name, const QString& day) {
        return QStringLiteral(
                   "<td width=\"50%\" style=\"padding-right:12px;\">"
                   "<p style=\"margin-top:14px;\"><b>%1</b>%2</p>"
                   "<p style=\"margin-top:4px;\">%3</p>"
                   "<p style=\"margin-top:4px;\">%4</p></td>")
            .arg(role, blank, Words::tr("姓名：%1").arg(name), Words::tr("日期：%1").arg(day));
    };
    const QString approver = r.approval ? value(r.approval->approver) : blank;
    const QString approved = r.approval ? dayText(r.approval->at, r.utcOffsetSeconds) : blank;
    return heading(Words::tr("签字")) +
           QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>") +
           cell(Words::tr("校准员签字："), value(r.operatorName),
                dayText(r.recorded, r.utcOffsetSeconds)) +
           cell(Words::tr("批准人签字："), approver, approved) + QStringLiteral("</tr></table>");
}

QString runSection(const VerificationRun& run, int number, int ofKind, const QString& unit) {
    QString title = kindWord(run.kind);
    // The count appears only when the record holds more than one run of this kind.
    if (ofKind > 1) title += Words::tr("（第 %1 次）").arg(number);
    // Tolerance 0.1 % of the 16 mA span gives ±0.016 mA in the line under the heading.
    const double toleranceMa = run.tolerancePercent / 100.0 * kSpanMa;
    QString html = heading(title);
    html += QStringLiteral("<p style=\"margin-top:0; margin-bottom:4px;\">%1</p>")
                .arg(Words::tr("开始时间 %1　　允差 ±%2 % 量程（16 mA 量程，±%3 mA）　　结果 %4")
                         .arg(utcText(run.started), shortNumber(run.tolerancePercent),
                              shortNumber(toleranceMa), resultHtml(run.passed)));
    if (run.points.empty())
        return html + QStringLiteral("<p style=\"margin:0;\">%1</p>").arg(Words::tr("无测量点。"));

    std::vector<double> inputs, references;
    for (const RunPoint& p : run.points) {
        inputs.push_back(p.input);
        references.push_back(p.reference);
    }
    // Input and reference columns each get the fewest decimals, up to 4, that show all their
    // values exactly. Expected and measured values always show 4 decimals, and errors show 4 in mA
    // and 3 in percent.
    const int inputDecimals = decimalsFor(inputs, 4);
    const int referenceDecimals = decimalsFor(references, 4);
    const QString u = unitSuffix(unit);
    HtmlTable table = certificateTable();
    for (const QString& header :
         {Words::tr("序号"), Words::tr("输入") + u, Words::tr("参考标准施加值") + u,
          Words::tr("期望值 (mA)"), Words::tr("实测值 (mA)"), Words::tr("误差 (mA)"),
          Words::tr("误差 (% 量程)"), Words::tr("判定")})
        table.headers.push_back({{}, header});
    const auto cell = [](const QString& text) {
        return HtmlCell{QStringLiteral(" align=\"right\""), text};
    };
    int index = 0;
    for (const RunPoint& p : run.points)
        table.rows.push_back({{kCentred, QString::number(++index)},
                              cell(fixed(p.input, inputDecimals)),
                              cell(fixed(p.reference, referenceDecimals)),
                              cell(fixed(p.expectedMa, 4)),
                              cell(fixed(p.measuredMa, 4)),
                              cell(signedFixed(p.errorMa, 4)),
                              cell(signedFixed(p.errorPercent, 3)),
                              {kCentred, pointResultHtml(p)}});
    return html + tableHtml(table);
}

QString auditSection(const CalibrationRecord& r) {
    QString html = heading(Words::tr("附录：%1").arg(Words::tr("写入记录（审计追踪）")));
    // A record with neither writes nor an approval gets a short note instead of an empty table.
    if (r.audit.empty() && !r.approval)
        return html +
               QStringLiteral("<p style=\"margin:0;\">%1</p>").arg(Words::tr("无写入记录。"));
    HtmlTable table = certificateTable();
    const QString narrow = QStringLiteral(" width=\"6%\"");
    const QString wide = QStringLiteral(" width=\"24%\"");
    // Widths 6 + 3 × 24 + 22 add up to 100 %.
    table.headers = {{narrow, Words::tr("序号")},
                     {wide, Words::tr("参数")},
                     {wide, Words::tr("原值")},
                     {wide, Words::tr("新值")},
                     {QStringLiteral(" width=\"22%\""), Words::tr("时间 (UTC)")}};
    int index = 0;
    for (const AuditEntry& e : r.audit)
        table.rows.push_back({{kCentred, QString::number(++index)},
                              {{}, breakable(value(e.key))},
                              {{}, value(e.oldValue)},
                              {{}, value(e.newValue)},
                              {{}, utcPlain(e.at)}});
    // The approval, after the writes: who approved the record, and when.
    if (r.approval)
        table.rows.push_back({{kCentred, QString::number(++index)},
                              {{}, Words::tr("批准")},
                              {{}, kDash},
                              {{}, value(r.approval->approver)},
                              {{}, utcPlain(r.approval->at)}});
    return html + tableHtml(table);
}

QString runsSection(const CalibrationRecord& r) {
    QString html = heading(Words::tr("校验结果"));
    if (r.runs.empty())
        html += QStringLiteral("<p style=\"margin:0;\">%1</p>").arg(Words::tr("无校验记录。"));
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
        const RunKind kind = r.runs[i].kind;
        const auto sameKind = [&](const VerificationRun& run) { return run.kind == kind; };
        // Counts runs of this kind up to and including run i, against all runs of the kind. With
        // kinds A, B, A, the third run is A number 2 of 2.
        const auto number =
            std::count_if(r.runs.begin(), r.runs.begin() + static_cast<long>(i) + 1, sameKind);
        const auto ofKind = std::count_if(r.runs.begin(), r.runs.end(), sameKind);
        html +=
            runSection(r.runs[i], static_cast<int>(number), static_cast<int>(ofKind), r.range.unit);
    }
    html += QStringLiteral(
                "<p style=\"margin-top:6px; margin-bottom:0;\">%1"
                "<span style=\"font-size:8pt; color:#555555;\">%2</span></p>")
                .arg(Words::tr("结论：%1　").arg(resultHtml(r.result())),
                     r.result() == Result::NotVerified
                         ? Words::tr("（已写入板卡，没有校验）")
                         : Words::tr("（以最后一次出厂校验为准；误差以 16 mA 量程的百分数计）"));
    // The uncertainty follows the conclusion, inside the results.
    html += certificate::uncertaintySectionHtml(r);

    const bool anyPoints =
        std::any_of(r.runs.begin(), r.runs.end(),
                    [](const VerificationRun& run) { return !run.points.empty(); });
    // The plot draws its own heading, so the two never part at a page's end.
    if (anyPoints)
        html += QStringLiteral(
                    "<p style=\"margin-top:10px; margin-bottom:0;\">"
                    "<a name=\"%1\">#</a></p>")
                    .arg(kPlotAnchor);
    return html;
}

// The document: the certificate's parts in their order. The signatures follow the results;
// the audit trail is the annex; the end mark closes the certificate.
QString certificateHtml(const CalibrationRecord& r) {
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral(
                "<p align=\"center\" style=\"margin:0; font-size:20pt; font-weight:bold;\">%1</p>"
                "<p align=\"center\" style=\"margin-top:2px; margin-bottom:6px; font-size:8pt; "
                "color:#555555;\">%2</p>")
                .arg(Words::tr("校准证书"), Words::tr("4-20 mA 变送器板卡校准"));
    html += QStringLiteral("<p align=\"center\" style=\"margin:0; font-size:11pt;\">%1</p>")
                .arg(Words::tr("证书编号 %1").arg(QStringLiteral("<b>%1</b>").arg(numberText(r))));
    html +=
        QStringLiteral("<p align=\"center\" style=\"margin:0;\">%1</p>")
            .arg(Words::tr("记录编号 %1")
                     .arg(monospace(r.id.isNull() ? kDash : r.id.toString(QUuid::WithoutBraces))));
    html += itemSection(r);
    html += conditionsSection(r);
    html += referencesCertificateHtml(r);
    // The results with their uncertainty.
    html += runsSection(r);
    html += QStringLiteral("<p style=\"margin-top:10px;\"><b>%1</b></p>")
                .arg(Words::tr("本证书结果仅对所校准的物品有效。"));
    html += signaturesSection(r);
    html += auditSection(r);
    html +=
        QStringLiteral("<p align=\"center\" style=\"margin-top:14px; font-weight:bold;\">%1</p>")
            .arg(Words::tr("— 证书结束 —"));
    html += QStringLiteral("</body></html>");
    return html;
}

// Puts the plot object where the document holds its anchor.
void placePlot(QTextDocument& doc) {
    // Finds the first fragment that carries the anchor, selects its text and replaces it with a
    // single object character of the plot type, aligned to the bottom of its line. Without an
    // anchor the document stays unchanged.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().anchorNames().contains(kPlotAnchor)) continue;
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setObjectType(kPlotObjectType);
            format.setVerticalAlignment(QTextCharFormat::AlignBottom);
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
            return;
        }
    }
}

// Why the file was not written; a FIFO, a device or a folder is named as such.
QString writeFailure(const QString& path, const files::FileResult& result) {
    // A path that exists but is not a regular file is named by its kind; every other failure
    // carries the system's error text.
    if (result.problem == files::FileProblem::NotRegular)
        return QStringLiteral("cannot write %1: it is %2, not a regular file")
            .arg(path, QLatin1String(files::kindName(result.kind)));
    return QStringLiteral("cannot write %1: %2").arg(path, result.systemError);
}

}  // namespace

QString writeCertificate(const CalibrationRecord& record, const QString& path) {
    // The PDF writer and its fonts need a GUI application. This is checked before the file is
    // opened, so no file is touched.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return QStringLiteral("cannot write the certificate: the program has no QGuiApplication");
    if (path.isEmpty()) return QStringLiteral("cannot write the certificate: no file name");

    files::WholeFileWriter file(path);
    if (const files::FileResult opened = file.open(); !opened.ok())
        return writeFailure(path, opened);

    QPdfWriter writer(&file.device());
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(Words::tr("校准证书 %1").arg(record.boardId));
    writer.setCreator(QStringLiteral("vantor"));

    const double dotsPerMm = kResolution / 25.4;
    // The page's printable area in dots. A4 less two 15 mm margins is 180 × 267 mm, about 2126 ×
    // 3154 dots. Less 8 mm each for header and footer, the body is about 2126 × 2965 dots.
    const QRectF paper = writer.pageLayout().paintRectPixels(kResolution);
    const double header = kHeaderMm * dotsPerMm;
    const double footer = kFooterMm * dotsPerMm;
    const QSizeF body(paper.width(), paper.height() - header - footer);

    // The object and the document live until the painter is done.
    certificate::PlotObject plot(record, QSizeF(body.width() - 1, kPlotHeightMm * dotsPerMm));
    QTextDocument doc;
    // The layout measures text with the PDF writer's metrics, so the pages laid out are the pages
    // printed.
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(certificateFont(kBodyPoints));
    // Lines break between words only: a key of the audit trail is never cut inside a word.
    QTextOption wrapping = doc.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(wrapping);
    doc.setDocumentMargin(0);
    // With no margin and the page size equal to the body, each layout page is exactly one body
    // slice, and pageCount is the number of PDF pages.
    doc.setPageSize(body);
    // Registered before the HTML is set and the plot object placed, so the layout can size and
    // draw the object.
    doc.documentLayout()->registerHandler(kPlotObjectType, &plot);
    doc.setHtml(certificateHtml(record));
    placePlot(doc);
    const int pages = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        // On any painter failure the file is cancelled rather than committed, so no partial PDF is
        // kept.
        file.cancel();
        return QStringLiteral("cannot write %1: the PDF cannot be started").arg(path);
    }
    const QString idText = record.id.isNull() ? kDash : record.id.toString(QUuid::WithoutBraces);
    // The page headers show a dash until the record has a number; the document's own number line
    // explains why.
    const QString number = record.certificateNumber && record.certificateNumber->numbered()
                               ? record.certificateNumber->text()
                               : kDash;
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !writer.newPage()) {
            painter.end();
            file.cancel();
            return QStringLiteral("cannot write %1: the PDF cannot take a new page").arg(path);
        }
        // The heading of every page: the certificate's number, and the draft mark of a record
        // not approved.
        const QRectF head(0, 0, body.width(), header - 2 * dotsPerMm);
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.setFont(certificateFont(7.5));
        painter.drawText(head, Qt::AlignLeft | Qt::AlignBottom,
                         Words::tr("校准证书 · 证书编号 %1").arg(number));
        if (!record.approval) {
            QFont draft = certificateFont(12);
            draft.setBold(true);
            painter.setFont(draft);
            painter.setPen(QColor(kFailColour));
            painter.drawText(head, Qt::AlignRight | Qt::AlignBottom, Words::tr("草稿（未批准）"));
        }
        painter.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 0.2 * dotsPerMm));
        painter.drawLine(QPointF(0, header - 1 * dotsPerMm),
                         QPointF(body.width(), header - 1 * dotsPerMm));

        painter.save();
        // Page n shows the document from n × body height downwards. The translation puts that top
        // just below the header, and the clip keeps the neighbouring pages' text out. For the
        // second page the view starts at about 2965 dots, and the document moves up by about 2965
        // - 94.5 dots.
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.translate(0, header - view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        // Undoes the translation and the clip before the footer is drawn in page coordinates.
        painter.restore();

        // The footer band starts right under the body. Its rule is 2 mm into the band and its text
        // starts 3 mm in.
        const QRectF foot(0, header + body.height(), body.width(), footer);
        painter.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 0.2 * dotsPerMm));
        painter.drawLine(foot.topLeft() + QPointF(0, 2 * dotsPerMm),
                         foot.topRight() + QPointF(0, 2 * dotsPerMm));
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.setFont(certificateFont(7.5));
        const QRectF line = foot.adjusted(0, 3 * dotsPerMm, 0, 0);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                         Words::tr("校准证书 · 记录编号 %1").arg(idText));
        painter.drawText(line, Qt::AlignRight | Qt::AlignTop,
                         Words::tr("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
    }
    if (!painter.end()) {
        file.cancel();
        return QStringLiteral("cannot write %1: the PDF could not be finished").arg(path);
    }
    // The file is written for good only here, after the painter has finished the PDF. A failed
    // commit is reported like a failed open.
    if (const files::FileResult written = file.commit(); !written.ok())
        return writeFailure(path, written);
    return {};
}

}  // namespace vantor::records
