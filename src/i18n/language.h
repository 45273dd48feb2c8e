#pragma once
#include <QString>
#include <optional>

class QSettings;

// The language of the program's texts. Chinese is the source language and the default,
// whatever the system's locale says.
namespace vantor::i18n {

enum class Language { Chinese, English };

// "zh" or "en" (case-insensitive); anything else is no language.
std::optional<Language> parseLanguage(const QString& code);
QString languageCode(Language language);

// The language kept in the settings (key ui/language); Chinese when none is kept or it is unknown.
Language savedLanguage(const QSettings* settings);
void saveLanguage(QSettings* settings, Language language);

// Makes `language` the language of every text shown from now on: the English catalogues are
// installed or removed, and Qt tells every widget (QEvent::LanguageChange). Needs the application.
void installLanguage(Language language);
Language currentLanguage();

}  // namespace vantor::i18n
