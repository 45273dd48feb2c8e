/*
 * Checks `textClipped` and `fittedFont` against real Qt controls built in a fixed test font.
 * `textClipped` yields a yes or no only for controls that show a text, and no value otherwise. It
 * must count margins, padding, a drop button and wrapping as taking room from the text. The fitted
 * font must be the largest quarter point that still shows a sample whole, and never drop below
 * `kSmallestFitPt`. `showsWhole` is the yardstick for that.
 */
#include "shell/text_fit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <memory>

namespace vantor::shell::testing {
namespace {

QFont testFont() {
    // A fixed family and pixel size keep the measured widths the same from run to run.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    return font;
}

// One control, sized and styled, and whether it shows its text whole.
struct ClipCase {
    const char* what;
    // Builds the control as a child of the host, so the host owns and deletes it.
    std::function<QWidget*(QWidget& host)> make;
    // Whether `textClipped` must report the text as not shown whole.
    bool clipped;
};

// Text boxes, buttons and labels are built in the test font at the size given; text boxes are
// always 30 pixels high.
QLineEdit* edit(QWidget& host, int width, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), &host);
    e->setFont(testFont());
    e->resize(width, 30);
    return e;
}
QPushButton* button(QWidget& host, QSize size, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), &host);
    b->setFont(testFont());
    b->resize(size);
    return b;
}
QLabel* label(QWidget& host, QSize size, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), &host);
    l->setFont(testFont());
    l->resize(size);
    return l;
}
// The font's full line height, ascent plus descent, used to size labels against one line of text.
int lineHeight() {
    return QFontMetrics(testFont()).height();
}

TEST(TextClipped, MeasuredAgainstTheAreaTheStyleDrawsIn) {
    const ClipCase cases[] = {
        {"wide text box", [](QWidget& h) { return edit(h, 200, "-12345.68"); }, false},
        {"narrow text box", [](QWidget& h) { return edit(h, 60, "-12345.68"); }, true},
        {"text margins count",
         [](QWidget& h) {
             auto* e = edit(h, 200, "-12345.68");
             // A 130-pixel left margin leaves 70 of the 200 pixels for the text, so it is cut off.
             e->setTextMargins(130, 0, 0, 0);
             return e;
         },
         true},
        {"style sheet padding counts",
         [](QWidget& h) {
             auto* e = edit(h, 200, "-12345.68");
             // The same 130 pixels given as style sheet padding must be counted just like text
             // margins.
             e->setStyleSheet(QStringLiteral("QLineEdit { padding-left: 130px; }"));
             return e;
         },
         true},
        {"wide button",
         [](QWidget& h) {
             return button(h, {200, 30}, "Calibrate");
         },
         false},
        {"button padding counts",
         [](QWidget& h) {
             auto* b = button(h, {200, 30}, "Calibrate");
             // 70 pixels of padding on each side leave 60 of the 200 pixels for the caption.
             b->setStyleSheet(QStringLiteral("QPushButton { padding: 0 70px; }"));
             return b;
         },
         true},
        {"low button",
         [](QWidget& h) {
             // Wide enough, but 6 pixels high cuts the caption vertically.
             return button(h, {200, 6}, "Calibrate");
         },
         true},
        {"label",
         [](QWidget& h) {
             return label(h, {200, 30}, "Gain:");
         },
         false},
        {"narrow label",
         [](QWidget& h) {
             return label(h, {20, 30}, "Gain:");
         },
         true},
        {"label margin counts",
         [](QWidget& h) {
             auto* l = label(h, {200, 30}, "Gain:");
             // A 90-pixel margin on every side leaves 20 of the 200 pixels of width.
             l->setMargin(90);
             return l;
         },
         true},
        // The line overhangs the label, its glyphs do not.
        {"line box taller than the label",
         [](QWidget& h) {
             // Two pixels short of a line box, with no descenders in the text, must still count as
             // whole: the glyphs are measured, not the line.
             return label(h, {200, lineHeight() - 2}, "Gain");
         },
         false},
        {"glyphs taller than the label",
         [](QWidget& h) {
             // A third of a line height is lower than the glyphs themselves.
             return label(h, {200, lineHeight() / 3}, "Gain");
         },
         true},
        {"wrapped text with room for its lines",
         [](QWidget& h) {
             // At 120 pixels the words wrap onto several lines, and four line heights give them
             // room.
             auto* l = label(h, {120, 4 * lineHeight()}, "Zero Full Span Offset");
             l->setWordWrap(true);
             return l;
         },
         false},
        {"wrapped text without room for its lines",
         [](QWidget& h) {
             // The same wrapped text in one line height loses its later lines.
             auto* l = label(h, {120, lineHeight()}, "Zero Full Span Offset");
             l->setWordWrap(true);
             return l;
         },
         true},
        {"frame title",
         [](QWidget& h) {
             // A group box is judged by its title.
             auto* g = new QGroupBox(QStringLiteral("Calibration range"), &h);
             g->setFont(testFont());
             g->resize(300, 100);
             return g;
         },
         false},
        {"narrow frame title",
         [](QWidget& h) {
             auto* g = new QGroupBox(QStringLiteral("Calibration range"), &h);
             g->setFont(testFont());
             g->resize(80, 100);
             return g;
         },
         true},
        {"list",
         [](QWidget& h) {
             auto* c = new QComboBox(&h);
             c->setEditable(true);
             c->setFont(testFont());
             c->addItem(QStringLiteral("320Hz"));
             c->resize(150, 30);
             return c;
         },
         false},
        {"narrow list (the drop button takes its share)",
         [](QWidget& h) {
             // In 60 pixels the drop button's share leaves too little for the editable text.
             auto* c = new QComboBox(&h);
             c->setEditable(true);
             c->setFont(testFont());
             c->addItem(QStringLiteral("320Hz"));
             c->resize(60, 30);
             return c;
         },
         true},
    };
    for (const ClipCase& c : cases) {
        // A fresh host for each case; leaving the loop destroys it together with the control built
        // into it.
        QWidget host;
        host.resize(400, 400);
        QWidget* control = c.make(host);
        // Shown before measuring, so each control is polished with its style and style sheet as it
        // would be on screen.
        host.show();
        // Every case here shows a text, so a missing value fails at once rather than comparing
        // nothing.
        ASSERT_TRUE(textClipped(*control).has_value()) << c.what;
        EXPECT_EQ(*textClipped(*control), c.clipped) << c.what;
    }
}

