#pragma once
#include <optional>
#include <string>

#include "sim/register_file.h"

// The board's non-volatile copy kept in a file between runs: plain text, 256 two-digit hex
// bytes, 16 to a line; lines starting with '#' are comments.
namespace vantor::sim {

// The registers of the file, or nullopt with a message in `error`.
std::optional<RegisterFile> loadBoardFile(const std::string& path, std::string& error);
// Writes through a temporary file and a rename, so a crash never leaves half a board.
bool saveBoardFile(const std::string& path, const RegisterFile& registers, std::string& error);

}  // namespace vantor::sim
