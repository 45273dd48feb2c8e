/*
 * Formats verification results for the window: the texts and colours of decisions and verdicts,
 * one table row per point with its budget in tool tips, a verdict per run, and a line naming the
 * run's decision rule and test uncertainty ratio. appendPoint builds a row from pointCells, then
 * decorates the measured, result and later columns by index. The header order in pointHeaders and
 * the cell order in pointCells must therefore stay the same.
 */
#include "verification/ui/verification_table.h"

#include <QTableWidget>
#include <algorithm>

#include "verification/input_applier.h"
#include "verification/plan.h"
#include "verification/verification_texts.h"

namespace vantor::ui {

using verification::numberText;

using verification::Texts;

namespace {
// Index of the measured-current cell in the header and cell lists. For a point without a
// measurement, this cell's tool tip carries the reason.
constexpr int kMeasuredColumn = 3;

using uncertainty::Decision;
using uncertainty::DecisionRule;

// What the decision rests on: where |error| lies against the tolerance T and U.
QString decisionBasis(const verification::PointResult& p, DecisionRule rule) {
    if (!p.budget) return QStringLiteral("—");
    // Under the simple rule, any decision other than Pass is shown against the tolerance alone.
    if (rule == DecisionRule::Simple)
        return p.decision == Decision::Pass ? Texts::tr("≤允差") : Texts::tr(">允差");
    // Under the guarded rule, a Pass shows |error| within T − U and a Fail beyond T + U. A
    // Conditional falls in the guard band between them.
    switch (p.decision) {
        case Decision::Pass:
            return Texts::tr("≤允差−U");
        case Decision::Conditional:
            return Texts::tr("保护带内");
        case Decision::Fail:
            break;
    }
    return Texts::tr(">允差+U");
}

// A standard uncertainty in mA, or why it is not known.
QString component(const std::optional<double>& ma, const QString& unknown) {
    // Three significant figures, for example 0.00123 mA. An empty value shows the caller's text
    // instead.
    return ma ? QStringLiteral("%1 mA").arg(QString::number(*ma, 'g', 3)) : unknown;
}

// The point's budget, one component a line.
QString budgetToolTip(const verification::PointResult& p, DecisionRule rule) {
    if (!p.budget) return p.reason;
    const uncertainty::PointBudget& b = *p.budget;
    const QString notRegistered = Texts::tr("未登记");
    // Resolution, combined and expanded uncertainties are plain doubles, so they always print a
    // value and their empty fallback is never used.
    return QStringList{
        Texts::tr("判定规则：%1").arg(ruleText(rule)),
        Texts::tr("参考源：%1").arg(component(b.referenceMa, notRegistered)),
        Texts::tr("电流表：%1").arg(component(b.meterMa, notRegistered)),
        Texts::tr("读数分辨力：%1").arg(component(b.resolutionMa, {})),
        Texts::tr("重复性：%1").arg(component(b.repeatabilityMa, Texts::tr("读数不足"))),
        Texts::tr("合成标准不确定度：%1").arg(component(b.combinedMa, {})),
        Texts::tr("扩展不确定度 U (k=%1)：%2")
            .arg(QString::number(b.coverageFactor), component(b.expandedMa, {}))}
        .join(QLatin1Char('\n'));
}

// The run verdict needs both checks: Conditional counts only when no point failed.
bool anyConditional(const verification::RunResult& run) {
    return std::any_of(run.points.begin(), run.points.end(),
                       [](const auto& p) { return p.decision == Decision::Conditional; });
}
bool anyFailed(const verification::RunResult& run) {
    return std::any_of(run.points.begin(), run.points.end(),
                       [](const auto& p) { return p.decision == Decision::Fail; });
}

}  // namespace

QString passText() {
    return Texts::tr("合格");
}

QString failText() {
    return Texts::tr("不合格");
}

QColor verdictColour(bool pass) {
    return pass ? QColor(0, 128, 0) : QColor(192, 0, 0);
}

QColor decisionColour(Decision decision) {
    if (decision == Decision::Conditional) return QColor(176, 104, 0);
    return verdictColour(decision == Decision::Pass);
}

QString decisionText(Decision decision) {
    switch (decision) {
        case Decision::Pass:
            return passText();
        case Decision::Conditional:
            return Texts::tr("待定");
        case Decision::Fail:
            break;
    }
    return failText();
}

QString ruleText(DecisionRule rule) {
    return rule == DecisionRule::Guarded ? Texts::tr("保护带接受") : Texts::tr("简单接受");
}

QFont verdictFont(QFont base) {
    base.setBold(true);
    // A pixel-sized font reports a point size of -1, so its pixel size is scaled instead. Both
    // cases enlarge by 1.25.
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * 1.25);
    else
        base.setPixelSize(base.pixelSize() * 5 / 4);
    return base;
}

