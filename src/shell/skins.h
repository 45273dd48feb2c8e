#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;

namespace vantor::shell {

// The five skins, in the order of the skin box.
const QStringList& skinNames();
// The style sheet built into the program for a skin name; nullopt for any other text.
std::optional<QString> skinStyleSheet(const QString& name);
// Applies a skin to the whole program; any other text than a skin name is ignored.
void applySkin(const QString& name);

// The first field of a free-format line: leading blanks skipped, a quoted text taken without
// its quotes, otherwise up to the first comma or the end of the first line (trailing blanks
// dropped).
QString firstField(const QString& content);

// The remembered skin: "pifu.csv" in the program's folder, one line (the name + CR LF). Where
// that folder cannot be written, the file lives in the user's configuration folder instead and
// is read from there. Nothing is created to find out which: a read tries both files, a write
// tries the program's folder first. Only a small regular file is read; a write replaces whatever
// has the file's name (a link too) with a new file and never writes through a link.
class SkinChoiceFile {
  public:
    SkinChoiceFile(QString programDir, QString configDir);
    // The program's folder and the user's configuration folder of this program.
    static SkinChoiceFile forThisProgram();

    // The remembered text: the configuration folder's copy if there is one, else the program
    // folder's; nullopt when neither can be read.
    std::optional<QString> read() const;
    // Replaces the file with one line, in the program's folder where it can be written there
    // (dropping a copy left in the configuration folder), else in the configuration folder;
    // false when it could be written nowhere.
    bool write(const QString& text) const;

    static constexpr const char* kFileName = "pifu.csv";
    // One line holds a skin name; anything longer is not a choice file of ours.
    static constexpr qint64 kMaxBytes = 512;

  private:
    QString inProgramDir() const;
    QString inConfigDir() const;
    QString programDir_;
    QString configDir_;
};

// The skin box's selection change: applies the picked skin and remembers the box's text.
class SkinSelector : public QObject {
    Q_OBJECT
  public:
    using Applier = std::function<void(const QString&)>;
    SkinSelector(QComboBox& box, SkinChoiceFile file, Applier apply = applySkin,
                 QObject* parent = nullptr);

    void applyPickedSkin();
    // Start-up: puts the remembered text into the box; a skin name runs the selection change.
    void restore();

  private:
    QComboBox& box_;
    SkinChoiceFile file_;
    Applier apply_;
};

}  // namespace vantor::shell
