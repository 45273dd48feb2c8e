#include "shell/skins.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "uikit/window_context.h"
#include "window_fixture.h"

namespace vantor::shell::testing {
namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(FirstField, FreeFormatRules) {
    const struct {
        const char* content;
        const char* field;
    } cases[] = {
        {"0020.she\r\n", "0020.she"},
        {"aero.she,more\r\n", "aero.she"},
        {"   vista.she\r\n", "vista.she"},
        {"\"qq2009.she\"\r\n", "qq2009.she"},
        {"  \"china, she\",x\r\n", "china, she"},
        {"china.she", "china.she"},
        {"china.she  \n", "china.she"},
        {"first\r\nsecond\r\n", "first"},
        {"", ""},
        {"\r\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstField(QString::fromUtf8(c.content)), QString::fromUtf8(c.field))
            << c.content;
}

TEST(SkinSheets, OnlyTheFiveNamesHaveASheetAndEachIsItsOwn) {
    QStringList sheets;
    for (const QString& name : skinNames()) {
        const auto sheet = skinStyleSheet(name);
        ASSERT_TRUE(sheet.has_value()) << name.toStdString();
        EXPECT_FALSE(sheet->isEmpty());
        EXPECT_FALSE(sheets.contains(*sheet)) << name.toStdString();
        sheets << *sheet;
    }
    for (const char* other :
         {"", "CHINA.SHE", "china", ":/skins/china.qss", "../china.she", "/etc/passwd", "TARVO"})
        EXPECT_FALSE(skinStyleSheet(QString::fromUtf8(other)).has_value()) << other;
}

TEST(SkinSheets, ApplyingSetsTheApplicationSheetOnlyForSkinNames) {
    qApp->setStyleSheet(QString());
    applySkin(QStringLiteral("no-such.she"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    applySkin(QStringLiteral("0020.she"));
    EXPECT_EQ(qApp->styleSheet(), *skinStyleSheet(QStringLiteral("0020.she")));
    qApp->setStyleSheet(QString());
}

// Relative luminance and contrast ratio of colours on screen, as the WCAG define them.
double luminance(const QColor& c) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a skin makes of buttons and progress bars, read from a picture of them.
struct SkinLook {
    QColor window;
    QColor face[2];       // disabled, enabled
    double caption[2];    // the caption's contrast with its face
    QColor trough[2];     // an empty progress bar
    double greenCaption;  // a button coloured green
    QColor greenFace;
    QColor disabledGreenFace;
};

SkinLook lookOf(const QString& skin) {
    qApp->setStyleSheet(*skinStyleSheet(skin));
    QWidget host;
    host.resize(560, 160);
    QPushButton* buttons[4];
    QProgressBar* bars[2];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new QPushButton(QStringLiteral("Calibrate"), &host);
        buttons[i]->setGeometry(10 + 135 * i, 10, 125, 40);
    }
    for (int i = 0; i < 2; ++i) {
        bars[i] = new QProgressBar(&host);
        bars[i]->setTextVisible(false);
        bars[i]->setGeometry(10 + 210 * i, 80, 190, 20);
    }
    buttons[0]->setEnabled(false);
    bars[0]->setEnabled(false);
    ui::setButtonColour(buttons[2], ui::kGreen);
    ui::setButtonColour(buttons[3], ui::kGreen);
    buttons[3]->setEnabled(false);
    host.show();
    QApplication::processEvents();
    const QImage shot = host.grab().toImage();
    qApp->setStyleSheet(QString());

    // The face left of the caption; the caption is what stands out most from it.
    const auto faceOf = [&](const QWidget* w) {
        return shot.pixelColor(w->x() + 6, w->y() + w->height() / 2);
    };
    const auto captionOf = [&](const QWidget* w) {
        const QColor face = faceOf(w);
        double most = 1;
        for (int y = w->y() + w->height() / 4; y < w->y() + w->height() * 3 / 4; ++y)
            for (int x = w->x() + w->width() / 4; x < w->x() + w->width() * 3 / 4; ++x)
                most = std::max(most, contrast(shot.pixelColor(x, y), face));
        return most;
    };
    SkinLook look;
    look.window = shot.pixelColor(host.width() - 5, host.height() - 5);
    for (int i = 0; i < 2; ++i) {
        look.face[i] = faceOf(buttons[i]);
        look.caption[i] = captionOf(buttons[i]);
        look.trough[i] = shot.pixelColor(bars[i]->geometry().center());
    }
    look.greenCaption = captionOf(buttons[2]);
    look.greenFace = faceOf(buttons[2]);
    look.disabledGreenFace = faceOf(buttons[3]);
    return look;
}

TEST(SkinLooks, DisabledControlsRecedeAndCaptionsReadOnColouredButtons) {
    for (const QString& skin : skinNames()) {
        SCOPED_TRACE(skin.toStdString());
        const SkinLook look = lookOf(skin);
        // A disabled button's caption is fainter, and its face stands out no more from the
        // window than an enabled one's.
        EXPECT_LT(look.caption[0], look.caption[1]);
        EXPECT_LE(contrast(look.face[0], look.window), contrast(look.face[1], look.window));
        // A progress bar is of the window's shade (dark in a dark skin), a disabled one less
        // marked than an enabled one.
        EXPECT_LT(std::abs(luminance(look.trough[1]) - luminance(look.window)), 0.5);
        EXPECT_LT(contrast(look.trough[0], look.window), contrast(look.trough[1], look.window));
        // A green button's caption reads as well as ordinary text should. Disabled (while an
        // operation runs) it keeps a faint wash of green, so the state it shows stays in view,
        // and stands out less than an enabled green one.
        EXPECT_GE(look.greenCaption, 4.5);
        const QColor tint = look.disabledGreenFace;
        EXPECT_GT(tint.green(), tint.red());
        EXPECT_GT(tint.green(), tint.blue());
        EXPECT_LT(tint.hsvSaturationF(), look.greenFace.hsvSaturationF());
        EXPECT_LT(contrast(tint, look.window), contrast(look.greenFace, look.window));
    }
}

class SkinChoice : public StartedWindow {
  protected:
    QString programFile() const { return QDir(programDir.path()).filePath("pifu.csv"); }
    QString configFile() const { return QDir(configDir.path()).filePath("pifu.csv"); }
    QComboBox* box() const { return find<QComboBox>("ComboBox_pifu"); }
    // A user's pick from the list.
    void pick(const QString& name) {
        const int index = box()->findText(name);
        ASSERT_GE(index, 0);
        box()->setCurrentIndex(index);
        emit box()->activated(index);
    }
};

TEST_F(SkinChoice, PickAppliesAndWritesTheOneLine) {
    start();
    pick(QStringLiteral("qq2009.she"));
    EXPECT_EQ(applied, QStringList{QStringLiteral("qq2009.she")});
    EXPECT_EQ(readAll(programFile()), QByteArray("qq2009.she\r\n"));
}

TEST_F(SkinChoice, EachPickReplacesTheFile) {
    start();
    pick(QStringLiteral("china.she"));
    pick(QStringLiteral("aero.she"));
    EXPECT_EQ(applied, (QStringList{QStringLiteral("china.she"), QStringLiteral("aero.she")}));
    EXPECT_EQ(readAll(programFile()), QByteArray("aero.she\r\n"));
    // Picking the same skin again is still a pick.
    pick(QStringLiteral("aero.she"));
    EXPECT_EQ(applied.size(), 3);
}

TEST_F(SkinChoice, RestoredAtStartUp) {
    const struct {
        const char* content;
        const char* boxText;
        const char* appliedSkin;  // nullptr: nothing applied
    } cases[] = {
        {"0020.she\r\n", "0020.she", "0020.she"},
        {"vista.she\r\n", "vista.she", "vista.she"},
        {"aero.she,more\r\n", "aero.she", "aero.she"},
        {"\"china.she\"\r\n", "china.she", "china.she"},
        {"", "", nullptr},
        {"\r\n", "", nullptr},
        {"nosuch.she\r\n", "nosuch.she", nullptr},
        {"/tmp/evil.qss\r\n", "/tmp/evil.qss", nullptr},
    };
    for (const auto& c : cases) {
        writeFile(programFile(), c.content);
        applied.clear();
        start();
        EXPECT_EQ(box()->currentText(), QString::fromUtf8(c.boxText)) << c.content;
        if (c.appliedSkin) {
            EXPECT_EQ(applied, QStringList{QString::fromUtf8(c.appliedSkin)}) << c.content;
            EXPECT_EQ(box()->currentIndex(), box()->findText(QString::fromUtf8(c.appliedSkin)));
            // The restore is a pick: the file is written again with the name alone.
            EXPECT_EQ(readAll(programFile()), QByteArray(c.appliedSkin) + "\r\n") << c.content;
        } else {
            EXPECT_TRUE(applied.isEmpty()) << c.content;
            EXPECT_EQ(box()->currentIndex(), -1) << c.content;
            EXPECT_EQ(readAll(programFile()), QByteArray(c.content)) << c.content;
        }
    }
}

TEST_F(SkinChoice, MissingFileGivesNoSkinAndAnEmptyBox) {
    start();
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_EQ(box()->currentText(), QString());
    EXPECT_EQ(box()->currentIndex(), -1);
    EXPECT_FALSE(QFile::exists(programFile()));
}

TEST_F(SkinChoice, UnwritableProgramFolderFallsBackToTheConfigurationFolder) {
    // A "folder" that is a plain file cannot take a new file, whoever runs the test.
    const QString blocked = QDir(configDir.path()).filePath("not-a-folder");
    writeFile(blocked, "x");
    const QString config = QDir(configDir.path()).filePath("config");
    const auto startWith = [&] {
        window = std::make_unique<FrmTest>();
        StartUpOptions options;
        options.skinFile = SkinChoiceFile(blocked, config);
        options.applySkin = [this](const QString& name) { applied << name; };
        startUp(*window, options);
    };
    startWith();
    EXPECT_TRUE(applied.isEmpty());
    pick(QStringLiteral("vista.she"));
    EXPECT_EQ(readAll(QDir(config).filePath("pifu.csv")), QByteArray("vista.she\r\n"));
    applied.clear();
    startWith();
    EXPECT_EQ(box()->currentText(), QStringLiteral("vista.she"));
    EXPECT_EQ(applied, QStringList{QStringLiteral("vista.she")});
}

// Every write into a folder (or a file) as the system reports it: files created, changed, closed
// after writing, renamed, removed, also files that never get a name ("#" and a number).
class WritesSeen {
  public:
    explicit WritesSeen(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                    IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB),
                  0);
    }
    ~WritesSeen() { ::close(fd_); }
    WritesSeen(const WritesSeen&) = delete;
    WritesSeen& operator=(const WritesSeen&) = delete;

    // The names written since the last call, one per write; "" for the watched file itself.
    std::string take() {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t i = 0; i < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + i);
                names << (event->len ? QFile::decodeName(event->name) : QStringLiteral("\"\""));
                i += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names.join(QLatin1Char(' ')).toStdString();
    }

  private:
    int fd_;
};

// Where the choice goes for a program folder that can or cannot be written. Start-up only reads;
// a pick writes the one file in its place and nothing else, not even briefly.
enum class Folder { Writable, ReadOnly, NotAFolder };

struct FolderCase {
    Folder folder;
    const char* shipped;     // the program folder's choice file before the first start, if any
    const char* configCopy;  // the configuration folder's choice file before, if any
    const char* restored;    // the box's text after the first start
};

class ProgramFolder : public SkinChoice, public ::testing::WithParamInterface<FolderCase> {
  protected:
    std::string entries() const {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .join(QLatin1Char(' '))
            .toStdString();
    }
    void startIn() {
        window = std::make_unique<FrmTest>();
        StartUpOptions options;
        options.skinFile = SkinChoiceFile(folder, configDir.path());
        options.applySkin = [this](const QString& name) { applied << name; };
        startUp(*window, options);
    }
    void TearDown() override {
        if (GetParam().folder == Folder::ReadOnly)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString folder = programDir.path();
};

TEST_P(ProgramFolder, StartUpOnlyReadsAndAPickWritesTheOneFile) {
    const FolderCase& c = GetParam();
    if (c.shipped) writeFile(programFile(), c.shipped);
    if (c.configCopy) writeFile(configFile(), c.configCopy);
    if (c.folder == Folder::ReadOnly) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(folder).isWritable())
            GTEST_SKIP() << "this user writes into folders without write permission";
    }
    if (c.folder == Folder::NotAFolder) {
        // A plain file cannot take a new file, whoever runs the test.
        folder = QDir(programDir.path()).filePath("not-a-folder");
        writeFile(folder, "x");
    }
    const std::string before = entries();
    WritesSeen writes(folder);

