/*
 * Keeps the session's board model in step with the window's parameter fields. bindFieldsToBoard
 * starts the model from each field's current text and connects each field's change signal to it.
 * listPositionText turns a list's selection into the text the model takes. bindLoopCurrentToBoard
 * passes the loop-current display into the model's signal.
 */
#include "editor/ui/board_binding.h"

#include <QComboBox>
#include <QLineEdit>

#include "board/board_model.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

void takeText(board::BoardModel& board, board::ParameterId id, const std::string& text) {
    // A fill puts the model's own text into the field: nothing new then.
    if (board.value(id).state != board::ParameterValue::State::Unset &&
        board.value(id).text == text)
        return;
    board.edit(id, text);
}

}  // namespace

std::string listPositionText(WindowContext& context, const editor::Parameter& p) {
    const QComboBox* box = context.controls().fields.list(p);
    // The chosen position becomes the text: the third item gives "2".
    if (box->currentIndex() >= 0) return std::to_string(box->currentIndex());
    const int code = context.session().board().codeRead(board::idOf(p));
    // With no item chosen, a read code at or beyond the list's end (7 in a five-item list) is kept
    // as "7"; any other code gives "-1".
    return code >= box->count() ? std::to_string(code) : "-1";
}

void bindFieldsToBoard(WindowContext& context) {
    board::BoardModel& board = context.session().board();
    for (const editor::Parameter& p : editor::parameterMap()) {
        // The constant-zero words have no field, so they have nothing to bind.
        if (p.isConstantZero()) continue;
        const board::ParameterId id = board::idOf(p);
        if (p.isListWithoutTwin()) {
            QComboBox* box = context.controls().fields.list(p);
            QObject::connect(box, &QComboBox::currentIndexChanged, box, [&context, &board, &p, id] {
                takeText(board, id, listPositionText(context, p));
            });
            // This start-up edit bypasses takeText, so it always applies, even when the model
            // already holds the same text.
            board.edit(id, listPositionText(context, p));
        } else {
            QLineEdit* box = context.controls().fields.textBox(p);
            QObject::connect(box, &QLineEdit::textChanged, box, [&board, id](const QString& text) {
                takeText(board, id, text.toStdString());
            });
            board.edit(id, box->text().toStdString());
        }
    }
    bindLoopCurrentToBoard(context);
}

void bindLoopCurrentToBoard(WindowContext& context) {
    board::BoardModel& board = context.session().board();
    QLineEdit* display = context.controls().calibration.loopCurrent;
    // Every reading the display is given, whoever gives it (the ammeter's tick, the DAC
    // calibration's measurements); a display blanked ("-------", "ERR") shows none.
    QObject::connect(display, &QLineEdit::textChanged, display, [&board](const QString& shown) {
        // The display text is trimmed and its leading number taken, so "12.3 mA" gives 12.3;
        // "-------" and "ERR" give no number.
        board.setSignal(board::Signal::LoopCurrent,
                        text::leadingNumberIfAny(shown.trimmed().toStdString()));
    });
}

}  // namespace vantor::ui
