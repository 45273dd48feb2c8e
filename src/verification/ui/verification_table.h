#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include "verification/results.h"

class QTableWidget;

namespace vantor::ui {

// The texts of a verification's results as the window shows them, in the language installed.
QString passText();
QString failText();

// A result stands out: green or red with its word kept (it reads without colour, on paper
// too), in a larger bold font.
QColor verdictColour(bool pass);
QFont verdictFont(QFont base);

// The results table's headers, and the cells of one point in that order.
QStringList pointHeaders();
QStringList pointCells(const verification::PointResult& point);
void appendPoint(QTableWidget& table, const verification::PointResult& point);

// One line of the runs list: the kind, the start time (UTC), the tolerance and how it ended.
QString runLine(const verification::RunResult& run, int number);
// "合格", "不合格", "已停止", "失败".
QString runVerdict(const verification::RunResult& run);

}  // namespace vantor::ui
