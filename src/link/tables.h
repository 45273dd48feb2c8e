#pragma once
#include <array>
#include <cstdint>

namespace vantor::link {

// Constants shared with the PX27 firmware. Each attempt draws its key from the first four
// entries of LinkKeyTable; the debugger answers with the offset LinkOffsetTable[key].
inline constexpr std::array<std::uint8_t, 5> LinkKeyTable = {3, 6, 1, 8, 5};
inline constexpr std::array<std::uint8_t, 9> LinkOffsetTable = {7, 2, 9, 4, 0, 6, 3, 8, 1};

// Keys are drawn from this many leading entries of LinkKeyTable (the fifth is never drawn).
inline constexpr int KeyDrawCount = 4;

// Outgoing frame: '}' + command + '\x01'. Reply frame: '{' + payload + checksum + '}'.
inline constexpr char CommandOpen = '}';
inline constexpr char CommandClose = '\x01';
inline constexpr char ReplyOpen = '{';
inline constexpr char ReplyClose = '}';

}  // namespace vantor::link