// This order must match the order of the cells in pointCells. kMeasuredColumn and kResultColumn
// index into it.
QStringList pointHeaders() {
    return {Texts::tr("输入"),    Texts::tr("施加值"),     Texts::tr("期望 mA"),
            Texts::tr("实测 mA"), Texts::tr("误差 mA"),    Texts::tr("误差 %"),
            Texts::tr("结果"),    Texts::tr("U mA (k=2)"), Texts::tr("判定")};
}

// The cells of a point; its decision's basis needs the run's rule.
QStringList pointCells(const verification::PointResult& p, DecisionRule rule) {
    QString input = numberText(p.input);
    if (p.ohms) input += QStringLiteral(" (%1 Ω)").arg(numberText(*p.ohms));
    const QString expected = QString::number(p.expectedMa, 'f', 4);
    // A current that never settled has no measurement and no error: the measured cell says why.
    if (!p.measuredMa)
        return {input,
                numberText(p.applied),
                expected,
                Texts::tr("未稳定"),
                QStringLiteral("—"),
                QStringLiteral("—"),
                failText(),
                QStringLiteral("—"),
                Texts::tr("未稳定")};
    // The U column shows a dash when no budget was built. decisionBasis supplies its own dash in
    // that case.
    return {input,
            numberText(p.applied),
            expected,
            QString::number(*p.measuredMa, 'f', 4),
            QString::number(p.errorMa, 'f', 4),
            QString::number(p.errorPercentSpan, 'f', 3),
            decisionText(p.decision),
            p.budget ? QString::number(p.budget->expandedMa, 'f', 4) : QStringLiteral("—"),
            decisionBasis(p, rule)};
}

void appendPoint(QTableWidget& table, const verification::PointResult& point, DecisionRule rule) {
    const int row = table.rowCount();
    table.insertRow(row);
    const QStringList cells = pointCells(point, rule);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignCenter);
        // Only an unmeasured point's measured cell carries the reason; its text already says the
        // current did not settle.
        if (c == kMeasuredColumn && !point.measuredMa) item->setToolTip(point.reason);
        if (c == kResultColumn) {
            item->setToolTip(point.reason.isEmpty() ? cells[c] : point.reason);
            // An unsettled point is coloured as a failure whatever its decision. Settled points
            // take their decision's colour, which has its own shade for Conditional.
            item->setForeground(point.measuredMa ? decisionColour(point.decision)
                                                 : verdictColour(false));
            item->setFont(verdictFont(table.font()));
        }
        // The columns after the result (U and basis) show the budget breakdown. Without a budget,
        // their tool tip is the point's reason.
        if (c > kResultColumn) item->setToolTip(budgetToolTip(point, rule));
        table.setItem(row, c, item);
    }
}

QString runVerdict(const verification::RunResult& run) {
    switch (run.end) {
        case verification::RunEnd::Stopped:
            return Texts::tr("已停止");
        case verification::RunEnd::Failed:
            return Texts::tr("失败");
        case verification::RunEnd::Completed:
            break;
    }
    // Example: with points Pass, Pass, Conditional, the run does not pass and nothing failed, so
    // the verdict is the conditional text. Adding one Fail gives the failure text.
    if (run.pass()) return passText();
    // Nothing failed, but a point lies within the guard band: the run does not pass, and it
    // does not fail either.
    return anyConditional(run) && !anyFailed(run) ? decisionText(Decision::Conditional)
                                                  : failText();
}

QString uncertaintyLine(const verification::RunResult& run) {
    QString tur;
    // Example: a ratio of 3.96 prints as 4.0:1 but still gets the below-4 note, because the test
    // uses the unrounded value.
    if (run.testUncertaintyRatio) {
        tur = Texts::tr("TUR %1:1").arg(QString::number(*run.testUncertaintyRatio, 'f', 1));
        if (uncertainty::belowMinimumRatio(*run.testUncertaintyRatio))
            tur += Texts::tr("（低于 4:1）");
    } else if (std::any_of(run.points.begin(), run.points.end(),
                           [](const auto& p) { return p.budget.has_value(); })) {
        // There is no ratio, yet some point has a budget, so the note names an unregistered
        // accuracy. A run with no budget at all gets only a dash.
        tur = Texts::tr("TUR —（参考源或电流表的不确定度未登记）");
    } else {
        tur = QStringLiteral("TUR —");
    }
    return Texts::tr("判定规则：%1；%2").arg(ruleText(run.rule), tur);
}

QString runLine(const verification::RunResult& run, int number) {
    // Numbers the run from the caller's count and shows its start in UTC to the second. It also
    // shows the tolerance as ± percent of span and the run's verdict.
    return QStringLiteral("%1. %2  %3 UTC  ±%4%  %5")
        .arg(number)
        .arg(verification::runName(run.kind),
             run.startedUtc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             numberText(run.tolerancePercent), runVerdict(run));
}

}  // namespace vantor::ui
