#pragma once
#include "uikit/window_context.h"

namespace vantor::ui {

// Every change of a parameter's field reaches the session's board model through the
// parameter's write rules, and the model starts from what the fields hold now. Made before any
// other handler of the fields is connected, so that each handler finds the model as the field
// stands.
// Also binds the loop-current display (bindLoopCurrentToBoard).
void bindFieldsToBoard(WindowContext& context);

// Each reading the loop-current display `Text_AMP` is given reaches the board model as its
// loop-current signal, with the time it was shown; a text without a number clears the signal.
void bindLoopCurrentToBoard(WindowContext& context);

// The text a list without twin gives the model: its chosen position, or, showing no item, the
// board's code when read all found one beyond the end of the list, else "-1".
std::string listPositionText(WindowContext& context, const editor::Parameter& p);

}  // namespace vantor::ui
