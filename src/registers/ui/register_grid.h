#pragma once
#include "registers/register_image.h"

class QTableWidget;

namespace vantor::ui {

class WindowContext;

// Shows image bytes 0..255 in the body of the 17 x 17 register grid: byte j at row j / 16 + 1,
// column j % 16 + 1, as upper-case hexadecimal without leading zero, then redraws the grid.
void fillRegisterGrid(QTableWidget& grid, const registers::RegisterImage& image);
// The same for the window's grid `MSFlexGrid2` and its register image.
void fillRegisterGrid(WindowContext& context, const registers::RegisterImage& image);

}  // namespace vantor::ui
