#pragma once
#include "config/parameter_texts.h"
#include "uikit/window_context.h"

// The window's fields as a parameter set, and a parameter set put into the fields.
namespace vantor::ui {

// Every kept parameter's text as the board model holds it from its field, which write all
// takes (only while no job runs).
config::ParameterTexts currentFieldTexts(WindowContext& context);

// The fields as a file keeps them: currentFieldTexts, except that an unused linearisation point
// whose disabled field holds no valid value gives the image's own value, as write all writes it.
config::ParameterTexts fieldTextsForFile(WindowContext& context);

// Puts the parameters of the selected classes from `texts` into the fields. Every kept field is
// set in read all's fill order, those of the other classes to their own current text: filling
// a field runs its change handlers, which rewrite other fields (the standard values, the output
// range), and the later fills put back what they must hold.
void putIntoFields(WindowContext& context, const config::ParameterTexts& texts,
                   config::ClassSelection selection);

}  // namespace vantor::ui
