/*
 * Turns the one-wire read and write values into the debugger's command text.
 */
#include "registers/board_commands.h"

namespace vantor::registers {

// Address 12 with count 4 gives "OWIRA=12N=3"; a count of 256 becomes N=255 in the byte.
std::string wireForm(const OneWireRead& read) {
    // The debugger takes the count less one, in one byte.
    return "OWIRA=" + std::to_string(read.address) +
           "N=" + std::to_string(static_cast<std::uint8_t>(read.count - 1));
}

std::string wireForm(const OneWireWrite& write) {
    static constexpr char kDataKeys[] = {'D', 'E', 'F', 'G'};
    std::string out =
        "OWIWA=" + std::to_string(write.address) + "N=" + std::to_string(write.bytes.size() - 1);
    // Only the first four bytes are given keys, D to G in order.
    for (std::size_t k = 0; k < write.bytes.size() && k < 4; ++k)
        out += std::string(1, kDataKeys[k]) + "=" + std::to_string(write.bytes[k]);
    return out;
}

}  // namespace vantor::registers
