/*
 * Reads and writes whole files, with POSIX checks in front of Qt's file classes. Reading looks at
 * the path's kind and size before opening, opens without blocking, checks again on the descriptor
 * and reads at most one byte past the limit. Writing goes through QSaveFile, so the old file is
 * replaced only on commit. A symbolic link gets its new file under a hidden name beside it,
 * renamed over the link after commit. Each failure becomes a result carrying a problem kind and a
 * translated message.
 */
#include "files/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vantor::files {
namespace {

// The messages, in the language installed now (Chinese is the source).
class FileTexts {
    // Gives tr() the translation context FileAccess for all messages below.
    Q_DECLARE_TR_FUNCTIONS(FileAccess)
};

// Symbolic links only appear here for a mode from lstat; character and block devices both count as
// Device.
FileKind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISLNK(mode)) return FileKind::SymLink;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Other;
}

QString kindText(FileKind kind) {
    switch (kind) {
        case FileKind::Folder:
            return FileTexts::tr("文件夹");
        case FileKind::Fifo:
            return FileTexts::tr("命名管道（FIFO）");
        case FileKind::Device:
            return FileTexts::tr("设备");
        case FileKind::Socket:
            return FileTexts::tr("套接字");
        default:
            return FileTexts::tr("特殊文件");
    }
}

// Encodes the path for the POSIX calls in the local file system encoding.
QByteArray nativeName(const QString& path) {
    return QFile::encodeName(path);
}

// The system's error text for an errno value, decoded from the local 8-bit encoding.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Shared by ReadResult and FileResult, which both carry problem, kind and message; `reading` picks
// the message's wording.
template <class Result>
Result notRegular(const QString& path, FileKind kind, bool reading) {
    Result r;
    r.problem = FileProblem::NotRegular;
    r.kind = kind;
    r.message = (reading ? FileTexts::tr("“%1”是%2，不是普通文件，没有读取。")
                         : FileTexts::tr("“%1”是%2，不是普通文件，没有写入。"))
                    .arg(path, kindText(kind));
    return r;
}

ReadResult cannotRead(const QString& path, const QString& reason) {
    ReadResult r;
    r.problem = FileProblem::CannotRead;
    r.systemError = reason;
    r.message = FileTexts::tr("无法读取文件：%1").arg(path);
    return r;
}

ReadResult tooLarge(const QString& path, qint64 mostBytes) {
    ReadResult r;
    r.problem = FileProblem::TooLarge;
    r.message = FileTexts::tr("文件“%1”大于%2字节，没有读取。").arg(path).arg(mostBytes);
    return r;
}

FileResult cannotWrite(const QString& path, const QString& reason) {
    FileResult r;
    r.problem = FileProblem::CannotWrite;
    r.systemError = reason;
    r.message = FileTexts::tr("无法写入文件：%1").arg(path);
    return r;
}

// A name beside `path` that nothing uses: the new file waits there before it replaces a link.
QString besideName(const QString& path) {
    // Example: "/d/cfg.ini" gives "/d/.cfg.ini.<random id>.new", in the same folder, so the later
    // rename stays within one file system.
    const QFileInfo info(path);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') +
                               QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".new"));
}

}  // namespace

FileKind kindOf(const QString& path) {
    struct stat status {};
    // lstat does not follow links, so a link reports SymLink; any lstat failure, not only absence,
    // counts as Missing.
    if (::lstat(nativeName(path).constData(), &status) != 0) return FileKind::Missing;
    return kindOfMode(status.st_mode);
}

// English names, unlike kindText's translated ones; Other leaves the switch and gets "a special
// file".
const char* kindName(FileKind kind) {
    switch (kind) {
        case FileKind::Missing:
            return "missing";
        case FileKind::Regular:
            return "a regular file";
        case FileKind::SymLink:
            return "a symbolic link";
        case FileKind::Folder:
            return "a folder";
        case FileKind::Fifo:
            return "a FIFO";
        case FileKind::Device:
            return "a device";
        case FileKind::Socket:
            return "a socket";
        case FileKind::Other:
            break;
    }
    return "a special file";
}

