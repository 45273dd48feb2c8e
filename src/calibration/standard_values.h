#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

// Standard values of the linearisation points and the resistance shown beside them.
namespace vantor::calibration {

inline constexpr int kPointCount = 5;
inline constexpr int kTemperatureType = 1;  // position of "温度类型" in the product type list

using StandardTexts = std::array<std::string, kPointCount>;

// Spreads the calibration range dslText..dshText (leading numbers) over the points 0..n, n being
// the chosen point-count position (points − 1): all five texts with "0.000", the points beyond
// n continuing the spacing. On a temperature board (productType 1) the values are then moved
// onto round PT100 resistances (a multiple of 10 ohms plus 0.01) and shown as general texts; a
// resistance below the sensor's range shows kPtOutOfRange. No result unless 1 <= n <= 4: before
// a point count is chosen (n = -1) the fields are left as they are.
std::optional<StandardTexts> spreadStandardValues(std::string_view dslText,
                                                  std::string_view dshText, int n, int productType);

// The tooltip of a standard value field on a temperature board: the PT100 resistance of the
// text's temperature with "##0.0000" ("138.5055" for 100, "0.0000" outside -200..850 °C and
// for the out-of-range marker).
// No result on other boards, whose tooltip stays as it is.
std::optional<std::string> resistanceTooltip(std::string_view standardValueText, int productType);

}  // namespace vantor::calibration
