/*
 * Compares two sets of parameter texts by the bytes each text would be stored as, and formats the
 * rows that differ for a spreadsheet or a terminal. differences does the comparison.
 * differsWhereOnlyApplyWrites filters its rows by each parameter's write operations. The two
 * formatters print the rows they are given as they are.
 */
#include "config/comparison.h"

#include <QStringList>
#include <algorithm>
#include <sstream>

#include "config/csv_cell.h"
#include "text/qt_string.h"

namespace vantor::config {
namespace {

using editor::Parameter;
using editor::ParameterClass;

// The order in which classes are reported; a class not listed here is never compared.
constexpr ParameterClass kClassOrder[] = {ParameterClass::Configuration,
                                          ParameterClass::Calibration, ParameterClass::Identity};

using text::toQString;

// A parameter missing from the map is compared as the empty text.
std::string textOf(const ParameterTexts& texts, const Parameter* p) {
    const auto found = texts.find(p);
    return found == texts.end() ? std::string() : found->second;
}

}  // namespace

std::vector<Difference> differences(const ParameterTexts& left, const ParameterTexts& right,
                                    const registers::RegisterImage& image,
                                    ClassSelection selection) {
    std::vector<Difference> out;
    for (ParameterClass kind : kClassOrder) {
        if (!selection.includes(kind)) continue;
        for (const Parameter* p : editor::keptParameters()) {
            if (p->kind != kind) continue;
            const std::string a = textOf(left, p);
            const std::string b = textOf(right, p);
            const auto storedA = storedForm(*p, a, image);
            const auto storedB = storedForm(*p, b, image);
            // If either side has no stored form, the row is reported even when both texts are
            // equal: two sides that both hold "abc" still differ.
            if (storedA && storedB && *storedA == *storedB) continue;
            // Rows show the canonical text where one can be made and the raw text otherwise.
            out.push_back({p, canonicalText(*p, a, image).value_or(a),
                           canonicalText(*p, b, image).value_or(b)});
        }
    }
    return out;
}

bool differsWhereOnlyApplyWrites(const ParameterTexts& left, const ParameterTexts& right,
                                 const registers::RegisterImage& image) {
    // Checks every class; the result is true only for a row whose parameter has the apply
    // operation but not the write operation.
    for (const auto& d : differences(left, right, image))
        if (!d.parameter->has(editor::kOpWrite) && d.parameter->has(editor::kOpApply)) return true;
    return false;
}

QByteArray differencesCsv(const std::vector<Difference>& rows, const QString& leftTitle,
                          const QString& rightTitle) {
    QStringList lines;
    lines << QStringList{QStringLiteral("类别"), QStringLiteral("键"), QStringLiteral("参数"),
                         csvCell(leftTitle),     csvCell(rightTitle),  QStringLiteral("单位")}
                 .join(QLatin1Char(','));
    for (const auto& d : rows) {
        const Parameter& p = *d.parameter;
        lines << QStringList{csvCell(toQString(classTitle(p.kind))),
                             csvCell(toQString(p.key)),
                             csvCell(toQString(editor::displayName(p))),
                             csvCell(toQString(d.left)),
                             csvCell(toQString(d.right)),
                             csvCell(toQString(p.unit))}
                     .join(QLatin1Char(','));
    }
    // The byte order mark comes first, and every line, the last one included, ends in CRLF.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

std::string differencesTable(const std::vector<Difference>& rows, const std::string& leftTitle,
                             const std::string& rightTitle) {
    // The key column is padded to the longest key, and to at least 3 characters, the width of the
    // header's "key".
    std::size_t keyWidth = 3;
    for (const auto& d : rows) keyWidth = std::max(keyWidth, d.parameter->key.size());
    std::ostringstream out;
    const auto line = [&](const std::string& kind, const std::string& key, const std::string& a,
                          const std::string& b) {
        // keyWidth - key.size() cannot underflow: the header's key is 3 characters long and every
        // row's key was counted into keyWidth.
        out << kind << '\t' << key << std::string(keyWidth - key.size(), ' ') << '\t' << a << '\t'
            << b << '\n';
    };
    line("class", "key", leftTitle, rightTitle);
    for (const auto& d : rows)
        line(classKey(d.parameter->kind), std::string(d.parameter->key), d.left, d.right);
    return out.str();
}

}  // namespace vantor::config
