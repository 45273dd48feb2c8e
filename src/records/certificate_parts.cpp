#include "records/certificate_parts.h"

#include <algorithm>
#include <cmath>

namespace vantor::records::certificate {

namespace {

// WenQuanYi Zen Hei first: Noto Sans CJK draws many ideographs (工, 出, 高, 页 …) with the glyphs
// of their Kangxi radicals (U+2F00 …), and Qt names each glyph in the PDF's text map by its
// lowest character, so pdftotext and copying would give radicals for them. Noto is the fallback.
QStringList sansFamilies() {
    return {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Droid Sans Fallback")};
}

}  // namespace

QFont certificateFont(double points) {
    QFont font;
    font.setFamilies(sansFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    // Without shaping each character is drawn with the glyph the font's character map gives it.
    // Shaped, Noto Sans CJK draws digits in Latin text with glyphs of their own, which the PDF's
    // text map (Qt's, made from the character map) cannot name: pdftotext would lose them.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

bool hasNonZeroDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
}

QString fixed(double number, int decimals) {
    if (!std::isfinite(number)) return kDash;
    QString text = QString::number(number, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && !hasNonZeroDigit(text)) text.remove(0, 1);
    return text;
}

QString shortNumber(double number) {
    return std::isfinite(number) ? QString::number(number, 'g', 6) : kDash;
}

QString kindWord(RunKind kind) {
    return kind == RunKind::AsLeft ? Words::tr("出厂校验") : Words::tr("来料校验");
}

}  // namespace vantor::records::certificate
