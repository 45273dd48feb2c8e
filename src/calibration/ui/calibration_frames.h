#pragma once
#include "uikit/window_context.h"

namespace vantor::ui {

class CalibrationMode;
class DacCalibration;
class Normalisation;
class PointAcquisition;
class SettledIndicator;
class TrendWindow;

// The calibration handlers of the main page, owned by the window.
struct CalibrationFrames {
    CalibrationMode* mode;
    PointAcquisition* points;
    Normalisation* normalisation;
    DacCalibration* dac;
    TrendWindow* trend;
    SettledIndicator* settled;
};

// Connects the calibration handlers to the window's controls.
CalibrationFrames installCalibrationFrames(WindowContext& context);

}  // namespace vantor::ui
