/*
 * Builds texts that are translated where they are shown, and resolves them in the source language:
 * untranslated resolves every argument recursively, then substitutes the results into the source
 * pattern, ignoring every context.
 */
#include "core/translatable.h"

#include <utility>

namespace vantor {

TranslatableText literalText(std::string text) {
    return {{}, std::move(text), {}};
}

TranslatableText joinedText(TranslatableText first, TranslatableText second) {
    // Joined through the pattern %1%2, so each part keeps its own context and arguments.
    return {{}, "%1%2", {std::move(first), std::move(second)}};
}

std::string withArguments(std::string_view pattern, const std::vector<std::string>& arguments) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size() || !isDigit(pattern[i + 1])) {
            out += pattern[i];
            continue;
        }
        std::size_t end = i + 2;
        // With one argument "a", "%1x" gives "ax", while "%123" reads the number 12, keeps "%12"
        // unresolved and copies the 3 as text.
        if (end < pattern.size() && isDigit(pattern[end])) ++end;  // two digits at most
        const std::size_t number = std::stoul(std::string(pattern.substr(i + 1, end - i - 1)));
        if (number == 0 || number > arguments.size()) {
            out.append(pattern.substr(i, end - i));
        } else {
            out += arguments[number - 1];
        }
        // Resumes at the last digit; the loop's ++i then steps past it.
        i = end - 1;
    }
    return out;
}

std::string untranslated(const TranslatableText& text) {
    std::vector<std::string> arguments;
    arguments.reserve(text.arguments.size());
    for (const TranslatableText& argument : text.arguments)
        arguments.push_back(untranslated(argument));
    return withArguments(text.source, arguments);
}

}  // namespace vantor
