#include "shell/frames.h"

#include "calibration/ui/calibration_frames.h"
#include "calibration/ui/calibration_mode.h"
#include "editor/ui/editor_frames.h"
#include "link/ui/port_frame.h"
#include "registers/ui/raw_register_page.h"
#include "service/access_code.h"
#include "service/console_frame.h"
#include "service/meters_frame.h"

namespace vantor::shell {

void installFrames(ui::WindowContext& context) {
    ui::MetersFrame* meters = ui::installMetersFrame(context);
    ui::PortFrame* port =
        ui::installPortFrame(context, {[meters] { meters->Command_A_READ_Click(); },
                                       [meters] { meters->Command_V_READ_Click(); }});
    ui::installAccessCode(context);
    ui::installConsoleFrame(context);
    ui::installRawRegisterPage(context);
    ui::installEditorFrames(context);
    const ui::CalibrationFrames calibration = ui::installCalibrationFrames(context);
    QObject::connect(port, &ui::PortFrame::debuggerLost, calibration.mode,
                     &ui::CalibrationMode::debuggerLost);
}

}  // namespace vantor::shell
