#pragma once
#include <QString>
#include <optional>
#include <string>

#include "editor/parameter_map.h"
#include "editor/transfer/parameter_transfer.h"
#include "registers/register_image.h"
#include "session/job.h"
#include "uikit/window_context.h"

class QTimer;
class QWidget;

// How the editor's operations reach a parameter's window field: the text it holds for a
// write, the fill from the register image, the typed write itself.
namespace vantor::ui {

// The objectName of a parameter's field as a QString ("Text_ds(2)", "ComboBox_num").
QString fieldName(const editor::Parameter& p);

// The text a write takes from the field: the text box (the twin for a list with twin), or
// the chosen position of a list without twin in decimal. A list without twin that shows no
// item because the board holds a code beyond its end gives that code (from the register
// image), so it is written back unchanged; otherwise "-1". Only while no job runs.
std::string textForWrite(WindowContext& context, const editor::Parameter& p);

// Puts the image's value into the field, which runs the field's change handlers. A list
// without twin gets its chosen position (no item for a code beyond its end), and its selection
// handlers run even when the position does not change. A list box shows its chosen item
// afterwards, also when it held typed text and the position stayed the same.
void fillFromImage(WindowContext& context, const editor::Parameter& p,
                   const registers::RegisterImage& image);

// Puts a text as textForWrite gives it into the field, which runs the field's change handlers
// as fillFromImage does: a list without twin gets the position the text names (no item for
// anything else).
void setFieldText(WindowContext& context, const editor::Parameter& p, const std::string& text);

// The control that takes the focus for a field: the visible list for a twin.
QWidget* focusTarget(WindowContext& context, const editor::Parameter& p);

using editor::performWrite;
using editor::PlannedWrite;
using editor::WriteResult;

// A parameter's write as the window plans it before the job that sends it starts: the value
// its field holds, the image's own bytes for a linearisation point beyond the chosen count whose
// disabled field holds no valid value (the board's own value goes back), or the refusal that
// stops the writes there. Checks the field as it stands (only while no job runs). Refused
// besides an invalid text: a list box holding typed text that is none of its items (its old
// position must not be written in its place).
// `text` stands in for the field's own text where the operation writes a value of its own.
PlannedWrite planWrite(WindowContext& context, const editor::Parameter& p,
                       const std::optional<std::string>& text = std::nullopt);

// On the worker, after a refused write's message: the focus goes to the field that holds it.
void focusRefusedField(session::Job& job, WindowContext& context, const editor::Parameter& p);

// A stopped timer's "enable": starts it unless it runs already or has no interval yet (a
// timer without an interval never ticks).
void enableTimer(QTimer* timer);

}  // namespace vantor::ui
