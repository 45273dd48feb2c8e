// Opening the settings file only when it is safe to read whole: against real files, links, a
// device and a folder in a temporary folder.
#include "settings/settings_opener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "files/settings_file.h"

namespace vantor::settings {
namespace {

// Writes the bytes into a new or truncated file; ASSERT_TRUE here only returns from this helper,
// not from the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(OpenSettings, OnlyAMissingOrSmallRegularFile) {
    const struct {
        const char* what;
        std::function<void(const QString& path)> make;
        // Whether openSettings is expected to return a handle for a path prepared by `make`.
        bool opened;
    } cases[] = {
        {"missing (made at the first write)", [](const QString&) {}, true},
        {"small", [](const QString& p) { writeBytes(p, "[service]\n"); }, true},
        {"small, behind a link",
         [](const QString& p) {
             // The target is written before the link is made, so the link resolves to a small
             // regular file.
             writeBytes(p + ".target", "[service]\n");
             QFile::link(p + ".target", p);
         },
         true},
        {"beyond the limit",
         [](const QString& p) { writeBytes(p, QByteArray(files::kMostSettingsBytes + 1, '\n')); },
         false},
        {"a link to a device",
         [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }, false},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, false},
        {"a dangling link", [](const QString& p) { QFile::link(p + ".gone", p); }, false},
    };
    // Each case gets its own temporary folder, removed when `dir` goes out of scope, so no case
    // sees what an earlier one left at the same path.
    for (const auto& c : cases) {
        const QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("vantor.conf"));
        c.make(path);
        // Only whether a handle came back is checked; `what` names the failing case.
        EXPECT_EQ(openSettings(path) != nullptr, c.opened) << c.what;
    }
}

}  // namespace
}  // namespace vantor::settings
