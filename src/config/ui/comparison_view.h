#pragma once
#include <QCoreApplication>
#include <QString>
#include <vector>

#include "config/comparison.h"

class QLabel;
class QTableWidget;

namespace vantor::ui {

// The words of the configuration windows, in the language installed now (Chinese is the source).
class ConfigTexts {
    Q_DECLARE_TR_FUNCTIONS(ConfigTexts)
};

// Column titles of the differences table; the third names the side compared with the file. Files
// keep them in Chinese; the table shows them translated.
inline const QString kBoardSide = QStringLiteral("板卡");
inline const QString kFieldsSide = QStringLiteral("字段");
inline const QString kFileSide = QStringLiteral("文件");

// A class or side title as the table shows it; files keep the Chinese one.
QString shownTitle(const QString& title);

// Shows differences in a table of four columns (class, parameter, `leftTitle`, file), grouped
// by class in the order `rows` has them, and the count in `result`: "一致" or "N 项不同".
void showDifferences(QTableWidget& table, QLabel& result,
                     const std::vector<config::Difference>& rows, const QString& leftTitle);

}  // namespace vantor::ui
