/*
 * Escapes one text for a terminal, looking at each Unicode code point in turn. Named characters
 * get their short escapes; all other controls and invisible characters get numbered ones.
 */
#include "terminal_text.h"

#include <QChar>
#include <QList>

namespace vantor::cli {

std::string terminalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is judged as one code point.
    for (const uint c : text.toUcs4()) {
        switch (c) {
            case '\\':
                out += QStringLiteral("\\\\");
                continue;
            case '\n':
                out += QStringLiteral("\\n");
                continue;
            case '\r':
                out += QStringLiteral("\\r");
                continue;
            case '\t':
                out += QStringLiteral("\\t");
                continue;
            case 0x1B:
                out += QStringLiteral("\\e");
                continue;
            default:
                break;
        }
        // C0 controls, DEL and the C1 range become two lowercase hex digits: a bell becomes \x07
        // and DEL becomes \x7f.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            out += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        } else if (!QChar::isPrint(c) || QChar::category(c) == QChar::Separator_Line ||
                   QChar::category(c) == QChar::Separator_Paragraph) {
            out += QStringLiteral("\\u{%1}").arg(c, 4, 16, QLatin1Char('0'));
        } else {
            const char32_t kept = c;
            out += QString::fromUcs4(&kept, 1);
        }
    }
    return out.toStdString();
}

}  // namespace vantor::cli
