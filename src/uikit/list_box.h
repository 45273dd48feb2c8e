#pragma once

class QComboBox;

namespace vantor::ui {

// A list box shows its chosen item's text, or nothing while no item is chosen; anything else
// was typed in and is none of its items.
bool holdsTypedText(const QComboBox& box);

}  // namespace vantor::ui
