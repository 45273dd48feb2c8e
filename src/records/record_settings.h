#pragma once
#include <QString>

#include "records/record.h"

class QSettings;

// What the bench remembers for its records, under "records/" in the program's settings file:
// where the records are kept, the station's name, the last operator and the reference standard
// in use.
namespace vantor::records {

struct RecordSettings {
    QString storeUrl;  // empty: the local SQLite file
    QString station;   // empty: the machine's host name is used
    QString operatorName;
    ReferenceStandard reference;
};

// The longest text a box of these settings takes: the settings file is read only up to a size.
inline constexpr int kMostSettingChars = 100;

// `settings` may be null (no settings file for this run): everything empty then.
RecordSettings loadRecordSettings(QSettings* settings);
// False, and nothing changed, without a settings file or when the texts would make it larger
// than the program reads back (see files::kMostSettingsBytes).
bool saveRecordSettings(QSettings* settings, const RecordSettings& remembered);

// The station's name: the setting, or the machine's host name.
QString stationName(const RecordSettings& remembered);

}  // namespace vantor::records
