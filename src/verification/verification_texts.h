#pragma once
#include <QCoreApplication>
#include <utility>
#include <vector>

#include "i18n/translated.h"

namespace vantor::verification {

// The words of the verification runs and their window, in the language installed now (Chinese is
// the source): Texts::tr("…").
class Texts {
    Q_DECLARE_TR_FUNCTIONS(Verification)
};

// A verification text as the run makes it on the worker, translated where it is shown: its
// source (marked with QT_TRANSLATE_NOOP("Verification", …)) and its arguments.
inline TranslatableText runText(const char* source, std::vector<TranslatableText> arguments = {}) {
    return i18n::textOf("Verification", source, std::move(arguments));
}

}  // namespace vantor::verification
