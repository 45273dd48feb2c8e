/*
 * Reads and writes the board's 256-byte non-volatile copy as text. loadBoardFile accepts
 * whitespace-separated hex bytes of one or two digits, skips lines whose first character is '#',
 * and fails unless exactly 256 bytes arrive. saveBoardFile writes a header comment and 16
 * uppercase two-digit bytes per line to a ".tmp" file, then renames it over the target.
 */
#include "sim/board_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vantor::sim {
namespace {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<RegisterFile> loadBoardFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    RegisterFile regs{};
    std::size_t count = 0;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Only a '#' in the first column marks a comment; an indented one is read as a word and
        // rejected.
        if (!line.empty() && line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            // A one-digit word takes a high digit of 0, so "A" loads as 0x0A; "3f" gives 3·16+15 =
            // 63. Longer words are rejected below.
            const int hi = word.size() == 2 ? hexDigit(word[0]) : 0;
            const int lo = hexDigit(word.back());
            if (word.size() > 2 || hi < 0 || lo < 0) {
                error = path + ":" + std::to_string(lineNo) + ": not a hex byte: " + word;
                return std::nullopt;
            }
            // Checked before storing, so a 257th byte is reported instead of written past the
            // array.
            if (count == regs.size()) {
                error = path + ": more than 256 bytes";
                return std::nullopt;
            }
            regs[count++] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    }
    if (count != regs.size()) {
        error = path + ": " + std::to_string(count) + " bytes instead of 256";
        return std::nullopt;
    }
    return regs;
}

bool saveBoardFile(const std::string& path, const RegisterFile& registers, std::string& error) {
    const std::string temp = path + ".tmp";
    {
        // Truncates any ".tmp" left by an earlier failed save.
        std::ofstream out(temp, std::ios::trunc);
        if (!out) {
            error = temp + ": " + std::strerror(errno);
            return false;
        }
        out << "# PX27 bench board: registers 00..FF, 16 per line\n";
        char cell[4];
        for (std::size_t i = 0; i < registers.size(); ++i) {
            // Four chars hold the two digits and the terminator; a byte never needs more.
            std::snprintf(cell, sizeof cell, "%02X", registers[i]);
            out << cell << ((i % 16 == 15) ? '\n' : ' ');
        }
        // Flushing before the check catches a failed write while the target is still untouched.
        out.flush();
        if (!out) {
            error = temp + ": write failed";
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // The message is built before remove, so errno is still the one left by rename.
        error = path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace vantor::sim
