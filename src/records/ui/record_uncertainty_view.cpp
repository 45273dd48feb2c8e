/*
 * Builds the HTML the records window shows for a run's measurement uncertainty. Each point gets an
 * expanded uncertainty text and a coloured decision. Under the points come a paragraph with the
 * decision rule and test uncertainty ratio, then a table of each point's budget components. Every
 * text is escaped before it goes into markup, and translations come from RecordsWindow's context
 * so they follow the window's language. A run without a decision rule counts as a record that kept
 * no uncertainty, and each function falls back to a "not recorded" text for it.
 */
#include "records/ui/record_uncertainty_view.h"

#include <QColor>
#include <QStringList>

#include "records/record_html.h"
#include "records/ui/records_window.h"

namespace vantor::ui {

namespace {

using records::RunPoint;
using records::VerificationRun;

QString uncertaintyViewHtml(const QString& text) {
    return text.toHtmlEscaped();
}

// A standard uncertainty in mA, or why it is not known.
QString componentCell(const std::optional<double>& ma, const QString& unknown) {
    // Five decimals, so 0.000123 mA shows as 0.00012. The resolution and combined cells pass an
    // empty `unknown`, so a missing value there leaves the cell blank.
    return ma ? QString::number(*ma, 'f', 5) : uncertaintyViewHtml(unknown);
}

// Fail breaks out of the switch to the shared return, so Fail, and any value the switch does not
// name, comes out red.
QColor recordDecisionColour(uncertainty::Decision decision) {
    switch (decision) {
        case uncertainty::Decision::Pass:
            return {0, 128, 0};
        case uncertainty::Decision::Conditional:
            return {176, 104, 0};
        case uncertainty::Decision::Fail:
            break;
    }
    return {192, 0, 0};
}

QString notRecordedText() {
    return RecordsWindow::tr("未记录不确定度");
}

}  // namespace

// Three cases. A point with a budget shows U to four decimals (the budget table uses five). A
// point without one, in a run that has a decision rule and so kept budgets, shows a dash. Anything
// else is an older record and says not recorded.
QString expandedUncertaintyText(const VerificationRun& run, const RunPoint& p) {
    if (p.budget) return QString::number(p.budget->expandedMa, 'f', 4);
    if (run.decisionRule) return QStringLiteral("—");
    return uncertaintyViewHtml(RecordsWindow::tr("未记录"));
}

// Empty when the point has no decision, which makes pointVerdict in the records window fall back
// to plain pass or fail. The reason is escaped after it is wrapped in the translated brackets.
QString pointDecisionHtml(const RunPoint& p) {
    if (!p.decision) return {};
    QString html = QStringLiteral("<span style=\"color:%1\"><b>%2</b></span>")
                       .arg(recordDecisionColour(*p.decision).name(),
                            uncertaintyViewHtml(records::decisionText(*p.decision)));
    if (!p.reason.isEmpty())
        html += uncertaintyViewHtml(RecordsWindow::tr("（%1）").arg(records::reasonText(p.reason)));
    return html;
}

QString runUncertaintyHtml(const VerificationRun& run) {
    // A run with no decision rule gets one sentence and no table.
    if (!run.decisionRule)
        return QStringLiteral("<p>%1</p>")
            .arg(uncertaintyViewHtml(notRecordedText() + RecordsWindow::tr("。")));
    QString tur;
    if (run.testUncertaintyRatio) {
        tur = RecordsWindow::tr("TUR %1:1").arg(QString::number(*run.testUncertaintyRatio, 'f', 1));
        // The ratio is formatted to one decimal before the check, so 3.14 reads "TUR 3.1:1". A
        // ratio belowMinimumRatio flags is shown bold and red with its note.
        if (uncertainty::belowMinimumRatio(*run.testUncertaintyRatio))
            tur = QStringLiteral("<span style=\"color:#c00000\"><b>%1</b></span>")
                      .arg(uncertaintyViewHtml(tur + RecordsWindow::tr("（低于 4:1）")));
        else
            tur = uncertaintyViewHtml(tur);
    } else {
        tur = uncertaintyViewHtml(RecordsWindow::tr("TUR —（参考源或电流表的不确定度未登记）"));
    }
    // Only the rule text is escaped here, because `tur` is already HTML in every branch.
    QString out =
        QStringLiteral("<p>%1</p>")
            .arg(RecordsWindow::tr("%1；%2").arg(
                uncertaintyViewHtml(
                    RecordsWindow::tr("判定规则：%1").arg(records::ruleText(*run.decisionRule))),
                tur));

    // The budget of each point that has one: a row a point, a column a component.
    records::HtmlTable table{
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                       "style=\"border-collapse:collapse\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("</tr>"),
        {},
        {}};
    for (const QString& h :
         {RecordsWindow::tr("点"), RecordsWindow::tr("参考源 mA"), RecordsWindow::tr("电流表 mA"),
          RecordsWindow::tr("分辨力 mA"), RecordsWindow::tr("重复性 mA"),
          RecordsWindow::tr("合成 u<sub>c</sub> mA"), RecordsWindow::tr("U mA")})
        table.headers.push_back({{}, h});
    const QString notRegistered = RecordsWindow::tr("未登记");
    const QString right = QStringLiteral(" align=\"right\"");
    // `number` counts every point, including those skipped for lacking a budget, so the row
    // numbers match the point numbers in the points table above.
    int number = 0;
    for (const RunPoint& p : run.points) {
        ++number;
        if (!p.budget) continue;
        const uncertainty::PointBudget& b = *p.budget;
        table.rows.push_back(
            {{right, QString::number(number)},
             {right, componentCell(b.referenceMa, notRegistered)},
             {right, componentCell(b.meterMa, notRegistered)},
             {right, componentCell(b.resolutionMa, {})},
             {right, componentCell(b.repeatabilityMa, RecordsWindow::tr("读数不足"))},
             {right, componentCell(b.combinedMa, {})},
             {right,
              QStringLiteral("%1 (k=%2)")
                  .arg(QString::number(b.expandedMa, 'f', 5), QString::number(b.coverageFactor))}});
    }
    // The caption and table are added only when at least one point had a budget.
    if (!table.rows.empty())
        out += QStringLiteral("<p>%1</p>")
                   .arg(uncertaintyViewHtml(RecordsWindow::tr("不确定度分量（标准不确定度）："))) +
               records::tableHtml(table);
    return out;
}

}  // namespace vantor::ui
