/*
 * Keeps the chosen language in one file-level value and the English catalogues in a list that owns
 * them. installLanguage unregisters and drops every installed catalogue before loading new ones,
 * so Chinese means the source texts. The language is stored and read back as its code, falling
 * back to Chinese when nothing usable is kept.
 */
#include "i18n/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTranslator>
#include <memory>
#include <vector>

#include "files/settings_file.h"

namespace vantor::i18n {

namespace {

const QString kSettingsKey = QStringLiteral("ui/language");

Language current = Language::Chinese;

// The installed catalogues; they live as long as they are installed.
std::vector<std::unique_ptr<QTranslator>>& installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

}  // namespace

std::optional<Language> parseLanguage(const QString& code) {
    // The code is trimmed and lower-cased first, so " EN " gives English.
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("zh")) return Language::Chinese;
    if (c == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

QString languageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

Language savedLanguage(const QSettings* settings) {
    if (!settings) return Language::Chinese;
    return parseLanguage(settings->value(kSettingsKey).toString()).value_or(Language::Chinese);
}

void saveLanguage(QSettings* settings, Language language) {
    // Not at the cost of a settings file too large to be read back.
    if (!settings || !files::setSettingsWithin(*settings, {{kSettingsKey, languageCode(language)}}))
        return;
    // Reached only when setSettingsWithin has set the value.
    settings->sync();
}

void installLanguage(Language language) {
    // Returns at once when the language is unchanged and already in effect. English with no
    // catalogue installed, because none loaded, is tried again.
    if (language == current && (language == Language::Chinese || !installed().empty())) return;
    // Each catalogue is unregistered before the list that owns it is cleared, so the application
    // never holds a deleted translator.
    for (const auto& translator : installed()) QCoreApplication::removeTranslator(translator.get());
    installed().clear();
    current = language;
    if (language == Language::English) {
        // One catalogue per area of the program, all compiled into the resources.
        const QDir catalogues(QStringLiteral(":/i18n"));
        for (const QString& name :
             catalogues.entryList({QStringLiteral("*_en.qm")}, QDir::Files, QDir::Name)) {
            auto translator = std::make_unique<QTranslator>();
            // A catalogue that fails to load is dropped, and the others still install.
            if (translator->load(catalogues.filePath(name))) {
                QCoreApplication::installTranslator(translator.get());
                installed().push_back(std::move(translator));
            }
        }
    }
}

Language currentLanguage() {
    return current;
}

}  // namespace vantor::i18n