    startIn();
    EXPECT_EQ(box()->currentText(), QString::fromUtf8(c.restored));
    // A start-up that restores nothing picks nothing, so it only reads.
    if (!*c.restored) {
        EXPECT_EQ(writes.take(), "") << "start-up wrote";
    }

    pick(QStringLiteral("vista.she"));
    applied.clear();
    startIn();
    EXPECT_EQ(box()->currentText(), QStringLiteral("vista.she"));
    EXPECT_EQ(applied, QStringList{QStringLiteral("vista.she")});

    if (c.folder == Folder::Writable) {
        EXPECT_EQ(entries(), "pifu.csv");
        EXPECT_EQ(readAll(programFile()), QByteArray("vista.she\r\n"));
        EXPECT_FALSE(QFile::exists(configFile()));
    } else {
        EXPECT_EQ(writes.take(), "");
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(readAll(configFile()), QByteArray("vista.she\r\n"));
    }
}

std::string caseName(const FolderCase& c) {
    static const char* const kinds[] = {"Writable", "ReadOnly", "NotAFolder"};
    return std::string(kinds[static_cast<int>(c.folder)]) +
           (*c.restored ? "WithAnEarlierChoice" : "");
}

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << caseName(c);
}

INSTANTIATE_TEST_SUITE_P(
    Choice, ProgramFolder,
    ::testing::Values(FolderCase{Folder::Writable, nullptr, nullptr, ""},
                      // A copy left from a time when the folder could not be written.
                      FolderCase{Folder::Writable, nullptr, "aero.she\r\n", "aero.she"},
                      FolderCase{Folder::ReadOnly, nullptr, nullptr, ""},
                      FolderCase{Folder::ReadOnly, "china.she\r\n", nullptr, "china.she"},
                      FolderCase{Folder::NotAFolder, nullptr, nullptr, ""}),
    [](const ::testing::TestParamInfo<FolderCase>& test) { return caseName(test.param); });

