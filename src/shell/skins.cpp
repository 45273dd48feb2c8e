#include "shell/skins.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "files/file_access.h"

namespace vantor::shell {

const QStringList& skinNames() {
    static const QStringList names = {QStringLiteral("china.she"), QStringLiteral("vista.she"),
                                      QStringLiteral("qq2009.she"), QStringLiteral("0020.she"),
                                      QStringLiteral("aero.she")};
    return names;
}

std::optional<QString> skinStyleSheet(const QString& name) {
    if (!skinNames().contains(name)) return std::nullopt;
    QString base = name;
    base.chop(4);  // ".she"
    QFile file(QStringLiteral(":/skins/%1.qss").arg(base));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

void applySkin(const QString& name) {
    // Only the built-in sheets are ever loaded; the name is never taken as a path.
    if (const auto sheet = skinStyleSheet(name); sheet && qApp) qApp->setStyleSheet(*sheet);
}

QString firstField(const QString& content) {
    qsizetype i = 0;
    while (i < content.size() &&
           (content[i] == QLatin1Char(' ') || content[i] == QLatin1Char('\t')))
        ++i;
    if (i < content.size() && content[i] == QLatin1Char('"')) {
        const qsizetype close = content.indexOf(QLatin1Char('"'), i + 1);
        return content.mid(i + 1, close < 0 ? -1 : close - i - 1);
    }
    qsizetype end = i;
    while (end < content.size() && content[end] != QLatin1Char(',') &&
           content[end] != QLatin1Char('\r') && content[end] != QLatin1Char('\n'))
        ++end;
    QString field = content.mid(i, end - i);
    while (field.endsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char('\t'))) field.chop(1);
    return field;
}

SkinChoiceFile::SkinChoiceFile(QString programDir, QString configDir)
    : programDir_(std::move(programDir)), configDir_(std::move(configDir)) {}

SkinChoiceFile SkinChoiceFile::forThisProgram() {
    return SkinChoiceFile(QCoreApplication::applicationDirPath(),
                          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString SkinChoiceFile::inProgramDir() const {
    return QDir(programDir_).filePath(QString::fromLatin1(kFileName));
}

QString SkinChoiceFile::inConfigDir() const {
    // Without a configuration folder there is no second place (never the working folder).
    if (configDir_.isEmpty()) return {};
    return QDir(configDir_).filePath(QString::fromLatin1(kFileName));
}

std::optional<QString> SkinChoiceFile::read() const {
    // A copy in the configuration folder exists only while the program's folder could not be
    // written at the last pick, so it is the newer one.
    for (const QString& candidate : {inConfigDir(), inProgramDir()}) {
        if (candidate.isEmpty()) continue;
        // Only a small regular file is read: a FIFO would hold start-up, a device never end.
        const QFileInfo info(candidate);
        if (!info.isFile() || info.size() > kMaxBytes) continue;
        QFile file(candidate);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            return firstField(QString::fromUtf8(file.read(kMaxBytes)));
    }
    return std::nullopt;
}

namespace {

// Written whole as a new file renamed over that name, so that a link found there is replaced,
// never written through, and a reader never sees half a line.
bool replaceWithLine(const QString& path, const QString& text) {
    return files::writeFileWhole(path, text.toUtf8() + "\r\n").ok();
}

}  // namespace

bool SkinChoiceFile::write(const QString& text) const {
    if (replaceWithLine(inProgramDir(), text)) {
        // The program's folder takes the choice again: an older copy must not shadow it.
        if (const QString copy = inConfigDir(); !copy.isEmpty()) QFile::remove(copy);
        return true;
    }
    const QString fallback = inConfigDir();
    return !fallback.isEmpty() && QDir().mkpath(configDir_) && replaceWithLine(fallback, text);
}

SkinSelector::SkinSelector(QComboBox& box, SkinChoiceFile file, Applier apply, QObject* parent)
    : QObject(parent), box_(box), file_(std::move(file)), apply_(std::move(apply)) {
    // A pick from the list, also of the item already shown; typing does not pick.
    connect(&box_, &QComboBox::activated, this, [this] { applyPickedSkin(); });
}

void SkinSelector::applyPickedSkin() {
    const QString name = box_.currentText();
    apply_(name);
    file_.write(name);
}

void SkinSelector::restore() {
    const std::optional<QString> text = file_.read();
    if (!text || text->isEmpty()) return;
    const int index = box_.findText(*text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        box_.setCurrentIndex(index);
        applyPickedSkin();
    } else {
        box_.setEditText(*text);  // shown, but no skin is ever loaded from it
    }
}

}  // namespace vantor::shell
