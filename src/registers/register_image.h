#pragma once
#include <array>
#include <cstdint>

namespace vantor::registers {

// The working copy of the board's registers: indices 0..255 mirror registers 0x00..0xFF,
// 255..258 stage the four-byte commands for register 0xFF, 259..300 are spare.
class RegisterImage {
  public:
    static constexpr int kSize = 301;
    static constexpr int kCommandStage = 255;

    std::uint8_t& operator[](int index) { return bytes_.at(static_cast<std::size_t>(index)); }
    std::uint8_t operator[](int index) const { return bytes_.at(static_cast<std::size_t>(index)); }
    void clear() { bytes_.fill(0); }
    const std::array<std::uint8_t, kSize>& bytes() const { return bytes_; }

  private:
    std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace vantor::registers
