#include "calibration/ui/calibration_frames.h"

#include "calibration/ui/calibration_mode.h"
#include "calibration/ui/dac_calibration.h"
#include "calibration/ui/normalisation.h"
#include "calibration/ui/point_acquisition.h"

namespace vantor::ui {

CalibrationFrames installCalibrationFrames(WindowContext& context) {
    QWidget* owner = &context.window();
    return {new CalibrationMode(context, owner), new PointAcquisition(context, owner),
            new Normalisation(context, owner), new DacCalibration(context, owner)};
}

}  // namespace vantor::ui
