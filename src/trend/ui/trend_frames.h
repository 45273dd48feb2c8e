#pragma once
#include "uikit/window_context.h"

namespace vantor::ui {

class SettledIndicator;
class TrendWindow;

// The calibration trend of the main page: its window, opened by "趋势图" and when calibration
// mode starts, and the steady indicator beside the acquisition buttons. Both take the monitor's
// readings from the calibration frames; the window also takes the loop current
// each time the reading shown changes.
struct TrendFrames {
    TrendWindow* window;
    SettledIndicator* settled;
};

TrendFrames installTrendFrames(WindowContext& context);

}  // namespace vantor::ui
