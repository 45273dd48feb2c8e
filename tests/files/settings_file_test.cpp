#include "files/settings_file.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace vantor::files {
namespace {

TEST(SettingsFile, GrowsNoLargerThanItIsReadBackAndRefusesWhatWouldPassTheLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vantor.conf"));
    const QString text40k(40 * 1024, QLatin1Char('a'));
    const QString chinese(3000, QChar(0x6807));  // a Chinese text takes more bytes in the file
    {
        QSettings settings(path, QSettings::IniFormat);
        EXPECT_TRUE(setSettingsWithin(settings, {{QStringLiteral("records/station"), text40k}}));
        EXPECT_TRUE(setSettingsWithin(settings, {{QStringLiteral("records/operator"), chinese}}));
        EXPECT_FALSE(
            setSettingsWithin(settings, {{QStringLiteral("records/url"), QStringLiteral("u")},
                                         {QStringLiteral("records/reference"), text40k}}));
        // Nothing of a refused change is set, not even its small part.
        EXPECT_FALSE(settings.contains(QStringLiteral("records/url")));
        EXPECT_FALSE(settings.contains(QStringLiteral("records/reference")));
        // A change that keeps it within the limit still goes through.
        EXPECT_TRUE(
            setSettingsWithin(settings, {{QStringLiteral("ui/language"), QStringLiteral("en")}}));
    }
    EXPECT_LE(QFileInfo(path).size(), kMostSettingsBytes);
    const QSettings again(path, QSettings::IniFormat);
    EXPECT_EQ(again.value(QStringLiteral("records/station")).toString(), text40k);
    EXPECT_EQ(again.value(QStringLiteral("records/operator")).toString(), chinese);
    EXPECT_EQ(again.value(QStringLiteral("ui/language")).toString(), QStringLiteral("en"));
    EXPECT_FALSE(again.contains(QStringLiteral("records/reference")));
}

}  // namespace
}  // namespace vantor::files
