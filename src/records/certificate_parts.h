#pragma once
#include <QCoreApplication>
#include <QFont>
#include <QString>

#include "records/record.h"

// What the calibration certificate's document and its error plot share: the words, the font,
// the numbers as written.
namespace vantor::records::certificate {

// The certificate's words, in the language installed now (Chinese is the source).
class Words {
    Q_DECLARE_TR_FUNCTIONS(Certificate)
};

// What stands in for a missing value.
inline const QString kDash = QStringLiteral("—");

// The certificate's sans-serif font at `points`.
QFont certificateFont(double points);

bool hasNonZeroDigit(const QString& text);
// Fixed decimals; never "-0.000"; a dash for a number that is not finite.
QString fixed(double number, int decimals);
// Six significant digits at most; a dash for a number that is not finite.
QString shortNumber(double number);
// "来料校验" or "出厂校验".
QString kindWord(RunKind kind);

}  // namespace vantor::records::certificate
