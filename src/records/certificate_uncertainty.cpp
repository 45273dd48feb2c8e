/*
 * Renders the certificate's uncertainty section: a numbered heading per run, then its decision
 * rule in words, a table of each point's error, expanded U and decision, the budget of the point
 * with the largest U, and the TUR line. uncertaintySectionHtml walks the record's runs in order
 * and runUncertaintyHtml builds each run's block. Shared helpers supply headings, paragraphs and
 * one table skeleton, so every table has the same borders and header colour. A run without a
 * decision rule gets only a note, and a run with no points stops after its rule.
 */
#include "records/certificate_uncertainty.h"

#include <algorithm>
#include <cmath>

#include "records/certificate_parts.h"
#include "records/record_html.h"

namespace vantor::records::certificate {

namespace {

// The certificate's look (as certificate.cpp draws its other tables and headings).
const auto kUncertaintyFlagColour = QStringLiteral("#c62828");
const auto kUncertaintyHeaderBackground = QStringLiteral("#dde3ea");
const QString kUncertaintyTableStart = QStringLiteral(
    "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
    "style=\"border-collapse:collapse; border-color:#9aa3ad; border-style:solid;\">");
const QString kRightAligned = QStringLiteral(" align=\"right\"");

HtmlTable uncertaintyTable() {
    return {kUncertaintyTableStart,
            QStringLiteral("<thead><tr bgcolor=\"%1\">").arg(kUncertaintyHeaderBackground),
            QStringLiteral("</tr></thead>"),
            {},
            {}};
}

QString uncertaintyHeading(const QString& text) {
    return QStringLiteral(
               "<p style=\"margin-top:10px; margin-bottom:4px; font-size:11pt; "
               "font-weight:bold;\">%1</p>")
        .arg(text);
}

QString uncertaintyParagraph(const QString& html) {
    return QStringLiteral("<p style=\"margin-top:0; margin-bottom:4px;\">%1</p>").arg(html);
}

// A standard uncertainty in mA, or why it is not known.
QString componentText(const std::optional<double>& ma, const QString& unknown) {
    // Five decimals for a known component. A missing one shows the escaped `unknown` text, which
    // is empty for the components passed {}, leaving the cell blank.
    return ma ? fixed(*ma, 5) : unknown.toHtmlEscaped();
}

QString ruleInWords(uncertainty::DecisionRule rule) {
    // Every rule other than Guarded gets the simple-acceptance wording.
    if (rule == uncertainty::DecisionRule::Guarded)
        return Words::tr(
            "保护带接受（保护带宽度 w = U）：|误差| ≤ 允差 − U 判为合格，|误差| > 允差 + U "
            "判为不合格，其间判为待定（既不能声明合格，也不能声明不合格）。");
    return Words::tr(
        "简单接受：|误差| ≤ 允差 判为合格，否则判为不合格；判定不计入测量不确定度，"
        "其风险由下面的不确定度和 TUR 表明。");
}

QString decisionWord(const RunPoint& p) {
    // A point without a decision shows the dash. A reason is appended in parentheses before the
    // whole word is escaped.
    if (!p.decision) return kDash;
    QString word = decisionText(*p.decision);
    if (!p.reason.isEmpty()) word = Words::tr("%1（%2）").arg(word, reasonText(p.reason));
    return word.toHtmlEscaped();
}

// "TUR = 允差 / U = 6.3:1", flagged below 4:1.
QString turText(const VerificationRun& run) {
    // Without a ratio the line says which registrations are missing instead of showing a number.
    if (!run.testUncertaintyRatio)
        return Words::tr("测试不确定度比 TUR：—（参考源或电流表的不确定度未登记，无法给出）");
    QString text =
        Words::tr("测试不确定度比 TUR = 允差 / U = %1:1").arg(fixed(*run.testUncertaintyRatio, 1));
    // belowMinimumRatio decides whether the red flag is added, so the threshold test lives in the
    // uncertainty code, not here.
    if (uncertainty::belowMinimumRatio(*run.testUncertaintyRatio))
        text += QStringLiteral(" <span style=\"color:%1; font-weight:bold;\">%2</span>")
                    .arg(kUncertaintyFlagColour, Words::tr("（低于 4:1）"));
    return text;
}

// The components at the point of the largest U.
QString budgetTable(const uncertainty::PointBudget& b, int pointNumber) {
    const QString notRegistered = Words::tr("未登记");
    HtmlTable table = uncertaintyTable();
    table.headers = {{{}, Words::tr("不确定度分量（第 %1 点，U 最大）").arg(pointNumber)},
                     {{}, Words::tr("标准不确定度 (mA)")}};
    // Six rows in a fixed order: the four components, then the combined and expanded values. The
    // coverage factor goes into the last label, and its value is bold.
    const std::pair<QString, QString> rows[] = {
        {Words::tr("参考源（经灵敏度换算为电流）"), componentText(b.referenceMa, notRegistered)},
        {Words::tr("电流表"), componentText(b.meterMa, notRegistered)},
        {Words::tr("读数分辨力（分辨力/√12）"), componentText(b.resolutionMa, {})},
        {Words::tr("重复性（s/√n）"), componentText(b.repeatabilityMa, Words::tr("读数不足"))},
        {Words::tr("合成标准不确定度 u<sub>c</sub>"), componentText(b.combinedMa, {})},
        {Words::tr("扩展不确定度 U (k=%1)").arg(shortNumber(b.coverageFactor)),
         QStringLiteral("<b>%1</b>").arg(componentText(b.expandedMa, {}))},
    };
    for (const auto& [name, value] : rows)
        table.rows.push_back({{{}, name}, {kRightAligned, value}});
    return tableHtml(table);
}

QString runUncertaintyHtml(const VerificationRun& run, int number) {
    // Headings read "number. kind", numbered from 1 in the record's run order.
    QString html = uncertaintyHeading(QStringLiteral("%1. %2").arg(number).arg(kindWord(run.kind)));
    if (!run.decisionRule) return html + uncertaintyParagraph(Words::tr("未记录不确定度。"));
    html += uncertaintyParagraph(Words::tr("判定规则：%1").arg(ruleInWords(*run.decisionRule)));
    if (run.points.empty()) return html;

    HtmlTable points = uncertaintyTable();
    points.headers = {{{}, Words::tr("序号")},
                      {{}, Words::tr("误差 (mA)")},
                      {{}, Words::tr("扩展不确定度 U (mA, k=2)")},
                      {{}, Words::tr("判定")}};
    // Only points with a budget compete, and a later point must be strictly larger to win. For U
    // values 0.012, 0.015, 0.015 this picks point 2, and largestNumber keeps that 1-based position
    // for the budget table's header.
    const RunPoint* largest = nullptr;
    int largestNumber = 0;
    int index = 0;
    for (const RunPoint& p : run.points) {
        ++index;
        // largest is only ever set to a point that has a budget, so dereferencing largest->budget
        // here is always on a present value.
        if (p.budget && (!largest || p.budget->expandedMa > largest->budget->expandedMa)) {
            largest = &p;
            largestNumber = index;
        }
        // A point without a budget is still listed, with the dash in its U column.
        points.rows.push_back({{QStringLiteral(" align=\"center\""), QString::number(index)},
                               {kRightAligned, fixed(p.errorMa, 4)},
                               {kRightAligned, p.budget ? fixed(p.budget->expandedMa, 4) : kDash},
                               {QStringLiteral(" align=\"center\""), decisionWord(p)}});
    }
    html += tableHtml(points);
    // When no point has a budget there is no budget table, but the TUR line is still added.
    if (largest)
        html += QStringLiteral("<p style=\"margin:2px;\"></p>") +
                budgetTable(*largest->budget, largestNumber);
    return html + uncertaintyParagraph(turText(run));
}

}  // namespace

QString uncertaintySectionHtml(const CalibrationRecord& record) {
    // A record without runs gives an empty string, so no section heading is printed.
    if (record.runs.empty()) return {};
    QString html = uncertaintyHeading(Words::tr("测量不确定度与判定规则"));
    int number = 0;
    for (const VerificationRun& run : record.runs) html += runUncertaintyHtml(run, ++number);
    return html;
}

}  // namespace vantor::records::certificate
