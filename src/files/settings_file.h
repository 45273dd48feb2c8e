#pragma once
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class QSettings;

// The program's settings file is read whole at start-up, and only up to a size: a larger one is
// left alone (see settings::openSettings). Its writers keep it within that size.
namespace vantor::files {

inline constexpr qint64 kMostSettingsBytes = 64 * 1024;

using SettingsValues = std::vector<std::pair<QString, QVariant>>;

// Sets `values` when the file they make, with everything else `settings` holds, stays within
// `mostBytes`; otherwise sets none of them and returns false. The size is that of the file
// QSettings itself writes, tried on a scratch copy.
bool setSettingsWithin(QSettings& settings, const SettingsValues& values,
                       qint64 mostBytes = kMostSettingsBytes);

}  // namespace vantor::files
