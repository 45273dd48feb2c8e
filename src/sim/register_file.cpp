/*
 * Reads and writes multi-byte values in the 256-byte register file, most significant byte first.
 * Floats and signed longs share the same 32-bit helpers and reinterpret the bits with bit_cast
 * rather than converting the value.
 */
#include "sim/register_file.h"

#include <bit>

namespace vantor::sim {
namespace {

std::uint32_t load32(const RegisterFile& r, int a) {
    std::uint32_t v = 0;
    // Each byte shifts in from the right, so bytes 0x12, 0x34, 0x56, 0x78 at a..a+3 give
    // 0x12345678. at() throws std::out_of_range when an address passes 255.
    for (int i = 0; i < 4; ++i) v = (v << 8) | r.at(static_cast<std::size_t>(a + i));
    return v;
}

void store32(RegisterFile& r, int a, std::uint32_t v) {
    // Walks back from the last byte so the low byte lands at a+3.
    for (int i = 3; i >= 0; --i) {
        r.at(static_cast<std::size_t>(a + i)) = static_cast<std::uint8_t>(v & 0xFF);
        v >>= 8;
    }
}

}  // namespace

float loadFloat(const RegisterFile& r, int address) {
    return std::bit_cast<float>(load32(r, address));
}

void storeFloat(RegisterFile& r, int address, float value) {
    store32(r, address, std::bit_cast<std::uint32_t>(value));
}

std::uint16_t loadWord(const RegisterFile& r, int address) {
    return static_cast<std::uint16_t>(r.at(static_cast<std::size_t>(address)) << 8 |
                                      r.at(static_cast<std::size_t>(address + 1)));
}

void storeWord(RegisterFile& r, int address, std::uint16_t value) {
    r.at(static_cast<std::size_t>(address)) = static_cast<std::uint8_t>(value >> 8);
    r.at(static_cast<std::size_t>(address + 1)) = static_cast<std::uint8_t>(value & 0xFF);
}

std::int32_t loadLong(const RegisterFile& r, int address) {
    return static_cast<std::int32_t>(load32(r, address));
}

void storeLong(RegisterFile& r, int address, std::int32_t value) {
    store32(r, address, static_cast<std::uint32_t>(value));
}

}  // namespace vantor::sim
