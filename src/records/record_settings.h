#pragma once
#include <QString>
#include <map>

#include "records/record.h"

class QSettings;

// What the bench remembers for its records, under "records/" in the program's settings file:
// where the records are kept, the station's name, the last operator, the reference standard
// in use and the calibration interval of each product type.
namespace vantor::records {

// A board is due for calibration this long after its last passing record, unless its product
// type has an interval of its own.
inline constexpr int kDefaultIntervalMonths = 12;

struct RecordSettings {
    QString storeUrl;  // empty: the local SQLite file
    QString station;   // empty: the machine's host name is used
    QString operatorName;
    ReferenceStandard reference;
    // records/calibrationIntervalMonths/<product type> = 1..120 months; only read here (the
    // settings file is where a laboratory sets them).
    std::map<QString, int> intervalMonths;
    // The certificate: the prefix of this station's certificate numbers (empty: defaultPrefix
    // of the station's name) and the conditions of the session as last entered.
    QString certificatePrefix;
    Environment environment;
};

// The longest text a box of these settings takes: the settings file is read only up to a size.
inline constexpr int kMostSettingChars = 100;

// `settings` may be null (no settings file for this run): everything empty then.
RecordSettings loadRecordSettings(QSettings* settings);
// False, and nothing changed, without a settings file or when the texts would make it larger
// than the program reads back (see files::kMostSettingsBytes).
bool saveRecordSettings(QSettings* settings, const RecordSettings& remembered);

// The calibration interval of boards of `productType`, in months: its setting, or
// kDefaultIntervalMonths.
int intervalMonthsOf(const RecordSettings& remembered, const QString& productType);

// The station's name: the setting, or the machine's host name.
QString stationName(const RecordSettings& remembered);
// The prefix of the station's certificate numbers: the setting, or the default of its name.
QString certificatePrefix(const RecordSettings& remembered);

// The conditions a laboratory calibrates in: what the boxes take (°C, % relative humidity).
inline constexpr double kLowestTemperatureC = -40;
inline constexpr double kHighestTemperatureC = 85;
// A text of the temperature or humidity box: nullopt for an empty box, else the number; an
// error (`*ok` false) for anything else or a value out of its range.
std::optional<double> environmentValue(const QString& text, double low, double high, bool* ok);

}  // namespace vantor::records
