#pragma once
#include <QChar>
#include <QString>

// For the tests of the English window: whether a text still holds Chinese.
namespace vantor::testing {

// Chinese characters (Han script) or CJK and full-width punctuation.
inline bool hasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.script() == QChar::Script_Han || (u >= 0x3000 && u <= 0x303F) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

}  // namespace vantor::testing
