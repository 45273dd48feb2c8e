#pragma once
#include "uikit/window_context.h"

namespace vantor::shell {

// Connects every frame's handlers to the window's controls: the port frame, the meters and
// their access code, the console, the raw register page, the parameter editor and the
// calibration frames, the configuration file window and the question before closing. Tests and the
// program build the same window with it. The window owns the handler objects.
void installFrames(ui::WindowContext& context);

}  // namespace vantor::shell
