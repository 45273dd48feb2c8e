#pragma once
#include <string>
#include <string_view>
#include <vector>

// Marks a text for Qt's translation tools (lupdate) in code built without Qt: the text stays the
// Chinese source, and the window translates it where it shows it. Same definition as Qt's, so
// either may come first.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace vantor {

// A text as it is made, for whoever shows it to translate once, in the language of that moment:
// the Chinese source text of a catalogue context and the texts that fill its %1, %2, … in turn.
// A text without context is shown as it is (a value, a name, a text finished elsewhere). UTF-8.
struct TranslatableText {
    std::string context;
    std::string source;
    std::vector<TranslatableText> arguments;

    friend bool operator==(const TranslatableText&, const TranslatableText&) = default;
};

// A text shown as it is.
TranslatableText literalText(std::string text);
// Two texts shown one after the other.
TranslatableText joinedText(TranslatableText first, TranslatableText second);

// `pattern` with %1 … %99 replaced by the arguments of those numbers, in one pass (a number
// without argument stays, as does a % without number).
std::string withArguments(std::string_view pattern, const std::vector<std::string>& arguments);
// The text in its source language: the sources with their arguments, nothing translated.
std::string untranslated(const TranslatableText& text);

}  // namespace vantor