ReadResult readFileWhole(const QString& path, qint64 mostBytes) {
    const QByteArray name = nativeName(path);
    // Looked at before it is opened, so that a device is never opened at all.
    struct stat status {};
    // stat follows links, so a link to a regular file is read; a failed stat reports its errno
    // text.
    if (::stat(name.constData(), &status) != 0) return cannotRead(path, systemText(errno));
    if (!S_ISREG(status.st_mode))
        return notRegular<ReadResult>(path, kindOfMode(status.st_mode), true);
    // Example: mostBytes 1024 and st_size 1025 give TooLarge without the file ever being opened.
    if (status.st_size > mostBytes) return tooLarge(path, mostBytes);
    // Opened without waiting, and looked at again: a FIFO put there meanwhile does not hold
    // the program.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return cannotRead(path, systemText(errno));
    // A regular mode here means fstat itself failed, so its errno is reported. Any other mode
    // means the path now names something else, which is refused unread.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(fd);
        return S_ISREG(status.st_mode)
                   ? cannotRead(path, systemText(error))
                   : notRegular<ReadResult>(path, kindOfMode(status.st_mode), true);
    }
    QFile file;
    // With AutoCloseHandle the QFile closes fd when it goes out of scope; if it cannot take the
    // handle, fd is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return cannotRead(path, file.errorString());
    }
    ReadResult r;
    // One byte past the limit shows growth: with mostBytes 1024, a file that grew to 2000 bytes
    // returns 1025 and is refused.
    r.bytes = file.read(mostBytes + 1);
    if (file.error() != QFileDevice::NoError) return cannotRead(path, file.errorString());
    // It grew since it was looked at.
    if (r.bytes.size() > mostBytes) return tooLarge(path, mostBytes);
    return r;
}

WholeFileWriter::WholeFileWriter(QString path) : path_(std::move(path)) {}

WholeFileWriter::~WholeFileWriter() = default;

FileResult WholeFileWriter::open() {
    const FileKind kind = kindOf(path_);
    // Only a missing file, a regular file or a link goes on; a folder, FIFO, device or socket is
    // refused before anything is created.
    if (kind != FileKind::Missing && kind != FileKind::Regular && kind != FileKind::SymLink)
        return notRegular<FileResult>(path_, kind, false);
    // QSaveFile writes through a link to its target; a link gets the new file beside it, which
    // then replaces the link itself.
    overLink_ = kind == FileKind::SymLink;
    file_.setFileName(overLink_ ? besideName(path_) : path_);
    // Never into the old file itself: whole or not at all.
    file_.setDirectWriteFallback(false);
    // A failed open creates nothing at path_, and the old file stays as it was.
    if (!file_.open(QIODevice::WriteOnly)) return cannotWrite(path_, file_.errorString());
    return {};
}

FileResult WholeFileWriter::commit() {
    if (!file_.commit()) return cannotWrite(path_, file_.errorString());
    // Without a link, QSaveFile's commit has already replaced the file at path_.
    if (!overLink_) return {};
    std::error_code error;
    const QByteArray from = nativeName(file_.fileName());
    // The rename replaces the link entry itself, not its target, with the committed file.
    std::filesystem::rename(from.constData(), nativeName(path_).constData(), error);
    if (!error) return {};
    // When the rename fails the committed file beside the link is removed, so no hidden file stays
    // behind.
    QFile::remove(file_.fileName());
    return cannotWrite(path_, QString::fromStdString(error.message()));
}

void WholeFileWriter::cancel() {
    // The new file goes when the writer does.
    file_.cancelWriting();
}

// The callback writes into the writer's device and returns false to abandon; the file at path
// stays untouched unless commit succeeds.
FileResult writeFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write) {
    WholeFileWriter writer(path);
    if (FileResult opened = writer.open(); !opened.ok()) return opened;
    if (!write(writer.device())) {
        // The reason is taken before cancel, so the writer's own failure is reported rather than
        // the cancellation.
        const QString reason = writer.device().errorString();
        writer.cancel();
        return cannotWrite(path, reason);
    }
    return writer.commit();
}

// A short write counts as failure: fewer bytes written than bytes.size() returns false, and
// nothing is replaced.
FileResult writeFileWhole(const QString& path, const QByteArray& bytes) {
    return writeFileWhole(path,
                          [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

}  // namespace vantor::files
