/*
 * Looks texts up through QCoreApplication::translate, which takes a null-terminated UTF-8 source,
 * so each overload brings its text into that form. A TranslatableText has its pattern translated
 * and then each of its arguments translated.
 */
#include "i18n/translated.h"

#include <QByteArray>
#include <utility>

namespace vantor::i18n {

QString translated(const char* context, const QString& source) {
    if (source.isEmpty()) return source;
    return QCoreApplication::translate(context, source.toUtf8().constData());
}

QString translated(const char* context, std::string_view source) {
    if (source.empty()) return {};
    // A string_view need not end in a null, so the text is copied into a QByteArray that does.
    const QByteArray text(source.data(), qsizetype(source.size()));
    return QCoreApplication::translate(context, text.constData());
}

QString translated(const char* context, const char* source) {
    // A null pointer counts as an empty text.
    return translated(context, std::string_view(source ? source : ""));
}

QString translated(const TranslatableText& text) {
    // With an empty context, the source is shown unchanged.
    const QString pattern = text.context.empty()
                                ? QString::fromStdString(text.source)
                                : translated(text.context.c_str(), std::string_view(text.source));
    if (text.arguments.empty()) return pattern;
    std::vector<std::string> arguments;
    arguments.reserve(text.arguments.size());
    // Each argument is translated in turn through this same function, so nested texts also follow
    // the installed language.
    for (const TranslatableText& argument : text.arguments)
        arguments.push_back(translated(argument).toStdString());
    return QString::fromStdString(withArguments(pattern.toStdString(), arguments));
}

TranslatableText textOf(const char* context, const QString& source,
                        std::vector<TranslatableText> arguments) {
    return {context, source.toStdString(), std::move(arguments)};
}

TranslatableText messageText(const QString& source) {
    return textOf(kMessagesContext, source);
}

TranslatableText literal(const QString& text) {
    return literalText(text.toStdString());
}

}  // namespace vantor::i18n
