#pragma once
#include <QString>
#include <string>
#include <vector>

#include "config/parameter_texts.h"
#include "registers/register_image.h"

// Two parameter sets side by side: the parameters whose stored values differ, per class.
namespace vantor::config {

struct Difference {
    const editor::Parameter* parameter;
    std::string left;   // the text on the left side (the board, or the fields)
    std::string right;  // the text on the right side (the file)
};

// The kept parameters of the selected classes whose stored forms differ, in class order
// (configuration, calibration, identity) and address order within a class. A text that is not
// a valid value differs from everything. `image` gives the list codes beyond a list's end that
// a side may keep (see editor::encodeForWrite).
std::vector<Difference> differences(const ParameterTexts& left, const ParameterTexts& right,
                                    const registers::RegisterImage& image,
                                    ClassSelection selection = ClassSelection::all());

// Whether `right` differs from `left` in a parameter that only the hardware parameters' write
// ("应用参数") writes, never write all (the reference voltage).
bool differsWhereOnlyApplyWrites(const ParameterTexts& left, const ParameterTexts& right,
                                 const registers::RegisterImage& image);

// The differences as CSV (UTF-8, with a byte order mark so that spreadsheets read the Chinese
// labels): class, key, label, left, right, unit.
QByteArray differencesCsv(const std::vector<Difference>& rows, const QString& leftTitle,
                          const QString& rightTitle);

// The differences as a plain table for a terminal: one line per parameter.
std::string differencesTable(const std::vector<Difference>& rows, const std::string& leftTitle,
                             const std::string& rightTitle);

}  // namespace vantor::config
