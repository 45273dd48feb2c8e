/*
 * Tests terminalText, which turns text into a form that is printed as written rather than acted on
 * by a terminal. Line breaks, tabs, escape, bell, DEL, C1 controls, bidirectional overrides and
 * line separators become visible escapes, and a literal backslash is doubled. Printable text in
 * any script passes through unchanged.
 */
#include "terminal_text.h"

#include <gtest/gtest.h>

namespace vantor::cli {
namespace {

TEST(TerminalText, EscapesWhatATerminalWouldActOnAndKeepsEveryOtherCharacter) {
    const struct {
        QString text;
        const char* shown;
    } cases[] = {
        {QStringLiteral("B-7"), "B-7"},
        {QStringLiteral("压力类型"), "压力类型"},
        {QStringLiteral("Li\nWei"), "Li\\nWei"},
        {QStringLiteral("a\rb\tc"), "a\\rb\\tc"},
        {QStringLiteral("\x1b[2J"), "\\e[2J"},
        {QStringLiteral("bell\a"), "bell\\x07"},
        {QStringLiteral("del\x7f"), "del\\x7f"},
        {QString(QChar(0x9B)) + QStringLiteral("31m"), "\\x9b31m"},
        {QStringLiteral("a\\nb"), "a\\\\nb"},
        {QStringLiteral("abc") + QChar(0x202E) + QStringLiteral("fed"), "abc\\u{202e}fed"},
        {QStringLiteral("x") + QChar(0x2028) + QStringLiteral("y"), "x\\u{2028}y"},
        {QStringLiteral("°C Ω"), "°C Ω"},
    };
    // On failure the case's source text is streamed, so the report names the input as well as the
    // escaped result.
    for (const auto& c : cases) EXPECT_EQ(terminalText(c.text), c.shown) << c.text.toStdString();
}

}  // namespace
}  // namespace vantor::cli
