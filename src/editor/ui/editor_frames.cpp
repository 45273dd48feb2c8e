#include "editor/ui/editor_frames.h"

#include "editor/ui/board_binding.h"
#include "editor/ui/field_checks.h"
#include "editor/ui/hardware_frame.h"
#include "editor/ui/linearisation_fields.h"
#include "editor/ui/list_fields.h"
#include "editor/ui/read_write_all.h"

namespace vantor::ui {

EditorFrames installEditorFrames(WindowContext& context) {
    QWidget* owner = &context.window();
    // Before any handler of the fields: each one finds the board model as its field stands.
    bindFieldsToBoard(context);
    return {new ListFields(context, owner), new FieldChecks(context, owner),
            new LinearisationFields(context, owner), new HardwareFrame(context, owner),
            new ReadWriteAll(context, owner)};
}

}  // namespace vantor::ui
