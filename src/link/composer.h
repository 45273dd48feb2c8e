#pragma once
#include <cstdint>
#include <string_view>

namespace vantor::link {

// The value of the leading hexadecimal digits of a command field ("0C", "c", "FF"), 0 when
// it starts with none. Very long fields saturate rather than wrap.
std::uint64_t hexFieldValue(std::string_view field);

}  // namespace vantor::link
