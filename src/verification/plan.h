#pragma once
#include <QString>
#include <optional>
#include <vector>

// The plan of a verification run: test points over the board's output range and the current
// each should give, and the error of a measured current against the tolerance.
namespace vantor::verification {

// What is wired to the board's input, as the product type list says.
enum class Product { Pressure, Temperature };

// The output range as the board holds it (变送零位 … 变送满度). Reversed when zero > full.
struct OutputRange {
    double zero = 0;
    double full = 100;
};

inline constexpr double kSpanMa = 16.0;
inline constexpr double kZeroMa = 4.0;
inline const std::vector<double> kDefaultPercents = {0, 25, 50, 75, 100};
inline constexpr double kDefaultTolerancePercent = 0.1;

// One test point: where it lies in the range and the input to apply there, in the board's
// unit (°C for a PT100 board, % of span for a pressure board), with the resistance to dial on
// a decade box for a PT100 board.
struct TestPoint {
    double percentOfRange = 0;
    double input = 0;
    std::optional<double> ohms;
};

// The points at these percentages of the range, in the order given. An input beyond the
// PT100's range gets no resistance.
std::vector<TestPoint> planPoints(const OutputRange& range, const std::vector<double>& percents,
                                  Product product);

// 4 + 16 × (input − zero) / (full − zero) mA; nothing for a range without a span.
std::optional<double> expectedCurrentMa(const OutputRange& range, double input);

// The error of a measured current against the expected one.
struct PointError {
    double ma = 0;           // measured − expected
    double percentSpan = 0;  // of the 16 mA span
    bool pass = false;       // |percentSpan| within the tolerance, the edge included
};
PointError pointError(double expectedMa, double measuredMa, double tolerancePercent);

// The percentages typed into the points box: numbers separated by commas, blanks or "、"
// (full-width commas too), each within 0..100. Nothing when the text holds no number or
// anything else.
std::optional<std::vector<double>> parsePercents(const QString& text);
QString percentsText(const std::vector<double>& percents);

// The unit of the input on this product's boards.
QString inputUnit(Product product);
// A number as the run shows it: at most four decimals, no trailing zeros.
QString numberText(double value);
// The input of a point as the prompt names it: "25 °C（PT100 109.7347 Ω）" or "25 %".
QString inputText(const TestPoint& point, Product product);

}  // namespace vantor::verification
