#pragma once
#include "uikit/window_context.h"

namespace vantor::ui {
class VerificationWindow;
}

namespace vantor::shell {

// The frames that what is installed after them connects to.
struct InstalledFrames {
    ui::VerificationWindow* verification;
};

// Connects every frame's handlers to the window's controls: the port frame, the meters and
// their access code, the console, the raw register page, the parameter editor and the
// calibration frames, the configuration file window and the question before closing. Tests and the
// program build the same window with it. The window owns the handler objects.
InstalledFrames installFrames(ui::WindowContext& context);

}  // namespace vantor::shell
