/*
 * Moves and resizes the window's controls in proportion to its client size. record stores the
 * client size in twips. It also stores, on each control named in the window model (timers
 * excepted), a text record of its start-up geometry and font. scale turns the current size into
 * two ratios and rebuilds each control from its record, never from its current geometry. refitFont
 * reapplies the font of the last ratios to a single control.
 */
#include "shell/layout_scaling.h"

#include <QFont>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "shell/text_fit.h"
#include "shell/window_model.h"
#include "text/number_text.h"

namespace vantor::shell {

namespace {

QString number(double value) {
    return QString::number(value, 'g', 15);
}

int toPixels(double twips) {
    return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

}  // namespace

QString formatRecord(const LayoutRecord& r) {
    QString text =
        number(r.left) + ' ' + number(r.top) + ' ' + number(r.width) + ' ' + number(r.height) + ' ';
    // The blank before the font is always written, so scaleRecord's blank scan still ends the
    // height field.
    if (r.fontPt) text += number(*r.fontPt);
    return text;
}

LayoutRecord scaleRecord(const QString& record, double ratioX, double ratioY) {
    LayoutRecord out;
    const QStringList fields = record.split(QLatin1Char(' '));
    if (fields.size() >= 5) {
        bool ok = false;
        const double font = fields[4].toDouble(&ok);
        if (ok) out.fontPt = font * std::min(ratioX, ratioY);
    }
    double values[4] = {0, 0, 0, 0};
    qsizetype from = 0;
    for (double& value : values) {
        const qsizetype blank = record.indexOf(QLatin1Char(' '), from);
        if (blank < 0) break;  // this field and the ones after it count as 0
        value = text::leadingNumber(record.mid(from, blank - from).toStdString());
        from = blank + 1;
    }
    // Example: "100 200 300 400 9" at ratios 2 and 1.5 gives left 200, top 300, width 600, height
    // 600 and font 9 × 1.5 = 13.5.
    out.left = values[0] * ratioX;
    out.top = values[1] * ratioY;
    out.width = values[2] * ratioX;
    out.height = values[3] * ratioY;
    return out;
}

std::vector<QWidget*> scaledControls(QWidget& window) {
    std::vector<QWidget*> out;
    for (const auto& d : windowModel()) {
        if (d.kind == Kind::Timer) continue;
        const QString name =
            QString::fromUtf8(d.name.data(), static_cast<qsizetype>(d.name.size()));
        // Model entries with no widget of that name in the window are left out.
        if (auto* w = window.findChild<QWidget*>(name)) out.push_back(w);
    }
    return out;
}

void LayoutScaler::record(QWidget& window) {
    baseWidthTwips = static_cast<int>(text::roundHalfEven(window.width() * kTwipsPerPixel));
    baseHeightTwips = static_cast<int>(text::roundHalfEven(window.height() * kTwipsPerPixel));
    for (QWidget* w : scaledControls(window)) {
        const QRect g = w->geometry();
        LayoutRecord r{double(g.x()) * kTwipsPerPixel, double(g.y()) * kTwipsPerPixel,
                       double(g.width()) * kTwipsPerPixel, double(g.height()) * kTwipsPerPixel,
                       w->font().pointSizeF()};
        // QFont reports a size at or below zero when its size was set in pixels. No font is kept
        // then, so that control's font is never rescaled.
        if (*r.fontPt <= 0) r.fontPt.reset();
        w->setProperty(kRecordProperty, formatRecord(r));
    }
}

void LayoutScaler::scale(QWidget& window) {
    // Without a recorded base size the ratios would divide by zero, and an empty client area would
    // give zero ratios.
    if (!saved() || window.width() <= 0 || window.height() <= 0) return;
    ratioX = double(window.width()) * kTwipsPerPixel / baseWidthTwips;
    ratioY = double(window.height()) * kTwipsPerPixel / baseHeightTwips;
    for (QWidget* w : scaledControls(window)) {
        const QString record = w->property(kRecordProperty).toString();
        if (record.isEmpty()) continue;
        const LayoutRecord to = scaleRecord(record, ratioX, ratioY);
        // Edges are rounded rather than sizes, so neighbours keep meeting where they met.
        const int left = toPixels(to.left), top = toPixels(to.top);
        w->setGeometry(left, top, toPixels(to.left + to.width) - left,
                       toPixels(to.top + to.height) - top);
        // The font goes in once the control has its size: the font that size shows whole.
        if (to.fontPt && *to.fontPt > 0) setFittedFont(*w, *to.fontPt);
    }
}

void LayoutScaler::refitFont(QWidget& control) const {
    const QString record = control.property(kRecordProperty).toString();
    if (record.isEmpty()) return;
    // Uses the ratios of the last scale, which stay 1 before any rescale.
    const LayoutRecord to = scaleRecord(record, ratioX, ratioY);
    if (to.fontPt && *to.fontPt > 0) setFittedFont(control, *to.fontPt);
}

void LayoutScaler::setFittedFont(QWidget& control, double pointSize) {
    QFont font = control.font();
    font.setPointSizeF(pointSize);
    setControlFont(control, fittedFont(control, fitSample(control), font));
}

}  // namespace vantor::shell
