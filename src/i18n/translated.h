#pragma once
#include <QCoreApplication>
#include <QString>
#include <string_view>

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

// Fixed texts of the shared contexts, marked and translated in one: Messages::tr("…").
class Messages {
    Q_DECLARE_TR_FUNCTIONS(Messages)
};
class WindowTexts {
    Q_DECLARE_TR_FUNCTIONS(Window)
};

}  // namespace vantor::i18n
