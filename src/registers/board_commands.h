#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The board's one-wire commands as values, and their wire form, built here and nowhere else.
namespace vantor::registers {

// The time-outs of the debugger's one-wire commands, in milliseconds.
inline constexpr int kWriteTimeoutMs = 400;
inline constexpr int kReadTimeoutMs = 500;

// Reads `count` (1..256) bytes from `address`: "OWIRA=12N=3" reads four bytes from 0x0C.
struct OneWireRead {
    std::uint8_t address;
    int count;
};
// Writes one to four bytes from `address`: "OWIWA=255N=3D=2E=2F=3G=7".
struct OneWireWrite {
    std::uint8_t address;
    std::vector<std::uint8_t> bytes;
};
std::string wireForm(const OneWireRead& read);
std::string wireForm(const OneWireWrite& write);

// The command register and the four-byte groups it takes.
inline constexpr std::uint8_t kCommandRegister = 0xFF;
using CommandGroup = std::array<std::uint8_t, 4>;
inline constexpr CommandGroup kCmdActivate = {0x02, 0x02, 0x03, 0x07};
inline constexpr CommandGroup kCmdManualActivate = {0x02, 0x02, 0x03, 0x04};
inline constexpr CommandGroup kCmdRelease = {0x01, 0x02, 0x03, 0x05};
inline constexpr CommandGroup kCmdDacDirect = {0x01, 0x02, 0x03, 0x06};
inline constexpr CommandGroup kCmdCalcEnable = {0x05, 0x08, 0xAA, 0xAA};
inline constexpr CommandGroup kCmdSave = {0x05, 0x08, 0xAA, 0x09};
// Drives the output DAC with a 16-bit code.
inline CommandGroup dacOutputCommand(std::uint16_t code) {
    return {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF), 0xAC,
            0x12};
}

}  // namespace vantor::registers
