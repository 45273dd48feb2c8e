#pragma once
#include <optional>
#include <string>
#include <string_view>

// The straight-line fit of the DAC calibration: two test codes, the loop current measured at
// each, and the codes that give the target currents.
namespace vantor::calibration {

inline constexpr int kDacLowTestCode = 4000;
inline constexpr int kDacHighTestCode = 19000;
inline constexpr int kDacMaxCode = 65535;

// The ammeter reply as the calibration shows and uses it: formatted with "0.000"; a reply that
// is not a number ("Err") passes through unchanged.
std::string ammeterReadingText(std::string_view reply);

// Why the calibration stops when the ammeter gives no reading at a test code.
inline const std::string kDacReadingFailed = "电流读取失败，DAC校准停止，未写入任何数据。";
// Whether a reading from ammeterReadingText is a number the fit can use ("Err" is none).
bool isAmmeterReading(std::string_view reading);

enum class DacFitError { None, ReadingFailed, EqualReadings, CodeOutOfRange };

struct DacCodes {
    int low;   // for Text_ADACL
    int high;  // for Text_ADACH
};

struct DacFitResult {
    std::optional<DacCodes> codes;  // set exactly when error is None
    DacFitError error = DacFitError::None;
    std::string reason;  // the message to show when the fit is refused
};

// lowReading and highReading are the readings at the low and high test codes (texts from
// ammeterReadingText); targets are the texts of the target currents (leading numbers). Each
// code is floor(x + 0.5). Refused: a reading that is not a number, two equal readings, and a
// code outside 0..65535 (it would not fit the 16-bit register).
DacFitResult fitDacCodes(std::string_view lowReading, std::string_view highReading,
                         std::string_view targetLow, std::string_view targetHigh);

}  // namespace vantor::calibration
