#pragma once
#include "uikit/window_context.h"

namespace vantor::ui {

class FieldChecks;
class HardwareFrame;
class LinearisationFields;
class ListFields;
class ReadWriteAll;

// The parameter editor's handlers on the main page, owned by the window.
struct EditorFrames {
    ListFields* lists;
    FieldChecks* checks;
    LinearisationFields* linearisation;
    HardwareFrame* hardware;
    ReadWriteAll* readWrite;
};

// Connects the parameter editor's handlers to the window's controls.
EditorFrames installEditorFrames(WindowContext& context);

}  // namespace vantor::ui
