/*
 * Measures the settings file that the new values would make by writing a full copy in a scratch
 * folder. Only a copy written without error and within the size lets the values reach the real
 * settings.
 */
#include "files/settings_file.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace vantor::files {

bool setSettingsWithin(QSettings& settings, const SettingsValues& values, qint64 mostBytes) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) return false;
    const QString copyPath = scratch.filePath(QStringLiteral("settings.conf"));
    {
        QSettings copy(copyPath, settings.format());
        for (const QString& key : settings.allKeys()) copy.setValue(key, settings.value(key));
        for (const auto& [key, value] : values) copy.setValue(key, value);
        copy.sync();
        if (copy.status() != QSettings::NoError) return false;
    }
    if (QFileInfo(copyPath).size() > mostBytes) return false;
    // The real settings are not synced here; the caller syncs them.
    for (const auto& [key, value] : values) settings.setValue(key, value);
    return true;
}

}  // namespace vantor::files
