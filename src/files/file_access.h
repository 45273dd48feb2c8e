#pragma once
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>

// Whole files read and written safely: only regular files are read, and only up to a size; a
// file is written as a new file renamed over the old one (or over a symbolic link, which is
// replaced, its target left alone), never through a FIFO, a device, a socket or a folder.
namespace vantor::files {

// What a path names; a symbolic link as such, not what it points to.
enum class FileKind { Missing, Regular, SymLink, Folder, Fifo, Device, Socket, Other };
FileKind kindOf(const QString& path);
// The kind in English for the command line: "a FIFO", "a device", "a folder" ...
const char* kindName(FileKind kind);

enum class FileProblem {
    None,
    NotRegular,  // a FIFO, a device, a socket, a folder: refused without reading or writing
    TooLarge,    // larger than the reader's limit
    CannotRead,  // missing, or could not be opened or read
    CannotWrite  // the new file could not be made, written or renamed into place
};

struct FileResult {
    FileProblem problem = FileProblem::None;
    FileKind kind = FileKind::Regular;  // what the path is, for NotRegular
    QString systemError;                // the system's reason, where it gave one
    QString message;                    // names the file; in the language installed

    bool ok() const { return problem == FileProblem::None; }
};

struct ReadResult : FileResult {
    QByteArray bytes;
};

// The whole file at `path` (a symbolic link is followed) when it is a regular file of at most
// `mostBytes` bytes. Anything else is refused without reading it: a FIFO is never waited on, a
// device never opened, and at most mostBytes + 1 bytes are ever read.
ReadResult readFileWhole(const QString& path, qint64 mostBytes);

// Writes a file whole or not at all: checked first (only a missing file, a regular file or a
// symbolic link is written over), written as a new file beside it, then renamed into place.
// For writers that stream (a PDF, an image): open(), write to device(), commit().
class WholeFileWriter {
  public:
    explicit WholeFileWriter(QString path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    FileResult open();
    QIODevice& device() { return file_; }
    // Puts the new file in place; until then the old one (or the link) stays as it was.
    FileResult commit();
    // Drops what was written; the old file stays.
    void cancel();

  private:
    QString path_;
    QSaveFile file_;
    bool overLink_ = false;  // written beside, then renamed over the link
};

// Writes `bytes` to `path` with a WholeFileWriter.
FileResult writeFileWhole(const QString& path, const QByteArray& bytes);
// Writes what `write` puts on the device (false: it failed) to `path` with a WholeFileWriter.
FileResult writeFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write);

}  // namespace vantor::files