TEST_F(SkinChoice, WithoutAChoiceFileNothingIsRememberedOrRestored) {
    writeFile(programFile(), "aero.she\r\n");
    start(false);
    EXPECT_EQ(box()->currentText(), QString());
    pick(QStringLiteral("china.she"));
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_EQ(readAll(programFile()), QByteArray("aero.she\r\n"));
}

// A choice file that is a link: start-up reads through it, a pick replaces the link with a file
// of its own and leaves the link's target as it was, in either folder.
TEST_F(SkinChoice, APickReplacesALinkAndNeverWritesThroughIt) {
    const struct {
        const char* where;
        bool programFolderWritable;
    } cases[] = {{"program folder", true}, {"configuration folder", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QTemporaryDir dir;
        const QString target = QDir(dir.path()).filePath("target.txt");
        writeFile(target, "china.she\r\n");
        const QString config = QDir(dir.path()).filePath("config");
        QDir().mkpath(config);
        QString program = QDir(dir.path()).filePath("program");
        if (c.programFolderWritable) {
            QDir().mkpath(program);
        } else {
            writeFile(program, "x");  // a plain file cannot take a new file
        }
        const QString link = QDir(c.programFolderWritable ? program : config).filePath("pifu.csv");
        ASSERT_TRUE(QFile::link(target, link));

        window = std::make_unique<FrmTest>();
        StartUpOptions options;
        options.skinFile = SkinChoiceFile(program, config);
        options.applySkin = [this](const QString& name) { applied << name; };
        startUp(*window, options);
        EXPECT_EQ(box()->currentText(), QStringLiteral("china.she"));
        pick(QStringLiteral("aero.she"));

        EXPECT_EQ(readAll(target), QByteArray("china.she\r\n"));
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readAll(link), QByteArray("aero.she\r\n"));
    }
}

TEST(SkinChoiceFileRead, OnlyASmallRegularFile) {
    const struct {
        const char* what;
        std::function<void(const QString& path)> make;
        std::optional<QString> read;
    } cases[] = {
        {"a line", [](const QString& p) { writeFile(p, "vista.she\r\n"); }, "vista.she"},
        {"a link to a line",
         [](const QString& p) {
             writeFile(p + ".target", "vista.she\r\n");
             QFile::link(p + ".target", p);
         },
         "vista.she"},
        {"a file beyond the limit",
         [](const QString& p) {
             writeFile(p, "vista.she\r\n" + QByteArray(SkinChoiceFile::kMaxBytes, ' '));
         },
         std::nullopt},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, std::nullopt},
        {"a dangling link", [](const QString& p) { QFile::link(p + ".gone", p); }, std::nullopt},
    };
    for (const auto& c : cases) {
        const QTemporaryDir program;
        c.make(QDir(program.path()).filePath("pifu.csv"));
        EXPECT_EQ(SkinChoiceFile(program.path(), QString()).read(), c.read) << c.what;
    }
}

}  // namespace
}  // namespace vantor::shell::testing
