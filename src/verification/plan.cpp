/*
 * Lays out a run's test points over the output range and gives the current each should produce. It
 * grades a measured current in percent of the 16 mA span against the tolerance. It also parses and
 * formats the percentages and inputs shown to the engineer.
 */
#include "verification/plan.h"

#include <QRegularExpression>
#include <cmath>

#include "calibration/pt100.h"

namespace vantor::verification {

std::vector<TestPoint> planPoints(const OutputRange& range, const std::vector<double>& percents,
                                  Product product) {
    std::vector<TestPoint> out;
    for (const double percent : percents) {
        // Linear interpolation: with zero 0 and full 200, the 25 % point gets input 50. A reversed
        // range (zero > full) gives descending inputs.
        TestPoint p{percent, range.zero + (range.full - range.zero) * percent / 100.0, {}};
        if (product == Product::Temperature && p.input >= calibration::kPtLowestT &&
            p.input <= calibration::kPtHighestT)
            p.ohms = calibration::pt100Resistance(p.input);
        out.push_back(p);
    }
    return out;
}

std::optional<double> expectedCurrentMa(const OutputRange& range, double input) {
    const double span = range.full - range.zero;
    // A zero span would divide by zero, and an infinite or NaN span gives no usable current, so
    // both give nothing.
    if (span == 0 || !std::isfinite(span)) return std::nullopt;
    // Example: with range 0..100 and input 25, the current is 4 + 16 × 25 / 100 = 8 mA.
    return kZeroMa + kSpanMa * (input - range.zero) / span;
}

PointError pointError(double expectedMa, double measuredMa, double tolerancePercent) {
    PointError e;
    e.ma = measuredMa - expectedMa;
    // Example: an error of 0.016 mA is 0.016 / 16 × 100 = 0.1 % of span. This passes at the
    // default tolerance of 0.1 because the edge counts as within.
    e.percentSpan = e.ma / kSpanMa * 100.0;
    // Readings come in tenths of a microampere: an error on the edge counts as within it, also
    // when the binary sum lands a hair beyond.
    constexpr double kEdge = 1e-9;
    e.pass = std::abs(e.percentSpan) <= tolerancePercent + kEdge;
    return e;
}

std::optional<std::vector<double>> parsePercents(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,，、;；\\s]+"));
    std::vector<double> out;
    for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = word.toDouble(&ok);
        // A single bad word rejects the whole text; it is not skipped.
        if (!ok || !std::isfinite(v) || v < 0 || v > 100) return std::nullopt;
        out.push_back(v);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

QString percentsText(const std::vector<double>& percents) {
    QStringList words;
    for (const double p : percents) words << numberText(p);
    return words.join(QStringLiteral(", "));
}

QString inputUnit(Product product) {
    return product == Product::Temperature ? QStringLiteral("°C") : QStringLiteral("%");
}

QString numberText(double value) {
    QString s = QString::number(value, 'f', 4);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    // A tiny negative value formats as -0.0000 and trims to -0, which is shown as 0.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString inputText(const TestPoint& point, Product product) {
    QString text = numberText(point.input) + QLatin1Char(' ') + inputUnit(product);
    if (point.ohms) text += QStringLiteral("（PT100 %1 Ω）").arg(numberText(*point.ohms));
    return text;
}

}  // namespace vantor::verification
