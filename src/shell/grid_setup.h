#pragma once
#include <QList>

class QTableWidget;

namespace vantor::shell {

// Cell sizes of the register grid in twips, rounded halves to even. At start-up the grid's
// border (68 twips across, 84 down) is taken off and half a cell left over; after a resize the
// whole extent is shared with a small spare.
int startupColumnWidth(int gridWidthTwips, int columns);
int startupRowHeight(int gridHeightTwips, int rows);
int resizedColumnWidth(int gridWidthTwips, int columns);
int resizedRowHeight(int gridHeightTwips, int rows);

// Start-up: sizes the cells, labels the headers and fills every body cell with "00".
void setUpGridAtStartup(QTableWidget& grid);
// After a resize of the window: sizes the cells from the grid's new size and labels the
// headers again; body cells keep their texts.
void sizeGridAfterResize(QTableWidget& grid);
// "Addr", the low nibbles "0".."F" across, the row addresses "0000".."00F0" down; every column
// centred.
void labelGridHeaders(QTableWidget& grid);

// The sizes last given to the grid's columns and rows, in twips.
QList<int> gridColumnWidthsTwips(const QTableWidget& grid);
QList<int> gridRowHeightsTwips(const QTableWidget& grid);

}  // namespace vantor::shell
