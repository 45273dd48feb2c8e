#include "records/certificate.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "files/file_access.h"

namespace vantor::records {

namespace {

constexpr int kResolution = 300;  // dots per inch of the PDF's coordinates
constexpr double kMarginMm = 15;
constexpr double kFooterMm = 8;
constexpr double kPlotHeightMm = 82;  // with its title and legend
constexpr double kBodyPoints = 9;
constexpr double kSpanMa = 16;  // 4 to 20 mA
const int kPlotObjectType = QTextFormat::UserObject + 1;
const auto kPlotAnchor = QStringLiteral("vantor-plot");

const auto kDash = QStringLiteral("—");
const auto kPassColour = QStringLiteral("#1b7a3a");
const auto kFailColour = QStringLiteral("#c62828");
const auto kLabelBackground = QStringLiteral("#eef1f5");
const auto kHeaderBackground = QStringLiteral("#dde3ea");

// WenQuanYi Zen Hei first: Noto Sans CJK draws many ideographs (工, 出, 高, 页 …) with the glyphs
// of their Kangxi radicals (U+2F00 …), and Qt names each glyph in the PDF's text map by its
// lowest character, so pdftotext and copying would give radicals for them. Noto is the fallback.
QStringList sansFamilies() {
    return {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Droid Sans Fallback")};
}

QFont certificateFont(double points) {
    QFont font;
    font.setFamilies(sansFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    // Without shaping each character is drawn with the glyph the font's character map gives it.
    // Shaped, Noto Sans CJK draws digits in Latin text with glyphs of their own, which the PDF's
    // text map (Qt's, made from the character map) cannot name: pdftotext would lose them.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// ---- texts ----

// The certificate's words, in the language installed now (Chinese is the source).
class Words {
    Q_DECLARE_TR_FUNCTIONS(Certificate)
};

// Escaped for the document; line breaks kept.
QString escaped(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br/>"));
    return html;
}

// A dash stands for an empty text.
QString value(const QString& text) {
    return text.trimmed().isEmpty() ? kDash : escaped(text);
}

bool hasNonZeroDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
}

// Fixed decimals; never "-0.000".
QString fixed(double number, int decimals) {
    if (!std::isfinite(number)) return kDash;
    QString text = QString::number(number, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && !hasNonZeroDigit(text)) text.remove(0, 1);
    return text;
}

// With a "+" before positive values, as errors are shown.
QString signedFixed(double number, int decimals) {
    QString text = fixed(number, decimals);
    if (std::isfinite(number) && !text.startsWith(QLatin1Char('-')) && hasNonZeroDigit(text))
        text.prepend(QLatin1Char('+'));
    return text;
}

// The fewest decimals (up to `most`) that show every value of a column as it is at `most`.
int decimalsFor(const std::vector<double>& values, int most) {
    for (int decimals = 0; decimals < most; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const bool exact = std::all_of(values.begin(), values.end(), [&](double v) {
            return !std::isfinite(v) || std::abs(v * scale - std::round(v * scale)) < 1e-6;
        });
        if (exact) return decimals;
    }
    return most;
}

QString shortNumber(double number) {
    return std::isfinite(number) ? QString::number(number, 'g', 6) : kDash;
}

QString offsetText(int seconds) {
    const int magnitude = std::abs(seconds);
    return QStringLiteral("UTC%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
}

QString utcText(const QDateTime& time) {
    if (!time.isValid()) return kDash;
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" UTC");
}

// In UTC, where the column says so.
QString utcPlain(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : kDash;
}

QString localText(const QDateTime& time, int offsetSeconds) {
    if (!time.isValid()) return kDash;
    return time.toOffsetFromUtc(offsetSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
           QStringLiteral(" (") + offsetText(offsetSeconds) + QLatin1Char(')');
}

QString resultWord(bool passed) {
    return passed ? Words::tr("合格") : Words::tr("不合格");
}

QString resultHtml(bool passed, bool bold = true) {
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
        .arg(passed ? kPassColour : kFailColour,
             bold ? QStringLiteral(" font-weight:bold;") : QString(), resultWord(passed));
}

// A record's result; one never verified is neither green nor red.
QString resultHtml(Result result) {
    if (result != Result::NotVerified) return resultHtml(result == Result::Pass);
    return QStringLiteral("<span style=\"font-weight:bold;\">%1</span>").arg(Words::tr("未校验"));
}

// A point's judgement with the reason of a point that failed without a measurement of its own.
QString pointResultHtml(const RunPoint& point) {
    if (point.reason.isEmpty()) return resultHtml(point.passed, false);
    return QStringLiteral("<span style=\"color:%1;\">%2</span>")
        .arg(
            point.passed ? kPassColour : kFailColour,
            escaped(Words::tr("%1（%2）").arg(resultWord(point.passed), reasonText(point.reason))));
}

QString kindWord(RunKind kind) {
    return kind == RunKind::AsLeft ? Words::tr("出厂校验") : Words::tr("来料校验");
}

QString unitSuffix(const QString& unit) {
    return unit.trimmed().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(escaped(unit));
}

// ---- the plot ----

struct Series {
    RunKind kind = RunKind::AsFound;
    std::vector<QPointF> points;  // input, error in % of span; by input
};

struct Plot {
    std::vector<Series> series;
    double tolerancePercent = 0;
    double xLow = 0;
    double xHigh = 1;
    QString unit;
};

QColor seriesColour(RunKind kind) {
    return kind == RunKind::AsLeft ? QColor(0x15, 0x65, 0xc0) : QColor(0xd3, 0x54, 0x00);
}

const QColor kToleranceColour(0xc6, 0x28, 0x28);

// The last as-found and the last as-left run, over the output range.
Plot plotOf(const CalibrationRecord& record) {
    Plot plot;
    plot.unit = record.range.unit.trimmed();
    for (const RunKind kind : {RunKind::AsFound, RunKind::AsLeft}) {
        const auto run = std::find_if(record.runs.rbegin(), record.runs.rend(),
                                      [&](const VerificationRun& r) { return r.kind == kind; });
        if (run == record.runs.rend()) continue;
        Series series;
        series.kind = kind;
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
    double low = std::min(record.range.zero, record.range.fullScale);
    double high = std::max(record.range.zero, record.range.fullScale);
    for (const Series& s : plot.series)
        for (const QPointF& p : s.points) {
            if (!std::isfinite(low) || !std::isfinite(high) || low >= high) low = high = p.x();
            low = std::min(low, p.x());
            high = std::max(high, p.x());
        }
    if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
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
    const double first = std::ceil(low / step - 1e-9) * step;
    for (int i = 0; i <= kMostTicks; ++i) {
        const double v = first + i * step;
        if (!std::isfinite(v) || v > high + step * 1e-9) break;
        if (!ticks.empty() && v <= ticks.back()) return {};
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

QString tickText(double number, double step) {
    if (std::abs(number) >= 1e6) return QString::number(number, 'g', 6);
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    return fixed(number, std::min(decimals, 6));
}

void drawMarker(QPainter& painter, RunKind kind, const QPointF& at, double size) {
    const QRectF box(at.x() - size / 2, at.y() - size / 2, size, size);
    if (kind == RunKind::AsLeft)
        painter.drawRect(box);
    else
        painter.drawEllipse(box);
}

void drawPlot(QPainter& painter, const QRectF& rect, const Plot& plot) {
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
    const QRectF area(rect.left() + 17 * mm, rect.top() + 16 * mm, rect.width() - 21 * mm,
                      rect.height() - 26 * mm);

    double yLimit = plot.tolerancePercent * 1.5;
    for (const Series& s : plot.series)
        for (const QPointF& p : s.points) yLimit = std::max(yLimit, std::abs(p.y()) * 1.15);
    if (!(yLimit > 0) || !std::isfinite(yLimit)) yLimit = std::isfinite(yLimit) ? 0.1 : 1e6;
    const double yStep = niceStep(2 * yLimit, 6);
    yLimit = std::ceil(yLimit / yStep - 1e-9) * yStep;
    const double xStep = niceStep(plot.xHigh - plot.xLow, 8);

    const auto toX = [&](double x) {
        return area.left() + (x - plot.xLow) / (plot.xHigh - plot.xLow) * area.width();
    };
    const auto toY = [&](double y) { return area.center().y() - y / yLimit * area.height() / 2; };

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

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.2 * mm));
    painter.drawRect(area);

    // Axis titles.
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(area.left(), area.bottom() + 5 * mm, area.width(), 4.5 * mm), Qt::AlignCenter,
        plot.unit.isEmpty() ? Words::tr("输入") : Words::tr("输入 (%1)").arg(plot.unit));
    painter.save();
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

// Draws the plot where the document holds its object.
class PlotObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

  public:
    PlotObject(Plot plot, QSizeF size) : plot_(std::move(plot)), size_(size) {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return size_; }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        // The layout also calls for the page before, when the paragraph starts there: drawn
        // outside the clip it would stay invisible, but its texts would be in that page's text.
        if (painter->hasClipping() && !painter->clipBoundingRect().intersects(rect)) return;
        drawPlot(*painter, rect, plot_);
    }

  private:
    Plot plot_;
    QSizeF size_;
};

// ---- the document ----

QString labelCell(const QString& label) {
    return QStringLiteral("<td bgcolor=\"%1\" width=\"20%\">%2</td>").arg(kLabelBackground, label);
}

QString row(const QString& label1, const QString& value1, const QString& label2,
            const QString& value2) {
    return QStringLiteral("<tr>") + labelCell(label1) +
           QStringLiteral("<td width=\"30%\">%1</td>").arg(value1) + labelCell(label2) +
           QStringLiteral("<td width=\"30%\">%1</td>").arg(value2) + QStringLiteral("</tr>");
}

QString wideRow(const QString& label, const QString& value) {
    return QStringLiteral("<tr>") + labelCell(label) +
           QStringLiteral("<td colspan=\"3\">%1</td></tr>").arg(value);
}

const QString kTableStart = QStringLiteral(
    "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
    "style=\"border-collapse:collapse; border-color:#9aa3ad; border-style:solid;\">");

QString monospace(const QString& html) {
    return QStringLiteral(
               "<span style=\"font-family:'WenQuanYi Zen Hei Mono','Noto Sans Mono CJK SC',"
               "monospace;\">%1</span>")
        .arg(html);
}

QString heading(const QString& text) {
    return QStringLiteral(
               "<p style=\"margin-top:10px; margin-bottom:4px; font-size:11pt; "
               "font-weight:bold;\">%1</p>")
        .arg(text);
}

QString rangeText(const OutputRange& range) {
    const QString unit = range.unit.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + range.unit;
    return escaped(QStringLiteral("%1 ~ %2%3 → 4 ~ 20 mA")
                       .arg(shortNumber(range.zero), shortNumber(range.fullScale), unit));
}

QString referenceDueText(const CalibrationRecord& record) {
    const QDate due = record.reference.certificateDue;
    if (!due.isValid()) return kDash;
    QString text = due.toString(Qt::ISODate);
    if (record.recorded.isValid() &&
        due < record.recorded.toOffsetFromUtc(record.utcOffsetSeconds).date())
        text += QStringLiteral(" <span style=\"color:%1;\">%2</span>")
                    .arg(kFailColour, Words::tr("（校准时已过期）"));
    return text;
}

QString recordSection(const CalibrationRecord& r) {
    QString hash = r.parameterSetSha256;
    if (hash.isEmpty() && !r.parameterSet.isEmpty()) hash = parameterSetHash(r.parameterSet);
    const QString dac =
        r.dacCodes ? Words::tr("低端 %1，高端 %2").arg(r.dacCodes->low).arg(r.dacCodes->high)
                   : Words::tr("—（未记录）");
    QString html = heading(Words::tr("被校准器具与校准条件")) + kTableStart;
    html += row(Words::tr("板卡编号"), QStringLiteral("<b>%1</b>").arg(value(r.boardId)),
                Words::tr("产品类型"), value(productTypeText(r.productType)));
    html +=
        row(Words::tr("输出范围"), rangeText(r.range), Words::tr("结论"), resultHtml(r.result()));
    html += row(Words::tr("操作员"), value(r.operatorName), Words::tr("工位"), value(r.station));
    html += row(Words::tr("时间 (UTC)"), utcText(r.recorded), Words::tr("时间 (当地)"),
                localText(r.recorded, r.utcOffsetSeconds));
    html += row(Words::tr("程序版本"), value(r.programVersion), Words::tr("调试器版本"),
                value(r.debuggerVersion));
    html += row(Words::tr("参考标准"), value(r.reference.description), Words::tr("参考标准编号"),
                value(r.reference.serial));
    html += row(Words::tr("证书有效期"), referenceDueText(r), Words::tr("DAC码"), dac);
    html += wideRow(Words::tr("参数集哈希 (SHA-256)"),
                    hash.isEmpty() ? kDash : monospace(escaped(hash)));
    html += QStringLiteral("</table>");
    return html;
}

QString runSection(const VerificationRun& run, int number, int ofKind, const QString& unit) {
    QString title = kindWord(run.kind);
    if (ofKind > 1) title += Words::tr("（第 %1 次）").arg(number);
    const double toleranceMa = run.tolerancePercent / 100.0 * kSpanMa;
    QString html = heading(title);
    html += QStringLiteral("<p style=\"margin-top:0; margin-bottom:4px;\">%1</p>")
                .arg(Words::tr("开始时间 %1　　允差 ±%2 % 量程（16 mA 量程，±%3 mA）　　结果 %4")
                         .arg(utcText(run.started), shortNumber(run.tolerancePercent),
                              shortNumber(toleranceMa), resultHtml(run.passed)));
    if (run.points.empty())
        return html + QStringLiteral("<p style=\"margin:0;\">%1</p>").arg(Words::tr("无测量点。"));

    std::vector<double> inputs, references;
    for (const RunPoint& p : run.points) {
        inputs.push_back(p.input);
        references.push_back(p.reference);
    }
    const int inputDecimals = decimalsFor(inputs, 4);
    const int referenceDecimals = decimalsFor(references, 4);
    const QString u = unitSuffix(unit);
    html += kTableStart;
    html += QStringLiteral("<thead><tr bgcolor=\"%1\">").arg(kHeaderBackground);
    for (const QString& header :
         {Words::tr("序号"), Words::tr("输入") + u, Words::tr("参考标准施加值") + u,
          Words::tr("期望值 (mA)"), Words::tr("实测值 (mA)"), Words::tr("误差 (mA)"),
          Words::tr("误差 (% 量程)"), Words::tr("判定")})
        html += QStringLiteral("<th>%1</th>").arg(header);
    html += QStringLiteral("</tr></thead>");
    const auto cell = [](const QString& text) {
        return QStringLiteral("<td align=\"right\">%1</td>").arg(text);
    };
    int index = 0;
    for (const RunPoint& p : run.points) {
        html += QStringLiteral("<tr><td align=\"center\">%1</td>").arg(++index);
        html += cell(fixed(p.input, inputDecimals));
        html += cell(fixed(p.reference, referenceDecimals));
        html += cell(fixed(p.expectedMa, 4));
        html += cell(fixed(p.measuredMa, 4));
        html += cell(signedFixed(p.errorMa, 4));
        html += cell(signedFixed(p.errorPercent, 3));
        html += QStringLiteral("<td align=\"center\">%1</td></tr>").arg(pointResultHtml(p));
    }
    html += QStringLiteral("</table>");
    return html;
}

QString auditSection(const CalibrationRecord& r) {
    QString html = heading(Words::tr("写入记录（审计追踪）"));
    if (r.audit.empty())
        return html +
               QStringLiteral("<p style=\"margin:0;\">%1</p>").arg(Words::tr("无写入记录。"));
    html += kTableStart;
    html += QStringLiteral(
                "<thead><tr bgcolor=\"%1\"><th width=\"6%\">%2</th><th width=\"24%\">%3</th>"
                "<th width=\"24%\">%4</th><th width=\"24%\">%5</th>"
                "<th width=\"22%\">%6</th></tr></thead>")
                .arg(kHeaderBackground, Words::tr("序号"), Words::tr("参数"), Words::tr("原值"),
                     Words::tr("新值"), Words::tr("时间 (UTC)"));
    int index = 0;
    for (const AuditEntry& e : r.audit)
        html += QStringLiteral(
                    "<tr><td align=\"center\">%1</td><td>%2</td><td>%3</td><td>%4</td>"
                    "<td>%5</td></tr>")
                    .arg(++index)
                    .arg(value(e.key), value(e.oldValue), value(e.newValue), utcPlain(e.at));
    html += QStringLiteral("</table>");
    return html;
}

QString certificateHtml(const CalibrationRecord& r) {
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral(
                "<p align=\"center\" style=\"margin:0; font-size:20pt; font-weight:bold;\">%1</p>"
                "<p align=\"center\" style=\"margin-top:2px; margin-bottom:6px; font-size:8pt; "
                "color:#555555;\">%2</p>")
                .arg(Words::tr("校准证书"), Words::tr("4-20 mA 变送器板卡校准"));
    html +=
        QStringLiteral("<p align=\"center\" style=\"margin:0;\">%1</p>")
            .arg(Words::tr("记录编号 %1")
                     .arg(monospace(r.id.isNull() ? kDash : r.id.toString(QUuid::WithoutBraces))));
    html += recordSection(r);

    html += heading(Words::tr("校验结果"));
    if (r.runs.empty())
        html += QStringLiteral("<p style=\"margin:0;\">%1</p>").arg(Words::tr("无校验记录。"));
    for (std::size_t i = 0; i < r.runs.size(); ++i) {
        const RunKind kind = r.runs[i].kind;
        const auto sameKind = [&](const VerificationRun& run) { return run.kind == kind; };
        const auto number =
            std::count_if(r.runs.begin(), r.runs.begin() + static_cast<long>(i) + 1, sameKind);
        const auto ofKind = std::count_if(r.runs.begin(), r.runs.end(), sameKind);
        html +=
            runSection(r.runs[i], static_cast<int>(number), static_cast<int>(ofKind), r.range.unit);
    }
    html += QStringLiteral(
                "<p style=\"margin-top:6px; margin-bottom:0;\">%1"
                "<span style=\"font-size:8pt; color:#555555;\">%2</span></p>")
                .arg(Words::tr("结论：%1　").arg(resultHtml(r.result())),
                     r.result() == Result::NotVerified
                         ? Words::tr("（已写入板卡，没有校验）")
                         : Words::tr("（以最后一次出厂校验为准；误差以 16 mA 量程的百分数计）"));

    const bool anyPoints =
        std::any_of(r.runs.begin(), r.runs.end(),
                    [](const VerificationRun& run) { return !run.points.empty(); });
    if (anyPoints) {
        html += QStringLiteral(
                    "<p style=\"margin-top:10px; margin-bottom:0;\">"
                    "<a name=\"%1\">#</a></p>")
                    .arg(kPlotAnchor);
    }
    html += auditSection(r);
    html += QStringLiteral(
                "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                "style=\"margin-top:24px;\">"
                "<tr><td width=\"34%\">%1____________</td>"
                "<td width=\"33%\">%2____________</td>"
                "<td width=\"33%\">%3____________</td></tr></table>")
                .arg(Words::tr("校准员签字："), Words::tr("核验员签字："), Words::tr("日期："));
    html += QStringLiteral("</body></html>");
    return html;
}

// Puts the plot object where the document holds its anchor.
void placePlot(QTextDocument& doc) {
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().anchorNames().contains(kPlotAnchor)) continue;
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setObjectType(kPlotObjectType);
            format.setVerticalAlignment(QTextCharFormat::AlignBottom);
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
            return;
        }
    }
}

// Why the file was not written; a FIFO, a device or a folder is named as such.
QString writeFailure(const QString& path, const files::FileResult& result) {
    if (result.problem == files::FileProblem::NotRegular)
        return QStringLiteral("cannot write %1: it is %2, not a regular file")
            .arg(path, QLatin1String(files::kindName(result.kind)));
    return QStringLiteral("cannot write %1: %2").arg(path, result.systemError);
}

}  // namespace

