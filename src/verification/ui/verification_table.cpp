#include "verification/ui/verification_table.h"

#include <QTableWidget>

#include "verification/input_applier.h"
#include "verification/plan.h"
#include "verification/verification_texts.h"

namespace vantor::ui {

using verification::numberText;

using verification::Texts;

namespace {
constexpr int kMeasuredColumn = 3;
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

QFont verdictFont(QFont base) {
    base.setBold(true);
    if (base.pointSizeF() > 0)
        base.setPointSizeF(base.pointSizeF() * 1.25);
    else
        base.setPixelSize(base.pixelSize() * 5 / 4);
    return base;
}

QStringList pointHeaders() {
    return {Texts::tr("输入"),    Texts::tr("施加值"), Texts::tr("期望 mA"), Texts::tr("实测 mA"),
            Texts::tr("误差 mA"), Texts::tr("误差 %"), Texts::tr("结果")};
}

QStringList pointCells(const verification::PointResult& p) {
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
                failText()};
    return {input,
            numberText(p.applied),
            expected,
            QString::number(*p.measuredMa, 'f', 4),
            QString::number(p.errorMa, 'f', 4),
            QString::number(p.errorPercentSpan, 'f', 3),
            p.pass ? passText() : failText()};
}

void appendPoint(QTableWidget& table, const verification::PointResult& point) {
    const int row = table.rowCount();
    table.insertRow(row);
    const QStringList cells = pointCells(point);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignCenter);
        if (c == kMeasuredColumn && !point.measuredMa) item->setToolTip(point.reason);
        if (c == cells.size() - 1) {
            item->setToolTip(point.reason.isEmpty() ? cells[c] : point.reason);
            item->setForeground(verdictColour(point.pass));
            item->setFont(verdictFont(table.font()));
        }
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
    return run.pass() ? passText() : failText();
}

QString runLine(const verification::RunResult& run, int number) {
    return QStringLiteral("%1. %2  %3 UTC  ±%4%  %5")
        .arg(number)
        .arg(verification::runName(run.kind),
             run.startedUtc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             numberText(run.tolerancePercent), runVerdict(run));
}

}  // namespace vantor::ui
