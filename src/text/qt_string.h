#pragma once
#include <QString>
#include <string_view>

// The program's UTF-8 texts (std::string, std::string_view, the parameter map's names) as Qt
// strings, for the layers that use Qt: they link vantor_text_qt.
namespace vantor::text {

inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace vantor::text
