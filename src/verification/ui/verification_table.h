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
// Amber for a point within the guard band, else as verdictColour.
QColor decisionColour(uncertainty::Decision decision);
// "合格", "不合格", "待定" (within the guard band: neither can be claimed).
QString decisionText(uncertainty::Decision decision);
// "简单接受", "保护带接受".
QString ruleText(uncertainty::DecisionRule rule);
QFont verdictFont(QFont base);

// The results table's headers, and the cells of one point in that order: the input, the
// applied value, the expected, measured and error columns, the result (the decision), then the
// expanded uncertainty U and what the decision rests on.
inline constexpr int kResultColumn = 6;
QStringList pointHeaders();
QStringList pointCells(const verification::PointResult& point, uncertainty::DecisionRule rule);
void appendPoint(QTableWidget& table, const verification::PointResult& point,
                 uncertainty::DecisionRule rule);

// One line of the runs list: the kind, the start time (UTC), the tolerance and how it ended.
QString runLine(const verification::RunResult& run, int number);
// The run's decision rule and its test uncertainty ratio, flagged below 4:1.
QString uncertaintyLine(const verification::RunResult& run);
// "合格", "不合格", "待定" (no point failed, some within the guard band), "已停止", "失败".
QString runVerdict(const verification::RunResult& run);

}  // namespace vantor::ui