TEST(TextClipped, OnlyForControlsThatShowAText) {
    QProgressBar bar;
    // A progress bar gets no value at all, not a false one.
    EXPECT_FALSE(textClipped(bar).has_value());
}

TEST(FittedFont, TheLargestQuarterPointThatShowsTheSampleWhole) {
    const struct {
        const char* what;
        int width;
        double pointSize;
        bool shrinks;
    } cases[] = {
        {"fits as asked", 300, 12, false},
        {"too wide at the size asked", 70, 12, true},
        {"too wide even at the smallest size", 8, 12, true},
    };
    const QString sample = QStringLiteral("-12345.68");
    for (const auto& c : cases) {
        QLineEdit box;
        box.resize(c.width, 40);
        QFont asked = testFont();
        asked.setPointSizeF(c.pointSize);
        // The box's own font does not matter; `asked` is the starting size that `fittedFont` may
        // shrink from.
        const QFont fitted = fittedFont(box, sample, asked);
        // A case shrinks exactly when the fitted size ends below the asked 12 points.
        EXPECT_EQ(fitted.pointSizeF() < c.pointSize, c.shrinks) << c.what;
        if (!c.shrinks) continue;
        // Above the floor, the fitted size must show the sample whole, and a quarter point more
        // must not. At the floor, it is enough that the size stopped exactly at `kSmallestFitPt`,
        // as in the 8-pixel box.
        if (fitted.pointSizeF() > kSmallestFitPt) {
            EXPECT_TRUE(showsWhole(box, sample, fitted)) << c.what;
            QFont larger = fitted;
            larger.setPointSizeF(fitted.pointSizeF() + 0.25);
            EXPECT_FALSE(showsWhole(box, sample, larger)) << c.what;
        } else {
            EXPECT_DOUBLE_EQ(fitted.pointSizeF(), kSmallestFitPt) << c.what;
        }
    }
}

}  // namespace
}  // namespace vantor::shell::testing
