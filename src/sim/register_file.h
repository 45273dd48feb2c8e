#pragma once
#include <array>
#include <cstdint>

// The board's 256 byte registers and the addresses this firmware gives them. Multi-byte values
// are stored most significant byte first.
namespace vantor::sim {

using RegisterFile = std::array<std::uint8_t, 256>;

namespace reg {
inline constexpr int ProductType = 0x00;     // 0 pressure, 1 temperature
inline constexpr int Id = 0x01;              // long
inline constexpr int GainCode = 0x09;        // amplifier gain 2^code
inline constexpr int RateCode = 0x0A;        // sample rate 2.5 Hz * 2^code
inline constexpr int ExcitationCode = 0x0B;  // 0 = 0.5 mA, 1 = 0.3 mA
inline constexpr int VrefCode = 0x0C;        // reference voltage list index
inline constexpr int DacLow = 0x0D;          // word: DAC code of the low target current
inline constexpr int DacHigh = 0x0F;         // word: DAC code of the high target current
inline constexpr int PointsMinusOne = 0x15;  // linearisation points - 1
inline constexpr int DecimalPlaces = 0x16;
inline constexpr int LimitEnable = 0x17;
inline constexpr int Filter = 0x18;
inline constexpr int RangeLow = 0x19;  // float: calibration range
inline constexpr int RangeHigh = 0x1D;
inline constexpr int Standard0 = 0x21;  // float x5: linearisation standard values
inline constexpr int Acquired0 = 0x35;  // float x5: linearisation acquired (normalised) values
inline constexpr int OutputLow = 0x49;  // float: value that gives the low target current
inline constexpr int OutputHigh = 0x4D;
inline constexpr int NormStdLow = 0x51;  // float: normalisation standard values
inline constexpr int NormStdHigh = 0x55;
inline constexpr int NormAcqLow = 0x59;  // float: normalisation acquired counts
inline constexpr int NormAcqHigh = 0x5D;
inline constexpr int Normalised = 0x61;       // float, live
inline constexpr int Counts = 0x65;           // float, live converter reading
inline constexpr int Calibrated = 0x69;       // float, live
inline constexpr int GainCoefficient = 0x6D;  // word, value * 1000
inline constexpr int Offset = 0x6F;           // float
inline constexpr int ZeroClear = 0x73;        // float
inline constexpr int SmallSignalCut = 0x77;   // word, fraction of the range * 1000
inline constexpr int LimitLow = 0x79;         // word, mA * 1000
inline constexpr int LimitHigh = 0x7B;
inline constexpr int TargetLow = 0x7D;  // word, mA * 1000
inline constexpr int TargetHigh = 0x7F;
inline constexpr int Command = 0xFF;
}  // namespace reg

float loadFloat(const RegisterFile& r, int address);
void storeFloat(RegisterFile& r, int address, float value);
std::uint16_t loadWord(const RegisterFile& r, int address);
void storeWord(RegisterFile& r, int address, std::uint16_t value);
std::int32_t loadLong(const RegisterFile& r, int address);
void storeLong(RegisterFile& r, int address, std::int32_t value);

}  // namespace vantor::sim
