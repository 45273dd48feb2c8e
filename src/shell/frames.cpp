#include "shell/frames.h"

#include "calibration/ui/calibration_frames.h"
#include "editor/ui/editor_frames.h"
#include "link/ui/port_frame.h"
#include "registers/ui/raw_register_page.h"
#include "service/access_code.h"
#include "service/console_frame.h"
#include "service/meters_frame.h"

namespace vantor::shell {

void installFrames(ui::WindowContext& context) {
    ui::MetersFrame* meters = ui::installMetersFrame(context);
    ui::installPortFrame(context, {[meters] { meters->Command_A_READ_Click(); },
                                   [meters] { meters->Command_V_READ_Click(); }});
    ui::installAccessCode(context);
    ui::installConsoleFrame(context);
    ui::installRawRegisterPage(context);
    ui::installEditorFrames(context);
    ui::installCalibrationFrames(context);
}

}  // namespace vantor::shell
