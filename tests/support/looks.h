#pragma once
#include <QPushButton>

#include "uikit/window_context.h"

namespace vantor::testing {

// Whether a graphical button shows the green of success, as the engineer sees it.
inline bool isGreen(const QPushButton* button) {
    return ui::buttonColour(button) == ui::kGreen;
}

}  // namespace vantor::testing
