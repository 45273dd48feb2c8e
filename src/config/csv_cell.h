#pragma once
#include <QString>

namespace vantor::config {

// A CSV cell. A plain number ("-0.0120", "12", "1.5E+07") is written as it is. Any other text
// is a text cell: one a spreadsheet would take for a formula (=, +, - or @ first, after any
// blanks and control characters) gets a leading single quote, and a cell that holds a
// separator, a quote or a line break is quoted.
QString csvCell(const QString& text);

}  // namespace vantor::config
