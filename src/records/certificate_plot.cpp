/*
 * Turns a calibration record into a plot of error against input and draws it as a custom object in
 * a text document. plotOf picks the last as-found and as-left runs, keeps their finite points
 * sorted by input, and settles the tolerance and the input span. drawPlot lays out the title,
 * legend, gridded area, band, series and axis titles, in millimetres taken from the device's
 * resolution. PlotObject builds its Plot once at construction and draws it on each layout call,
 * but only on the page where the plot's top lies.
 */
#include "records/certificate_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "records/certificate_parts.h"

namespace vantor::records::certificate {

namespace {

QColor seriesColour(RunKind kind) {
    return kind == RunKind::AsLeft ? QColor(0x15, 0x65, 0xc0) : QColor(0xd3, 0x54, 0x00);
}

const QColor kToleranceColour(0xc6, 0x28, 0x28);

// The last as-found and the last as-left run, over the output range.
Plot plotOf(const CalibrationRecord& record) {
    Plot plot;
    plot.unit = record.range.unit.trimmed();
    // As-left comes second, so its tolerance replaces the as-found one when both are set.
    for (const RunKind kind : {RunKind::AsFound, RunKind::AsLeft}) {
        const auto run = std::find_if(record.runs.rbegin(), record.runs.rend(),
                                      [&](const VerificationRun& r) { return r.kind == kind; });
        if (run == record.runs.rend()) continue;
        Series series;
        series.kind = kind;
        // Non-finite points are dropped, so a series can be empty; the sort makes its polyline run
        // left to right.
        for (const RunPoint& p : run->points)
            if (std::isfinite(p.input) && std::isfinite(p.errorPercent))
                series.points.emplace_back(p.input, p.errorPercent);
        std::sort(series.points.begin(), series.points.end(),
                  [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        plot.series.push_back(std::move(series));
        // The as-left run's band when there is one: it is the one the result rests on.
        if (std::isfinite(run->tolerancePercent) && run->tolerancePercent > 0)
            plot.tolerancePercent = run->tolerancePercent;
    }
    // The input range starts as the record's zero to full scale, in either order, and grows to
    // take in points outside it.
    double low = std::min(record.range.zero, record.range.fullScale);
    double high = std::max(record.range.zero, record.range.fullScale);
    for (const Series& s : plot.series)
        for (const QPointF& p : s.points) {
            if (!std::isfinite(low) || !std::isfinite(high) || low >= high) low = high = p.x();
            low = std::min(low, p.x());
            high = std::max(high, p.x());
        }
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
    // A range with no width is padded by a tenth of its size, at least 1: 50..50 becomes 45..55,
    // and 0..0 becomes -1..1.
    if (low >= high) {
        const double pad = std::max(1.0, std::abs(low) * 0.1);
        low -= pad;
        high += pad;
    }
    plot.xLow = low;
    plot.xHigh = high;
    return plot;
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` in about `wanted` parts.
double niceStep(double span, int wanted) {
    // Example: a span of 1.5 in 6 parts gives raw 0.25, magnitude 0.1 and residual 2.5, so a step
    // of 0.2. A zero, negative or non-finite span gives 1.
    const double raw = span / wanted;
    if (!std::isfinite(raw) || !(raw > 0)) return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double residual = raw / magnitude;
    const double factor = residual < 1.5 ? 1 : residual < 3 ? 2 : residual < 7 ? 5 : 10;
    return factor * magnitude;
}

// The multiples of `step` from `low` to `high`; none when they would not be told apart.
std::vector<double> ticksOf(double low, double high, double step) {
    constexpr int kMostTicks = 40;
    std::vector<double> ticks;
    // The small offset keeps a low end that lies on a multiple, such as -1.5 with step 0.5, from
    // being rounded past.
    const double first = std::ceil(low / step - 1e-9) * step;
    for (int i = 0; i <= kMostTicks; ++i) {
        const double v = first + i * step;
        if (!std::isfinite(v) || v > high + step * 1e-9) break;
        // When the step is too small to change the value at this magnitude, no ticks are drawn
        // rather than repeats.
        if (!ticks.empty() && v <= ticks.back()) return {};
        // Values within rounding of zero become exact zero, so they print as "0" and match the
        // grid loop's zero test.
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

QString tickText(double number, double step) {
    if (std::abs(number) >= 1e6) return QString::number(number, 'g', 6);
    // Decimals follow the step: 0.2 gives 1, 0.05 gives 2, and 5 or 10 give none; at most 6.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    return fixed(number, std::min(decimals, 6));
}

void drawMarker(QPainter& painter, RunKind kind, const QPointF& at, double size) {
    const QRectF box(at.x() - size / 2, at.y() - size / 2, size, size);
    // As-left points are squares and as-found points circles, so the runs can be told apart
    // without colour.
    if (kind == RunKind::AsLeft)
        painter.drawRect(box);
    else
        painter.drawEllipse(box);
}

void drawPlot(QPainter& painter, const QRectF& rect, const Plot& plot) {
    // Every length below is in millimetres converted through the device's logical resolution, so
    // the layout scales with the device.
    const double mm = painter.device()->logicalDpiX() / 25.4;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The title is drawn with the plot, so that the two stay on one page.
    QFont titleFont = certificateFont(11);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), 7 * mm),
                     Qt::AlignLeft | Qt::AlignVCenter, Words::tr("误差曲线"));
    painter.setFont(certificateFont(7));
    // The margins leave room for the title and legend above, the y tick labels and rotated title
    // on the left, and the x tick labels and axis title below.
    const QRectF area(rect.left() + 17 * mm, rect.top() + 16 * mm, rect.width() - 21 * mm,
                      rect.height() - 26 * mm);

    // The half-height is the larger of 1.5 times the tolerance and 1.15 times the largest error.
    // Tolerance 0.5 and error 0.9 give 1.035, a step of 0.5 and, after rounding up, a limit of
    // 1.5.
    double yLimit = plot.tolerancePercent * 1.5;
    for (const Series& s : plot.series)
        for (const QPointF& p : s.points) yLimit = std::max(yLimit, std::abs(p.y()) * 1.15);
    // With no tolerance and no points the limit would be 0 and toY would divide by it, so it
    // becomes 0.1.
    if (!(yLimit > 0) || !std::isfinite(yLimit)) yLimit = std::isfinite(yLimit) ? 0.1 : 1e6;
    const double yStep = niceStep(2 * yLimit, 6);
    // Rounding up to a whole step puts the top and bottom edges on ticks.
    yLimit = std::ceil(yLimit / yStep - 1e-9) * yStep;
    const double xStep = niceStep(plot.xHigh - plot.xLow, 8);

    const auto toX = [&](double x) {
        return area.left() + (x - plot.xLow) / (plot.xHigh - plot.xLow) * area.width();
    };
    // Zero error sits at the vertical centre, and ±yLimit at the top and bottom edges.
    const auto toY = [&](double y) { return area.center().y() - y / yLimit * area.height() / 2; };

    // The band is filled before the grid, so grid lines stay visible across it.
    painter.fillRect(area, Qt::white);
    // The tolerance band.
    if (plot.tolerancePercent > 0)
        painter.fillRect(QRectF(QPointF(area.left(), toY(plot.tolerancePercent)),
                                QPointF(area.right(), toY(-plot.tolerancePercent))),
                         QColor(0xe8, 0xf5, 0xe9));

    // Grid and tick labels.
    const QColor gridColour(0xd0, 0xd4, 0xda);
    painter.setPen(QPen(gridColour, 0.12 * mm));
    for (const double y : ticksOf(-yLimit, yLimit, yStep)) {
        // The zero line is drawn darker than the other grid lines.
        painter.setPen(QPen(y == 0 ? QColor(0x70, 0x70, 0x70) : gridColour, 0.12 * mm));
        painter.drawLine(QPointF(area.left(), toY(y)), QPointF(area.right(), toY(y)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left() - 14.5 * mm, toY(y) - 2 * mm, 13 * mm, 4 * mm),
                         Qt::AlignRight | Qt::AlignVCenter, tickText(y, yStep));
    }
    for (const double x : ticksOf(plot.xLow, plot.xHigh, xStep)) {
        painter.setPen(QPen(gridColour, 0.12 * mm));
        painter.drawLine(QPointF(toX(x), area.top()), QPointF(toX(x), area.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(toX(x) - 10 * mm, area.bottom() + 0.8 * mm, 20 * mm, 4 * mm),
                         Qt::AlignHCenter | Qt::AlignTop, tickText(x, xStep));
    }

    // The tolerance lines.
    if (plot.tolerancePercent > 0) {
        QPen pen(kToleranceColour, 0.3 * mm, Qt::DashLine);
        painter.setPen(pen);
        for (const double y : {plot.tolerancePercent, -plot.tolerancePercent})
            painter.drawLine(QPointF(area.left(), toY(y)), QPointF(area.right(), toY(y)));
    }

    // The runs.
    painter.save();
    // The clip is 2 mm wider than the area, so markers on its edges are drawn whole; it only
    // narrows any clip the page already set.
    painter.setClipRect(area.adjusted(-2 * mm, -2 * mm, 2 * mm, 2 * mm), Qt::IntersectClip);
    for (const Series& s : plot.series) {
        const QColor colour = seriesColour(s.kind);
        QPolygonF line;
        for (const QPointF& p : s.points) line << QPointF(toX(p.x()), toY(p.y()));
        painter.setPen(QPen(colour, 0.35 * mm));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
        painter.setBrush(colour);
        painter.setPen(QPen(colour, 0.1 * mm));
        for (const QPointF& p : line) drawMarker(painter, s.kind, p, 1.6 * mm);
    }
    painter.restore();

    // The frame comes after the grid and series, so it covers their ends at the area's edges.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.2 * mm));
    painter.drawRect(area);

    // Axis titles.
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(area.left(), area.bottom() + 5 * mm, area.width(), 4.5 * mm), Qt::AlignCenter,
        plot.unit.isEmpty() ? Words::tr("输入") : Words::tr("输入 (%1)").arg(plot.unit));
    painter.save();
    // The y title is drawn turned a quarter turn counter-clockwise, about a point 2.5 mm inside
    // the left edge, centred on the area's height.
    painter.translate(rect.left() + 2.5 * mm, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -2.5 * mm, area.height(), 5 * mm), Qt::AlignCenter,
                     Words::tr("误差 (% 量程)"));
    painter.restore();

    // The legend, above the plot.
    struct Entry {
        QString text;
        QColor colour;
        std::optional<RunKind> kind;  // none: the tolerance lines
    };
    std::vector<Entry> entries;
    for (const Series& s : plot.series)
        entries.push_back({kindWord(s.kind), seriesColour(s.kind), s.kind});
    if (plot.tolerancePercent > 0)
        entries.push_back({Words::tr("允差 ±%1 %").arg(shortNumber(plot.tolerancePercent)),
                           kToleranceColour, std::nullopt});
    // Text widths are measured for the painter's device, so each legend entry starts 6 mm after
    // the previous text ends.
    const QFontMetricsF metrics(painter.font(), painter.device());
    double x = area.left();
    const double y = rect.top() + 11.5 * mm;
    for (const Entry& e : entries) {
        const QPointF from(x, y), to(x + 7 * mm, y);
        if (e.kind) {
            painter.setPen(QPen(e.colour, 0.35 * mm));
            painter.drawLine(from, to);
            painter.setBrush(e.colour);
            painter.setPen(QPen(e.colour, 0.1 * mm));
            drawMarker(painter, *e.kind, (from + to) / 2, 1.6 * mm);
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(QPen(e.colour, 0.3 * mm, Qt::DashLine));
            painter.drawLine(from, to);
        }
        painter.setPen(Qt::black);
        const double width = metrics.horizontalAdvance(e.text);
        painter.drawText(QRectF(x + 8.5 * mm, y - 2.5 * mm, width + 2 * mm, 5 * mm),
                         Qt::AlignLeft | Qt::AlignVCenter, e.text);
        x += 8.5 * mm + width + 6 * mm;
    }
    painter.restore();
}

}  // namespace

PlotObject::PlotObject(const CalibrationRecord& record, QSizeF size)
    : plot_(plotOf(record)), size_(size) {}

void PlotObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                            const QTextFormat&) {
    // The layout puts the plot whole on one page, but also calls for the page before when the
    // plot starts right at that page's end: the clip, mapped back through the page's shift,
    // then overlaps it by a rounding error. Drawn there it would stay invisible while its texts
    // went into that page's text, so it is drawn only on the page its top lies on (a dot of
    // slack for that rounding).
    constexpr double kSlack = 1;
    if (painter->hasClipping()) {
        const QRectF page = painter->clipBoundingRect();
        // A clip means the layout is drawing one page: a plot whose top lies above that page, or
        // within a dot of its bottom, is left to the other page. Without a clip, the plot is drawn
        // as is.
        if (rect.top() < page.top() - kSlack || rect.top() >= page.bottom() - kSlack) return;
    }
    drawPlot(*painter, rect, plot_);
}

}  // namespace vantor::records::certificate
