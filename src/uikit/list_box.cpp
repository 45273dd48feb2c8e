/*
 * Tells whether a combo box's text differs from its chosen item's.
 */
#include "uikit/list_box.h"

#include <QComboBox>

namespace vantor::ui {

bool holdsTypedText(const QComboBox& box) {
    return box.currentText() != box.itemText(box.currentIndex());
}

}  // namespace vantor::ui
