#pragma once
#include <QString>
#include <string>

namespace vantor::cli {

// A text from a record as one line for a terminal, UTF-8: what the terminal would act on (an
// escape sequence, a bell, a carriage return) or that would break the line is written as an
// escape: \n, \r, \t, \e, \xNN for the other control characters, \u{NNNN} for the invisible
// format characters and separators of Unicode; a backslash as \\. Everything else, Chinese
// included, stays as it is.
std::string terminalText(const QString& text);

}  // namespace vantor::cli
