#pragma once
#include <QString>
#include <string>

#include "editor/parameter_map.h"
#include "uikit/window_context.h"

class QTimer;
class QPushButton;
class QWidget;

// How the editor's operations reach a parameter's window field: the text it holds for a
// write, the fill from the register image, the typed write itself.
namespace vantor::ui {

// The objectName of a parameter's field as a QString ("Text_ds(2)", "ComboBox_num").
QString fieldName(const editor::Parameter& p);

// The text a write takes from the field: the text box (the twin for a list with twin), or
// the chosen position of a list without twin in decimal. A list without twin that shows no
// item because the board holds a code beyond its end gives that code, so it is written back
// unchanged; otherwise "-1".
std::string textForWrite(WindowContext& context, const editor::Parameter& p);

// Puts the image's value into the field, which runs the field's change handlers. A list
// without twin gets its chosen position (no item for a code beyond its end), and its selection
// handlers run even when the position does not change. A list box shows its chosen item
// afterwards, also when it held typed text and the position stayed the same.
void fillFromImage(WindowContext& context, const editor::Parameter& p);

// The control that takes the focus for a field: the visible list for a twin.
QWidget* focusTarget(WindowContext& context, const editor::Parameter& p);

enum class WriteResult {
    Written,  // the debugger answered "OK"
    Refused,  // the field holds no valid value: nothing sent, message shown, focus moved
    Failed,   // the debugger answered something else than "OK"
};

// Validates the field's value and writes it with its typed write. A refused field is named
// in a message box and gets the focus. Refused besides an invalid text: a list box holding
// typed text that is none of its items (its old position is not written in its place).
// A linearisation point beyond the chosen count, whose disabled field the user cannot
// correct, never stops the writes: when it holds no valid value the image's bytes for it,
// the board's own value, are written back instead.
WriteResult writeParameter(WindowContext& context, const editor::Parameter& p);

// A stopped timer's "enable": starts it unless it runs already or has no interval yet (a
// timer without an interval never ticks).
void enableTimer(QTimer* timer);

// Gives a graphical button its normal face and redraws it now.
void resetButtonColour(QPushButton* button);

}  // namespace vantor::ui
