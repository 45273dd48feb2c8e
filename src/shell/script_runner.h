#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "session/bench_session.h"
#include "shell/prompters.h"

class QTableWidget;
class QWidget;

namespace vantor::shell {

class FrmTest;

// One parsed script line: the command, its words, and the raw text after the second word
// (for `type` and `pick`, whose text may hold blanks). A word in double quotes is a JSON
// string; "#" at the start of a word begins a comment.
struct ScriptLine {
    QString command;
    QStringList words;  // after the command
    QString textAfterName;
    bool quotedText = false;
};
// nullopt for a blank or comment line; an error message in `error` for a malformed one.
std::optional<ScriptLine> parseScriptLine(const QString& line, QString& error);

// The automation mode: runs bench scripts against the window as a user would act, one command
// a line, and reports on standard output as JSON lines.
//
//   click NAME        press NAME         wait-idle [MS]     type NAME TEXT
//   pick NAME ITEM    tab N              tick NAME          hover NAME
//   wait MS           resize W H         dump [NAME ...]    shot FILE [WINDOW]
//   answer yes|no     quit
//
// `click`, `pick` and `tick` return once the window is idle again (the job they started has
// ended); `press` clicks and returns at once, and `wait-idle` waits until no job runs (the
// script fails after MS, 60000 unless given). `shot` saves a picture of the window, or of
// another open window of the program by its name. `answer` sets how the questions the
// program asks from then on are answered (yes unless told); each is printed with its answer.
// The controls of the program's tool windows (the configuration file window) are reached by
// their names like those of the window. `pick` on a table selects the row whose key (its first
// cell's data: a record's id) is ITEM, or else the row with index ITEM (from 0).
//
// A click (or typing, picking, a tab) that a user could not do, on a disabled or hidden
// control, is reported as refused and does nothing. An unknown command or name ends the
// script with a non-zero status.
class ScriptRunner {
  public:
    // Without a session the window runs no jobs, and nothing waits for one.
    // Without a prompter of the automation mode there is nobody to tell an answer to.
    ScriptRunner(FrmTest& window, JsonLines& out, session::BenchSession* session = nullptr,
                 JsonPrompter* prompter = nullptr)
        : window_(window), out_(out), session_(session), prompter_(prompter) {}

    // The exit status: 0 when the script ran to its end, `quit` or the end of the program,
    // 1 after an error.
    // A path of "-" reads the script from standard input, running each line as it arrives.
    int runFile(const QString& path);
    int run(const QString& script);

    // The dump of one control, and of the window.
    QJsonObject describeControl(const QString& name) const;
    QJsonObject describeWindow() const;

  private:
    enum class Outcome { Next, Stop, Fail };
    // Runs the lines that nextLine gives until it has none left (nullopt).
    int runLines(const std::function<std::optional<QString>()>& nextLine);
    Outcome execute(const ScriptLine& line);
    Outcome click(const QString& name, bool waitIdle = true);
    Outcome waitIdle(const QStringList& words);
    // Waits until no job runs; false (the script has failed) when it took longer than `ms`.
    bool idleWithin(int ms);
    Outcome type(const QString& name, const QString& text);
    Outcome pick(const QString& name, const QString& item);
    Outcome pickRow(QTableWidget& table, const QString& item);
    Outcome tab(const QString& index);
    Outcome tick(const QString& name);
    Outcome hover(const QString& name);
    Outcome wait(const QString& ms);
    Outcome resize(const QString& width, const QString& height);
    Outcome dump(const QStringList& names);
    Outcome shot(const QString& file, const QString& windowName);
    Outcome answer(const QString& word);

    Outcome fail(const QString& message);
    // A reason a user could not act on the widget ("disabled", "hidden"), or empty.
    QString blocked(const QWidget* widget) const;
    Outcome refuse(const QString& command, const QString& name, const QString& reason);
    QObject* control(const QString& name) const;

    FrmTest& window_;
    JsonLines& out_;
    session::BenchSession* session_;
    JsonPrompter* prompter_;
    int lineNumber_ = 0;
};

}  // namespace vantor::shell
