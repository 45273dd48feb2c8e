/*
 * Creates the calibration handlers and the trend frames, all parented to the main window so that
 * it owns them. It wires the calibration mode's monitor signals into the trend window and the
 * settled indicator, and returns pointers to every handler.
 */
#include "calibration/ui/calibration_frames.h"

#include "calibration/ui/calibration_mode.h"
#include "calibration/ui/dac_calibration.h"
#include "calibration/ui/normalisation.h"
#include "calibration/ui/point_acquisition.h"
#include "trend/ui/settled_indicator.h"
#include "trend/ui/trend_frames.h"
#include "trend/ui/trend_window.h"

namespace vantor::ui {

CalibrationFrames installCalibrationFrames(WindowContext& context) {
    QWidget* owner = &context.window();
    auto* mode = new CalibrationMode(context, owner);
    const TrendFrames trend = installTrendFrames(context);
    // Each finished monitor tick adds one point to the trend window.
    QObject::connect(mode, &CalibrationMode::monitorRead, trend.window,
                     &TrendWindow::addMonitorTick);
    // The indicator judges the signal as soon as it is shown, not after the tick's other reads.
    QObject::connect(mode, &CalibrationMode::signalRead, trend.settled,
                     &SettledIndicator::addShownSignal);
    return {mode,
            new PointAcquisition(context, owner),
            new Normalisation(context, owner),
            new DacCalibration(context, owner),
            trend.window,
            trend.settled};
}

}  // namespace vantor::ui
