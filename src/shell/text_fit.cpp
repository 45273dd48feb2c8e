#include "shell/text_fit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

#include "shell/window_model.h"

namespace vantor::shell {

namespace {

// Whether `text`, laid out in `area` with `flags` as QPainter::drawText does, leaves the area.
// A line box may overhang the area's top or bottom as long as the glyphs stay inside.
bool overflows(const QFontMetrics& metrics, const QRect& area, int flags, const QString& text) {
    if (text.isEmpty()) return false;
    const QRect lines = metrics.boundingRect(area, flags, text);
    if (lines.left() < area.left() || lines.right() > area.right()) return true;
    const QRect ink = metrics.tightBoundingRect(text);  // relative to a baseline
    if (ink.isEmpty()) return false;
    const int firstBaseline = lines.top() + metrics.ascent();
    const int lastBaseline = lines.top() + lines.height() - metrics.descent();
    return firstBaseline + ink.top() < area.top() || lastBaseline + ink.bottom() > area.bottom();
}

// The line edit's own rule: a text shows whole, without scrolling, when it fits into the
// contents less the two-pixel side margins, with a pixel and the cursor to spare.
bool lineOverflows(const QLineEdit& edit, const QRect& contents, const QFontMetrics& metrics,
                   const QString& text) {
    constexpr int kSideMargin = 2;
    const int cursorWidth = edit.style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &edit);
    const QRect line = contents.marginsRemoved(edit.textMargins())
                           .adjusted(kSideMargin, 0, -kSideMargin - 1 - cursorWidth, 0);
    const int flags = int(edit.alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    return overflows(metrics, line, flags, text);
}

bool lineEditOverflows(const QLineEdit& edit, const QFontMetrics& metrics, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return lineOverflows(edit, contents, metrics, text);
}

bool comboBoxOverflows(const QComboBox& box, const QFontMetrics& metrics, const QString& text) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    option.frame = box.hasFrame();
    option.currentText = text;
    option.subControls = QStyle::SC_All;
    // Where the list puts its text field; taken from the list itself, because a hidden list
    // places its field only when it is shown.
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &box);
    if (const QLineEdit* edit = box.lineEdit()) return lineOverflows(*edit, field, metrics, text);
    return overflows(metrics, field, Qt::AlignLeft | Qt::AlignVCenter, text);
}

bool buttonOverflows(const QPushButton& button, const QFontMetrics& metrics, const QString& text) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.fontMetrics = metrics;
    option.text = text;
    if (button.isFlat()) option.features |= QStyleOptionButton::Flat;
    if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return overflows(metrics, contents, Qt::AlignCenter | Qt::TextShowMnemonic, text);
}

bool labelOverflows(const QLabel& label, const QFontMetrics& metrics, const QString& text) {
    // As the label lays its text out: contents less its margin, and its indent on the aligned
    // side (half an "x" when it has a frame and no indent of its own).
    const int margin = label.margin();
    QRect area = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment align = label.alignment();
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        if (align & Qt::AlignLeft) area.setLeft(area.left() + indent);
        if (align & Qt::AlignRight) area.setRight(area.right() - indent);
        if (align & Qt::AlignTop) area.setTop(area.top() + indent);
        if (align & Qt::AlignBottom) area.setBottom(area.bottom() - indent);
    }
    const int flags = int(align) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return overflows(metrics, area, flags, text);
}

bool groupBoxOverflows(const QGroupBox& box, const QFontMetrics& metrics, const QString& text) {
    if (text.isEmpty()) return false;
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.fontMetrics = metrics;
    option.text = text;
    option.lineWidth = 1;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
    // The style sizes the title's area to the title as it draws it (some styles in bold), so
    // the title shows whole exactly when that area lies inside the frame.
    const QRect label =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    return !box.rect().contains(label);
}

// nullopt for controls without a text of this kind.
std::optional<bool> overflowsIn(const QWidget& control, const QFontMetrics& metrics,
                                const QString& text) {
    if (auto* edit = qobject_cast<const QLineEdit*>(&control))
        return lineEditOverflows(*edit, metrics, text);
    if (auto* box = qobject_cast<const QComboBox*>(&control))
        return comboBoxOverflows(*box, metrics, text);
    if (auto* button = qobject_cast<const QPushButton*>(&control))
        return buttonOverflows(*button, metrics, text);
    if (auto* label = qobject_cast<const QLabel*>(&control))
        return labelOverflows(*label, metrics, text);
    if (auto* frame = qobject_cast<const QGroupBox*>(&control))
        return groupBoxOverflows(*frame, metrics, text);
    return std::nullopt;
}

// The text the control shows now.
std::optional<QString> shownText(const QWidget& control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->displayText();
    if (auto* box = qobject_cast<const QComboBox*>(&control)) return box->currentText();
    if (auto* button = qobject_cast<const QPushButton*>(&control)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(&control)) return frame->title();
    return std::nullopt;
}

}  // namespace

std::optional<bool> textClipped(const QWidget& control) {
    const std::optional<QString> text = shownText(control);
    if (!text) return std::nullopt;
    return overflowsIn(control, control.fontMetrics(), *text);
}

bool showsWhole(const QWidget& control, const QString& text, const QFont& font) {
    return !overflowsIn(control, QFontMetrics(font), text).value_or(false);
}

QString fitSample(const QWidget& control) {
    QString sample;
    const QFontMetrics metrics = control.fontMetrics();
    auto consider = [&](const QString& text) {
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(sample)) sample = text;
    };
    if (const ControlDef* d = findControl(control.objectName().toStdString());
        d && !d->widest.empty())
        consider(QString::fromUtf8(d->widest.data(), qsizetype(d->widest.size())));
    if (auto* box = qobject_cast<const QComboBox*>(&control))
        for (int i = 0; i < box->count(); ++i) consider(box->itemText(i));
    if (sample.isEmpty()) sample = shownText(control).value_or(QString());
    return sample;
}

QFont fittedFont(const QWidget& control, const QString& sample, const QFont& font) {
    if (showsWhole(control, sample, font) || font.pointSizeF() <= kSmallestFitPt) return font;
    // Quarter points from the smallest size up to the size asked for: the largest that fits.
    QFont candidate = font;
    constexpr double kStep = 0.25;
    int fits = 0;  // steps above the smallest size
    int tooBig = int(std::floor((font.pointSizeF() - kSmallestFitPt) / kStep)) + 1;
    while (tooBig - fits > 1) {
        const int middle = (fits + tooBig) / 2;
        candidate.setPointSizeF(kSmallestFitPt + middle * kStep);
        (showsWhole(control, sample, candidate) ? fits : tooBig) = middle;
    }
    candidate.setPointSizeF(kSmallestFitPt + fits * kStep);
    return candidate;
}

}  // namespace vantor::shell
