#include "records/store_location.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace vantor::records {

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
    if (text.startsWith(QLatin1String("sqlite://"))) {
        location.path = text.mid(9);
        if (location.path.isEmpty())
            return {std::nullopt, QStringLiteral("sqlite:// needs a path")};
        return {location, {}};
    }
    if (!text.startsWith(QLatin1String("postgresql://")) &&
        !text.startsWith(QLatin1String("postgres://"))) {
        if (text.contains(QLatin1String("://")))
            return {std::nullopt, QStringLiteral("records URL: use postgresql://, sqlite:// or a "
                                                 "file path")};
        location.path = text;
        return {location, {}};
    }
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
