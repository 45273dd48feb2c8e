#pragma once
#include <QSettings>
#include <QString>
#include <memory>

// Where the program keeps its settings, and opening them only when they are safe to read.
namespace vantor::settings {

// The user's settings file of this program (<configuration folder>/<organisation>/<program>.conf,
// where QSettings keeps it); empty without an organisation name.
QString defaultSettingsPath();

// The settings at `path` when QSettings may read it: a missing file (made at the first write) or
// a regular file of at most files::kMostSettingsBytes. nullptr for anything else (a FIFO, a
// device, a folder, a huge file), which is left alone.
std::unique_ptr<QSettings> openSettings(const QString& path);

}  // namespace vantor::settings
