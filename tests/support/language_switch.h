#pragma once
#include <QCoreApplication>

#include "i18n/language.h"

namespace vantor::testing {

// As the language box does: the catalogues change and every window hears of it (the change
// events, then what the windows post in answer).
inline void switchLanguage(i18n::Language language) {
    i18n::installLanguage(language);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace vantor::testing
