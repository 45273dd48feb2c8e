#pragma once

class QLineEdit;

namespace vantor::ui {

class WindowContext;

// Holds `box` to at most `most` characters (QLineEdit::setMaxLength): its tooltip says so, in
// the language of the moment, and the status line says so when typing or pasting reaches the
// limit. For the boxes whose texts are kept in the settings file, which must stay small.
void limitTextLength(QLineEdit& box, int most, WindowContext& context);

}  // namespace vantor::ui
