#pragma once
#include <QString>
#include <optional>

class QFont;
class QWidget;

namespace vantor::shell {

// Whether a control shows only part of its text: the caption of a button, label or frame, the
// value of a text box or list. Measured with the control's font against the area its style
// draws the text in (frames, borders, padding and margins taken off); a line may overhang its
// area as long as its glyphs stay inside. nullopt for controls without such a text.
std::optional<bool> textClipped(const QWidget& control);

// Whether the control, as it is placed now, would show `text` whole in `font`. Controls
// without such a text show anything.
bool showsWhole(const QWidget& control, const QString& text, const QFont& font);

// The text a control is fitted to: its widest value from the window model where it has one
// (value boxes), else its widest list item or its own text.
QString fitSample(const QWidget& control);

// The largest font, up to `font`, in which the control shows `sample` whole, shrunk in steps
// of a quarter point but never below kSmallestFitPt.
QFont fittedFont(const QWidget& control, const QString& sample, const QFont& font);
inline constexpr double kSmallestFitPt = 5;

}  // namespace vantor::shell
