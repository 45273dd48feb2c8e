#pragma once
#include <QCoreApplication>
#include <QString>
#include <string_view>
#include <vector>

#include "core/translatable.h"

// Texts in the language installed now. The Chinese texts are the sources; each is marked where
// it is written (tr(), QT_TRANSLATE_NOOP) and looked up in its context's catalogue entries.
namespace vantor::i18n {

// The shared catalogue contexts: the window's captions, tooltips, list words and field labels;
// and the status texts and messages the operations give.
inline constexpr const char* kWindowContext = "Window";
inline constexpr const char* kMessagesContext = "Messages";

// The translation of `source` in `context`, or `source` itself where the catalogues have none
// (an empty text stays empty).
QString translated(const char* context, const QString& source);
QString translated(const char* context, std::string_view source);
QString translated(const char* context, const char* source);
// A text as made elsewhere, shown in the language installed now: its source translated in its
// context, with its arguments, each shown so, in their places.
QString translated(const TranslatableText& text);

// A source text of `context`, marked where it is written (QT_TRANSLATE_NOOP), to be translated
// where it is shown, with the texts that fill its %1, %2, ….
TranslatableText textOf(const char* context, const QString& source,
                        std::vector<TranslatableText> arguments = {});
// A source text of the shared "Messages" context.
TranslatableText messageText(const QString& source);
// A text shown as it is (a value, or a text translated where it was made).
TranslatableText literal(const QString& text);

// Fixed texts of the shared contexts, marked and translated in one: Messages::tr("…").
class Messages {
    Q_DECLARE_TR_FUNCTIONS(Messages)
};
class WindowTexts {
    Q_DECLARE_TR_FUNCTIONS(Window)
};

}  // namespace vantor::i18n
