/*
 * Writes image bytes 0..255 into the register grid as hexadecimal text. Existing cells are updated
 * in place, and missing ones are created centred.
 */
#include "registers/ui/register_grid.h"

#include <QTableWidget>

#include "uikit/window_context.h"

namespace vantor::ui {
namespace {
constexpr int kGridSide = 16;
}

void fillRegisterGrid(QTableWidget& grid, const registers::RegisterImage& image) {
    for (int j = 0; j < kGridSide * kGridSide; ++j) {
        // Row 0 and column 0 are never written: byte 0 goes to (1,1) and byte 255 to (16,16).
        const int row = j / kGridSide + 1;
        const int column = j % kGridSide + 1;
        // 0x0A shows as "A", and zero as "0".
        const QString text = QString::number(image[j], 16).toUpper();
        if (QTableWidgetItem* cell = grid.item(row, column)) {
            cell->setText(text);
        } else {
            auto* created = new QTableWidgetItem(text);
            created->setTextAlignment(Qt::AlignCenter);
            grid.setItem(row, column, created);
        }
    }
    grid.viewport()->update();
}

void fillRegisterGrid(WindowContext& context, const registers::RegisterImage& image) {
    fillRegisterGrid(*context.controls().registerGrid, image);
}

}  // namespace vantor::ui
