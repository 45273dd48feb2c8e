/*
 * Checks the whole-file read and write helpers against a temporary folder filled with regular
 * files, symbolic links, named pipes, subfolders and device nodes. Reading hands back bytes only
 * for a regular file, reached directly or through a link, of at most the given limit; every other
 * kind is refused as NotRegular with its kind named. Writing puts a new regular file in place of a
 * regular file or link, and refuses pipes, folders and devices, leaving them as they were. A
 * cancelled or failing write keeps the old text, and every write is checked to leave no extra name
 * in the folder.
 */
#include "files/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <string>

namespace vantor::files {
namespace {

// Each test gets a fresh QTemporaryDir, which is removed with the fixture, so names made by one
// test never show up in the next.
class FileAccess : public ::testing::Test {
  protected:
    // The name is read as Latin-1 and joined onto the temporary folder's path.
    QString at(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // ASSERT inside a void helper returns only from the helper, so a failed setup write still lets
    // the calling test run on.
    static void put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // EXPECT rather than ASSERT because the helper returns a value; if the file cannot be opened
    // the result is empty and the failure names the path.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    // A named pipe with mode 0600; a reader that opened it would wait for a writer, so it must be
    // refused by its kind alone.
    void fifo(const char* name) const {
        ASSERT_EQ(::mkfifo(QFile::encodeName(at(name)).constData(), 0600), 0);
    }
    // The target need not exist, which is how the dangling-link case is made.
    void link(const char* name, const QString& target) const {
        ASSERT_TRUE(QFile::link(target, at(name)));
    }
    // The names in the folder: a write leaves nothing of its own beside the file.
    QStringList names() const {
        // QDir::System is what lists broken symbolic links, and Hidden catches dot-named
        // leftovers, so any file a write left behind would show here.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    QTemporaryDir dir;
};

// With a limit of 64, a 64-byte file is read whole and a 65-byte file is TooLarge; /dev/zero,
// reached directly or through a link, would never end if it were read.
TEST_F(FileAccess, ReadsOnlyRegularFilesUpToTheLimit) {
    constexpr qint64 kLimit = 64;
    put(at("small.json"), "{}");
    put(at("limit.json"), QByteArray(kLimit, 'x'));
    put(at("large.json"), QByteArray(kLimit + 1, 'x'));
    fifo("pipe.json");
    link("link.json", at("small.json"));
    link("pipe-link.json", at("pipe.json"));
    link("zero-link.json", QStringLiteral("/dev/zero"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.json")));

    const struct {
        QString path;
        FileProblem problem;
        FileKind kind;
        QByteArray bytes;
    } cases[] = {
        {at("small.json"), FileProblem::None, FileKind::Regular, "{}"},
        {at("limit.json"), FileProblem::None, FileKind::Regular, QByteArray(kLimit, 'x')},
        {at("link.json"), FileProblem::None, FileKind::Regular, "{}"},
        {at("large.json"), FileProblem::TooLarge, FileKind::Regular, {}},
        {at("pipe.json"), FileProblem::NotRegular, FileKind::Fifo, {}},
        {at("pipe-link.json"), FileProblem::NotRegular, FileKind::Fifo, {}},
        {QStringLiteral("/dev/zero"), FileProblem::NotRegular, FileKind::Device, {}},
        {at("zero-link.json"), FileProblem::NotRegular, FileKind::Device, {}},
        {at("folder.json"), FileProblem::NotRegular, FileKind::Folder, {}},
        {at("missing.json"), FileProblem::CannotRead, FileKind::Regular, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ReadResult read = readFileWhole(c.path, kLimit);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.bytes, c.bytes);
        // Success carries no message.
        if (c.problem == FileProblem::None) {
            EXPECT_TRUE(read.message.isEmpty());
            continue;
        }
        // Every refusal names the path it was given, whatever the problem.
        EXPECT_TRUE(read.message.contains(c.path)) << read.message.toStdString();
        // The kind is compared only for NotRegular, so the Regular listed for the missing file is
        // never checked.
        if (c.problem == FileProblem::NotRegular) {
            EXPECT_EQ(read.kind, c.kind);
        }
    }
}

TEST_F(FileAccess, WritesANewFileOverARegularFileOrALinkAndNeverThroughAnythingElse) {
    const QByteArray text = "new text\n";
    struct Case {
        const char* name;
        std::function<void()> make;  // what is at the name before
        bool written;
        FileKind refusedKind;
    };
    // All cases share one folder, so files from earlier cases, such as target.csv, are still there
    // when later ones run.
    const std::vector<Case> cases = {
        {"missing.csv", [] {}, true, FileKind::Missing},
        {"regular.csv", [&] { put(at("regular.csv"), "old"); }, true, FileKind::Missing},
        {"link.csv",
         [&] {
             put(at("target.csv"), "the link's target");
             link("link.csv", at("target.csv"));
         },
         true, FileKind::Missing},
        {"dangling.csv", [&] { link("dangling.csv", at("nowhere.csv")); }, true, FileKind::Missing},
        {"pipe.csv", [&] { fifo("pipe.csv"); }, false, FileKind::Fifo},
        {"folder.csv", [&] { ASSERT_TRUE(QDir(dir.path()).mkdir("folder.csv")); }, false,
         FileKind::Folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // The expected names are taken after the case is set up: they are the names now present
        // plus the written name if it is new, so only the missing case adds one.
        QStringList expected = names();
        if (!expected.contains(QLatin1String(c.name))) expected << QLatin1String(c.name);
        expected.sort();
        // Kept so a refused case can show that the thing at the name was left unchanged.
        const FileKind kindBefore = kindOf(at(c.name));
        const FileResult written = writeFileWhole(at(c.name), text);
        EXPECT_EQ(names(), expected) << "a file left beside it";
        if (c.written) {
            ASSERT_TRUE(written.ok()) << written.message.toStdString();
            EXPECT_EQ(kindOf(at(c.name)), FileKind::Regular);
            EXPECT_EQ(contents(at(c.name)), text);
        } else {
            EXPECT_EQ(written.problem, FileProblem::NotRegular);
            EXPECT_EQ(written.kind, c.refusedKind);
            EXPECT_TRUE(written.message.contains(at(c.name))) << written.message.toStdString();
            EXPECT_EQ(kindOf(at(c.name)), kindBefore);
        }
    }
    // The target keeps its text, so the write replaced the link itself rather than writing through
    // it, and the dangling link's target was never created.
    EXPECT_EQ(contents(at("target.csv")), "the link's target");
    EXPECT_FALSE(QFileInfo::exists(at("nowhere.csv")));
}

TEST_F(FileAccess, ADeviceIsNeverWrittenOver) {
    // Run as root, a device node of the test's own: the machine's /dev/null is never risked.
    // Else /dev/null itself, whose folder the user cannot write anyway.
    QString device = QStringLiteral("/dev/null");
    // mknod needs root, so only then can the test make a character device of its own in the
    // temporary folder.
    if (::geteuid() == 0) {
        device = at("null");
        ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    // The test means nothing unless the path really is a device before the write.
    ASSERT_EQ(kindOf(device), FileKind::Device);
    const FileResult written = writeFileWhole(device, "x");
    EXPECT_EQ(written.problem, FileProblem::NotRegular);
    EXPECT_EQ(written.kind, FileKind::Device);
    EXPECT_TRUE(written.message.contains(device)) << written.message.toStdString();
    EXPECT_EQ(kindOf(device), FileKind::Device);
}

TEST_F(FileAccess, AWriteThatFailsOrIsCancelledLeavesTheOldFile) {
    put(at("kept.csv"), "old");
    {
        // The writer lives only in this block, so the old file is checked after it has been
        // destroyed.
        WholeFileWriter writer(at("kept.csv"));
        ASSERT_TRUE(writer.open().ok());
        writer.device().write("half");
        // Once cancelled, commit reports failure instead of putting the half-written text in
        // place.
        writer.cancel();
        EXPECT_FALSE(writer.commit().ok());
    }
    EXPECT_EQ(contents(at("kept.csv")), "old");
    const FileResult failed =
        writeFileWhole(at("kept.csv"), [](QIODevice& file) { return file.write("x") < 0; });
    EXPECT_EQ(failed.problem, FileProblem::CannotWrite);
    EXPECT_EQ(contents(at("kept.csv")), "old");
    // Neither the cancelled write nor the failed one left a file beside kept.csv.
    EXPECT_EQ(names(), QStringList{"kept.csv"});

    // A missing parent folder is a write failure, and its message still names the full path.
    const FileResult noFolder = writeFileWhole(at("missing/file.csv"), "x");
    EXPECT_EQ(noFolder.problem, FileProblem::CannotWrite);
    EXPECT_TRUE(noFolder.message.contains(at("missing/file.csv")));
}

}  // namespace
}  // namespace vantor::files
