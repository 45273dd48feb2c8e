/*
 * Converts between the window's fields and a map of parameter texts. The texts are read from the
 * board model, not from the widgets. fieldTextsForFile replaces the texts of disabled point fields
 * that hold no valid value with the image's values. putIntoFields merges a file's selected classes
 * over the current texts, then sets each field in fill order.
 */
#include "config/ui/field_texts.h"

#include "board/board_model.h"
#include "editor/field_codec.h"
#include "editor/ui/field_access.h"

namespace vantor::ui {

using editor::Parameter;

config::ParameterTexts currentFieldTexts(WindowContext& context) {
    const board::BoardModel& board = context.session().board();
    config::ParameterTexts texts;
    // Only kept parameters are included; each text is the board model's value for that parameter's
    // id.
    for (const Parameter* p : editor::keptParameters())
        texts[p] = board.value(board::idOf(*p)).text;
    return texts;
}

config::ParameterTexts fieldTextsForFile(WindowContext& context) {
    const board::BoardModel& board = context.session().board();
    const registers::RegisterImage& image = context.session().image();
    config::ParameterTexts texts = currentFieldTexts(context);
    for (auto& [p, text] : texts) {
        // The point count's procedure disables the fields of the points beyond it.
        const bool unusedPoint = p->point >= 0 && !focusTarget(context, *p)->isEnabled();
        if (unusedPoint && !board.value(board::idOf(*p)).valid())
            text = editor::fieldText(*p, image);
    }
    return texts;
}

void putIntoFields(WindowContext& context, const config::ParameterTexts& texts,
                   config::ClassSelection selection) {
    // Merging over the current texts first gives target a text for every kept field, the current
    // one for each unselected class.
    const config::ParameterTexts target =
        config::merged(currentFieldTexts(context), texts, selection);
    for (const Parameter* p : editor::readAllFillOrder())
        if (const auto found = target.find(p); found != target.end())
            setFieldText(context, *p, found->second);
}

}  // namespace vantor::ui
