#include "settings/settings_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "files/settings_file.h"

namespace vantor::settings {

QString defaultSettingsPath() {
    const QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty()) return {};
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(organisation + QLatin1Char('/') + QCoreApplication::applicationName() +
                  QStringLiteral(".conf"));
}

std::unique_ptr<QSettings> openSettings(const QString& path) {
    if (path.isEmpty()) return nullptr;
    // QSettings reads the file whole as it opens it: a FIFO would hold start-up, a device never
    // end. Checked without opening it.
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile() || info.size() > files::kMostSettingsBytes) {
            qWarning(
                "vantor: %s is not a settings file of a sane size; it is left alone and the "
                "defaults hold for this run",
                qPrintable(QDir::toNativeSeparators(path)));
            return nullptr;
        }
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

}  // namespace vantor::settings
