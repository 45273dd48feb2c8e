#pragma once
#include <string>

// The debugger's own commands (those for the board are built by the register access) and the
// time-out each is sent with, in milliseconds.
namespace vantor::link {

// The debugger identifies itself by its reply to "VER".
inline const std::string kVersionCommand = "VER";
inline const std::string kSupportedVersion = "PX27V1.04";
inline constexpr int kVersionTimeoutMs = 400;

// Powers the board off and on again; the reply is not looked at.
inline const std::string kPowerOffCommand = "POWER_OFF!";
inline constexpr int kPowerOffTimeoutMs = 800;

// Sent once connected; the reply is not looked at.
inline const std::string kMeterResetCommand = "AVS_MA0";
inline constexpr int kMeterResetTimeoutMs = 800;

// The meters: "A_ADP" the loop current, "A_ADC"/"V_ADC" raw readings, "A_ADL"... the points,
// "W_A_ADL=..." writes, "A_V_SAVE!" saves both meters' points.
inline const std::string kLoopCurrentCommand = "A_ADP";
inline const std::string kMeterSaveCommand = "A_V_SAVE!";
inline constexpr int kMeterTimeoutMs = 400;
inline constexpr int kAmmeterZeroReadTimeoutMs = 300;  // the ammeter's "A_ADL" read
inline constexpr int kVoltmeterTickTimeoutMs = 500;    // the voltmeter's live "V_ADC"

// A command typed into the single-command console.
inline constexpr int kConsoleTimeoutMs = 500;

}  // namespace vantor::link