QString writeCertificate(const CalibrationRecord& record, const QString& path) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return QStringLiteral("cannot write the certificate: the program has no QGuiApplication");
    if (path.isEmpty()) return QStringLiteral("cannot write the certificate: no file name");

    files::WholeFileWriter file(path);
    if (const files::FileResult opened = file.open(); !opened.ok())
        return writeFailure(path, opened);

    QPdfWriter writer(&file.device());
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(Words::tr("校准证书 %1").arg(record.boardId));
    writer.setCreator(QStringLiteral("vantor"));

    const double dotsPerMm = kResolution / 25.4;
    const QRectF paper = writer.pageLayout().paintRectPixels(kResolution);
    const double footer = kFooterMm * dotsPerMm;
    const QSizeF body(paper.width(), paper.height() - footer);

    // The object and the document live until the painter is done.
    PlotObject plot(plotOf(record), QSizeF(body.width() - 1, kPlotHeightMm * dotsPerMm));
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(certificateFont(kBodyPoints));
    doc.setDocumentMargin(0);
    doc.setPageSize(body);
    doc.documentLayout()->registerHandler(kPlotObjectType, &plot);
    doc.setHtml(certificateHtml(record));
    placePlot(doc);
    const int pages = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancel();
        return QStringLiteral("cannot write %1: the PDF cannot be started").arg(path);
    }
    const QString idText = record.id.isNull() ? kDash : record.id.toString(QUuid::WithoutBraces);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !writer.newPage()) {
            painter.end();
            file.cancel();
            return QStringLiteral("cannot write %1: the PDF cannot take a new page").arg(path);
        }
        painter.save();
        const QRectF view(0, page * body.height(), body.width(), body.height());
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        const QRectF foot(0, body.height(), body.width(), footer);
        painter.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 0.2 * dotsPerMm));
        painter.drawLine(foot.topLeft() + QPointF(0, 2 * dotsPerMm),
                         foot.topRight() + QPointF(0, 2 * dotsPerMm));
        painter.setPen(QColor(0x55, 0x55, 0x55));
        painter.setFont(certificateFont(7.5));
        const QRectF line = foot.adjusted(0, 3 * dotsPerMm, 0, 0);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                         Words::tr("校准证书 · 记录编号 %1").arg(idText));
        painter.drawText(line, Qt::AlignRight | Qt::AlignTop,
                         Words::tr("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
    }
    if (!painter.end()) {
        file.cancel();
        return QStringLiteral("cannot write %1: the PDF could not be finished").arg(path);
    }
    if (const files::FileResult written = file.commit(); !written.ok())
        return writeFailure(path, written);
    return {};
}

}  // namespace vantor::records

#include "certificate.moc"
