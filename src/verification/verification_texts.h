#pragma once
#include <QCoreApplication>

namespace vantor::verification {

// The words of the verification runs and their window, in the language installed now (Chinese is
// the source): Texts::tr("…").
class Texts {
    Q_DECLARE_TR_FUNCTIONS(Verification)
};

}  // namespace vantor::verification
