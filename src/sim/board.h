#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/measurement.h"
#include "sim/register_file.h"
#include "sim/sensor.h"

// The transmitter board: registers, non-volatile copy, modes, the command register 0xFF, the
// measurement chain and the loop current its DAC drives.
namespace vantor::sim {

enum class BoardMode {
    Running,        // normal operation: ignores one-wire traffic except activation
    Configuration,  // activated: answers one-wire reads and writes
    DirectDac,      // activated, output held at the last DAC output code
};
const char* boardModeName(BoardMode mode);

// The DAC and output stage are not ideal: current = maPerCode * code + offsetMa, and the loop
// cannot carry more than complianceMa (nor less than nothing).
struct DacLine {
    double maPerCode = 0.00098;
    double offsetMa = 0.09;
    double complianceMa = 24.0;
    double currentMa(int code) const;
};

// The four-byte groups of the command register.
using CommandGroup = std::array<std::uint8_t, 4>;
inline constexpr CommandGroup kActivate = {0x02, 0x02, 0x03, 0x07};
inline constexpr CommandGroup kManualActivate = {0x02, 0x02, 0x03, 0x04};
inline constexpr CommandGroup kRelease = {0x01, 0x02, 0x03, 0x05};
inline constexpr CommandGroup kDirectDac = {0x01, 0x02, 0x03, 0x06};
inline constexpr CommandGroup kComputeEnable = {0x05, 0x08, 0xAA, 0xAA};
inline constexpr CommandGroup kSave = {0x05, 0x08, 0xAA, 0x09};
inline constexpr std::uint8_t kDacCodeTag0 = 0xAC;  // hi lo AC 12
inline constexpr std::uint8_t kDacCodeTag1 = 0x12;

class Board {
  public:
    // A powered board with the factory registers of that kind.
    explicit Board(SensorKind kind = SensorKind::Pressure);

    // A believable factory board: calibrated against a nominal sensor, DAC codes at their
    // nominal values (so a DAC and a linearisation calibration have something to correct).
    static RegisterFile factoryRegisters(SensorKind kind);
    // Working registers and non-volatile copy back to the factory set (the file is untouched
    // until the next save).
    void restoreFactory(SensorKind kind);

    // The sensor wired to the input, and the input itself: percent of the sensor's span for a
    // pressure bridge, degrees C for a PT100.
    const Sensor& sensor() const { return sensor_; }
    void setSensor(const Sensor& sensor) { sensor_ = sensor; }
    void setSensorKind(SensorKind kind) { sensor_.kind = kind; }
    double input() const { return input_; }
    void setInput(double value);

    const DacLine& dacLine() const { return dacLine_; }
    void setDacLine(const DacLine& line) { dacLine_ = line; }

    // Power-up reloads the registers from the non-volatile copy and starts in Running mode.
    void powerUp();
    void powerDown();
    bool powered() const { return powered_; }

    // One-wire access. A read gives `count` bytes from `address` (the address wraps at 256;
    // live values are refreshed first); nullopt when the board does not answer.
    std::optional<std::vector<std::uint8_t>> read(int address, int count);
    // Writes 1..4 bytes inside 0x00..0xFE, or a four-byte group to 0xFF. False when the board
    // does not answer (not powered, not activated, or an address it does not have).
    bool write(int address, const std::vector<std::uint8_t>& bytes);

    BoardMode mode() const { return mode_; }
    // The code the DAC is driven with now (0 unpowered), and the loop current that gives.
    int outputCode() const;
    double loopCurrentMa() const;
    Measurement measurement() const;
    const CalibrationSet& active() const { return active_; }
    int lastDacCommand() const { return dacCommand_; }

    // Registers as last written or refreshed (the live values as of the last read).
    const RegisterFile& registers() const { return regs_; }
    const RegisterFile& nonVolatile() const { return nvm_; }

    // Keeps the non-volatile copy in `path`: loads it now when the file exists (false with a
    // message when it cannot be used; the board is then unchanged) and rewrites it on every
    // save. The board powers up from the loaded copy.
    bool attachFile(const std::string& path, std::string& error);
    const std::string& file() const { return file_; }
    // The last failure to write the file, empty when the last save reached it.
    const std::string& fileError() const { return fileError_; }

  private:
    void command(const CommandGroup& group);
    void save();
    void takeCalibration();
    void refreshLive();

    Sensor sensor_;
    double input_ = 0;
    DacLine dacLine_;
    RegisterFile regs_{};
    RegisterFile nvm_{};
    CalibrationSet active_;
    BoardMode mode_ = BoardMode::Running;
    bool powered_ = true;
    int dacCommand_ = 0;
    std::string file_;
    std::string fileError_;
};

}  // namespace vantor::sim
