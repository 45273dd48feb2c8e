#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/parameter_map.h"

// Every parameter of the board that a field shows, by name. The value of each is its register
// address, so the name and the map entry never disagree.
namespace vantor::board {

enum class ParameterId : std::uint8_t {
    ProductType = 0x00,
    BoardId = 0x01,
    AmplifierGainCode = 0x09,
    SampleRateCode = 0x0A,
    ExcitationCurrentCode = 0x0B,
    ReferenceVoltageCode = 0x0C,
    DacCodeLow = 0x0D,
    DacCodeHigh = 0x0F,
    LinearisationPointCountCode = 0x15,
    DecimalPlacesCode = 0x16,
    OutputLimitEnableCode = 0x17,
    FilterCoefficient = 0x18,
    CalibrationZero = 0x19,
    CalibrationFullScale = 0x1D,
    LinearisationStandard0 = 0x21,
    LinearisationStandard1 = 0x25,
    LinearisationStandard2 = 0x29,
    LinearisationStandard3 = 0x2D,
    LinearisationStandard4 = 0x31,
    LinearisationAcquired0 = 0x35,
    LinearisationAcquired1 = 0x39,
    LinearisationAcquired2 = 0x3D,
    LinearisationAcquired3 = 0x41,
    LinearisationAcquired4 = 0x45,
    OutputRangeZero = 0x49,
    OutputRangeFullScale = 0x4D,
    NormalisationZeroStandard = 0x51,
    NormalisationFullScaleStandard = 0x55,
    NormalisationZeroAcquired = 0x59,
    NormalisationFullScaleAcquired = 0x5D,
    NormalisedValue = 0x61,
    ConverterReading = 0x65,
    CalibratedValue = 0x69,
    GainCoefficient = 0x6D,
    Offset = 0x6F,
    ZeroClear = 0x73,
    SmallSignalCutoff = 0x77,
    OutputLimitLow = 0x79,
    OutputLimitHigh = 0x7B,
    DacTargetLow = 0x7D,
    DacTargetHigh = 0x7F,
};

// The map entry of a parameter.
const editor::Parameter& parameterOf(ParameterId id);
// The id of a map entry that a field shows (a programming fault for the words only ever
// written 0, which no field shows).
ParameterId idOf(const editor::Parameter& p);
// The stable text form: the configuration file's key for the parameters it keeps, a key of
// the same style for the live values ("converter_reading").
std::string_view keyOf(ParameterId id);
std::optional<ParameterId> parameterIdFromKey(std::string_view key);

// The standard and acquired values of linearisation point 0..4.
ParameterId standardValueId(int point);
ParameterId acquiredValueId(int point);

}  // namespace vantor::board
