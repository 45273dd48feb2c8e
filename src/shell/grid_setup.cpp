/*
 * Sizes and labels the register grid. Sizes are worked out in twips and rounded, then turned into
 * pixels for Qt. The twip values are also kept as dynamic properties on the grid, so the last ones
 * given can be read back without pixel rounding. Start-up also fills the body with "00", while a
 * resize only resizes and relabels.
 */
#include "shell/grid_setup.h"

#include <QTableWidget>
#include <QVariant>
#include <cmath>

#include "shell/window_model.h"
#include "text/number_text.h"

namespace vantor::shell {

namespace {

constexpr const char* kColumnWidths = "columnWidthsTwips";
constexpr const char* kRowHeights = "rowHeightsTwips";

int roundTwips(double value) {
    return static_cast<int>(text::roundHalfEven(value));
}

int pixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

void applySizes(QTableWidget& grid, int columnWidth, int rowHeight) {
    QVariantList widths, heights;
    for (int c = 0; c < grid.columnCount(); ++c) {
        grid.setColumnWidth(c, pixels(columnWidth));
        widths << columnWidth;
    }
    for (int r = 0; r < grid.rowCount(); ++r) {
        grid.setRowHeight(r, pixels(rowHeight));
        heights << rowHeight;
    }
    grid.setProperty(kColumnWidths, widths);
    grid.setProperty(kRowHeights, heights);
}

// Makes an item where the grid has none, so setting text or alignment on an empty cell never meets
// a null item.
QTableWidgetItem* cell(QTableWidget& grid, int row, int column) {
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return item;
}

QList<int> intList(const QVariant& v) {
    QList<int> out;
    for (const QVariant& x : v.toList()) out << x.toInt();
    return out;
}

}  // namespace

int startupColumnWidth(int gridWidthTwips, int columns) {
    // Example: a grid 3468 twips wide with 17 columns gives (3468 - 68) / 17.5 = 194.29, so 194.
    return roundTwips((gridWidthTwips - 68) / (columns + 0.5));
}
int startupRowHeight(int gridHeightTwips, int rows) {
    return roundTwips((gridHeightTwips - 84) / (rows + 0.5));
}
int resizedColumnWidth(int gridWidthTwips, int columns) {
    // Example: 3500 twips across 17 columns gives 3500 / 17.18 = 203.73, so 204.
    return roundTwips(gridWidthTwips / (columns + 0.18));
}
int resizedRowHeight(int gridHeightTwips, int rows) {
    return roundTwips(gridHeightTwips / (rows + 0.18));
}

void labelGridHeaders(QTableWidget& grid) {
    for (int c = 0; c < grid.columnCount(); ++c)
        for (int r = 0; r < grid.rowCount(); ++r)
            cell(grid, r, c)->setTextAlignment(Qt::AlignCenter);
    cell(grid, 0, 0)->setText(QStringLiteral("Addr"));
    for (int c = 1; c < grid.columnCount(); ++c)
        cell(grid, 0, c)->setText(QString::number(c - 1, 16).toUpper());
    for (int r = 1; r < grid.rowCount(); ++r)
        cell(grid, r, 0)
            ->setText(QStringLiteral("%1").arg(16 * (r - 1), 4, 16, QLatin1Char('0')).toUpper());
}

void setUpGridAtStartup(QTableWidget& grid) {
    // The pixel size is turned into twips so that the same twip formulas serve both start-up and
    // resize.
    const int width = grid.width() * kTwipsPerPixel;
    const int height = grid.height() * kTwipsPerPixel;
    applySizes(grid, startupColumnWidth(width, grid.columnCount()),
               startupRowHeight(height, grid.rowCount()));
    labelGridHeaders(grid);
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 1; c < grid.columnCount(); ++c)
            cell(grid, r, c)->setText(QStringLiteral("00"));
}

void sizeGridAfterResize(QTableWidget& grid) {
    const int width = grid.width() * kTwipsPerPixel;
    const int height = grid.height() * kTwipsPerPixel;
    applySizes(grid, resizedColumnWidth(width, grid.columnCount()),
               resizedRowHeight(height, grid.rowCount()));
    labelGridHeaders(grid);
}

QList<int> gridColumnWidthsTwips(const QTableWidget& grid) {
    return intList(grid.property(kColumnWidths));
}
QList<int> gridRowHeightsTwips(const QTableWidget& grid) {
    return intList(grid.property(kRowHeights));
}

}  // namespace vantor::shell
