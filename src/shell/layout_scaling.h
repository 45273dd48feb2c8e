#pragma once
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace vantor::shell {

// A control's start-up place, size (twips) and font size (points), as kept in its record.
struct LayoutRecord {
    double left = 0, top = 0, width = 0, height = 0;
    std::optional<double> fontPt;
};

// The record text: "left top width height font", each number in its plain decimal form
// (10.5 keeps its fraction); without a font the fourth number is still followed by a blank.
QString formatRecord(const LayoutRecord& record);

// Where a control goes at the given ratios, read from its record text: the font from the fifth
// blank-separated field when it is a number, scaled by the smaller ratio so that a text keeps
// fitting the box that holds it; the first four fields each up to the next blank (a field with
// no blank after it counts as 0).
LayoutRecord scaleRecord(const QString& record, double ratioX, double ratioY);

// The name of the dynamic property that holds each control's record.
inline constexpr const char* kRecordProperty = "Tag";

// Keeps the window's proportions: every control is moved and resized from its start-up record by
// the ratio of the current client size to the start-up one. Fonts follow the smaller of the two
// ratios, and shrink further where a control would not show its text whole (see fittedFont).
// Records are taken once and never rewritten, so no rounding builds up.
class LayoutScaler {
  public:
    // Records the client size and every control's place, size and font.
    void record(QWidget& window);
    // Rescales every control from its record; skipped while the client area is empty.
    void scale(QWidget& window);
    // Gives the control again the font of the last rescale, fitted to how it is styled now: a
    // change of style sheet may change its margins, and Qt may put back an older font.
    void refitFont(QWidget& control) const;

    bool saved() const { return baseWidthTwips > 0 && baseHeightTwips > 0; }

    int baseWidthTwips = 0;  // twips
    int baseHeightTwips = 0;
    double ratioX = 1;
    double ratioY = 1;

  private:
    static void setFittedFont(QWidget& control, double pointSize);
};

// The window's controls that take part, in the window's own order.
std::vector<QWidget*> scaledControls(QWidget& window);

}  // namespace vantor::shell
