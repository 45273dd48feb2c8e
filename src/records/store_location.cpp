#include "records/store_location.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "files/file_access.h"

namespace vantor::records {
namespace {

const QString kUseText = QStringLiteral("records URL: use postgresql://, sqlite:// or a file path");

// Why an SQLite file at `path` cannot be used, or nothing: a folder, or a FIFO, a device or a
// socket (which SQLite would wait on or write through) is no records file.
std::optional<QString> sqlitePathProblem(const QString& path) {
    if (path.endsWith(QLatin1Char('/')))
        return QStringLiteral("records URL: %1 names a folder, not a records file").arg(path);
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) return std::nullopt;
    const files::FileKind kind = info.isDir() ? files::FileKind::Folder : files::kindOf(path);
    return QStringLiteral("records URL: %1 is %2, not a records file")
        .arg(path, QLatin1String(files::kindName(kind)));
}

ParsedLocation sqliteAt(const QString& path) {
    if (const auto problem = sqlitePathProblem(path)) return {std::nullopt, *problem};
    StoreLocation location;
    location.path = path;
    return {location, {}};
}

}  // namespace

QString StoreLocation::displayText() const {
    if (kind == Kind::Sqlite) return path;
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty()) text += user + QLatin1Char('@');
    return text + host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
}

ParsedLocation parseStoreLocation(const QString& text) {
    StoreLocation location;
    if (text.isEmpty()) {
        location.path = defaultRecordsFile();
        return {location, {}};
    }
    // A text that opens with a scheme ("sqlite:", "ftp:") is a URL, and only the two kinds
    // written out in full are taken: "sqlite:/x" or "sqlite:" is no file name.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QString given = scheme.match(text).captured();
    if (given.isEmpty()) return sqliteAt(text);
    if (given == QLatin1String("sqlite:")) {
        if (!text.startsWith(QLatin1String("sqlite://")) || text.size() == 9)
            return {std::nullopt, QStringLiteral("records URL: sqlite:// needs a path "
                                                 "(sqlite://PATH, sqlite:///PATH from the root)")};
        return sqliteAt(text.mid(9));
    }
    if (given != QLatin1String("postgresql:") && given != QLatin1String("postgres:"))
        return {std::nullopt, kUseText};
    if (!text.startsWith(given + QStringLiteral("//")))
        return {std::nullopt,
                QStringLiteral("records URL: expected postgresql://user@host:port/database")};
    const QUrl url(text, QUrl::StrictMode);
    // The message names the part that is wrong, never the URL itself: it may hold a password.
    if (!url.isValid() || url.host().isEmpty())
        return {std::nullopt,
                QStringLiteral("records URL: expected postgresql://user@host:port/database")};
    location.kind = StoreLocation::Kind::Postgres;
    location.host = url.host();
    location.port = url.port(5432);
    location.user = url.userName(QUrl::FullyDecoded);
    location.password = url.password(QUrl::FullyDecoded);
    location.database = url.path(QUrl::FullyDecoded).mid(1);
    if (location.database.isEmpty() || location.database.contains(QLatin1Char('/')))
        return {std::nullopt, QStringLiteral("records URL: name one database after the host "
                                             "(postgresql://user@host:port/database)")};
    return {location, {}};
}

QString defaultRecordsFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("records.sqlite"));
}

}  // namespace vantor::records
