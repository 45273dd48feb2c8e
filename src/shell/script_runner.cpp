/*
 * Drives the window from a script of one command a line and reports what it sees as JSON lines. A
 * script comes from a file, from a string, or from standard input when the path is "-". runLines
 * pulls each line, parseScriptLine splits it into a command and its words, and execute hands it to
 * one handler per command. Each handler returns Next, Stop or Fail. A missing control or a bad
 * argument is a failure that ends the run with 1, while a disabled or hidden control only gives a
 * "refused" line and the run goes on. Waits for the session's jobs go through idleWithin, and the
 * answer command sets how the JSON prompter answers questions.
 */
#include "shell/script_runner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "shell/main_window.h"
#include "shell/status_panels.h"
#include "shell/text_fit.h"
#include "shell/window_model.h"
#include "text/qt_string.h"
#include "uikit/window_context.h"

namespace vantor::shell {

namespace {

// Reads a JSON string starting at `from` (a double quote); sets `end` past its closing quote.
std::optional<QString> readQuoted(const QString& s, qsizetype from, qsizetype& end) {
    // Skips each backslash together with the character after it, so an escaped quote such as \"
    // does not end the text.
    qsizetype i = from + 1;
    for (; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (s[i] == QLatin1Char('"')) break;
    }
    // No closing quote before the end of the line; the caller reports this as unterminated text.
    if (i >= s.size()) return std::nullopt;
    end = i + 1;
    // The quoted span is wrapped in brackets and parsed as a JSON array, so JSON itself decodes
    // the escapes: "a\"b" gives a"b, and an invalid escape makes the parse fail.
    const QJsonDocument doc =
        QJsonDocument::fromJson(QStringLiteral("[%1]").arg(s.mid(from, end - from)).toUtf8());
    if (!doc.isArray() || doc.array().size() != 1 || !doc.array()[0].isString())
        return std::nullopt;
    return doc.array()[0].toString();
}

// Rectangles are printed as [x, y, width, height].
QJsonArray rectJson(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Empty or non-numeric text, or a number too large for an int, gives nullopt; callers turn that
// into a failure.
std::optional<int> toInt(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

// Words are separated by white space; a word starting with a double quote is read as a JSON
// string, and a # outside quotes starts a comment that ends the line. A blank or comment-only line
// gives nullopt with no error, while bad quoted text gives nullopt with error set, which is how
// runLines tells the two apart.
std::optional<ScriptLine> parseScriptLine(const QString& line, QString& error) {
    ScriptLine out;
    QStringList words;
    QList<qsizetype> starts;
    QList<bool> quoted;
    // textEnd is moved to where a comment starts, so the raw text after the name stops before the
    // comment.
    qsizetype i = 0, textEnd = line.size();
    while (true) {
        while (i < line.size() && line[i].isSpace()) ++i;
        if (i >= line.size()) break;
        if (line[i] == QLatin1Char('#')) {
            textEnd = i;
            break;
        }
        // starts and quoted keep, for each word, its start in the line and whether it was quoted.
        // They are indexed as the words were before the command is taken off.
        starts << i;
        if (line[i] == QLatin1Char('"')) {
            qsizetype end = 0;
            const std::optional<QString> text = readQuoted(line, i, end);
            if (!text) {
                error = QStringLiteral("unterminated or malformed quoted text");
                return std::nullopt;
            }
            words << *text;
            quoted << true;
            i = end;
        } else {
            const qsizetype from = i;
            while (i < line.size() && !line[i].isSpace()) ++i;
            words << line.mid(from, i - from);
            quoted << false;
        }
    }
    if (words.isEmpty()) return std::nullopt;
    out.command = words.takeFirst();
    out.words = words;
    // With a name and at least one more word, textAfterName is the text from the second argument
    // on. Unquoted, it is the raw rest of the line with inner spaces kept and trailing ones
    // dropped, so "type Txt1 a  b  # note" gives "a  b". Quoted, it is only that argument's
    // decoded text. Index 2 in quoted and starts is the word after the name, because the command
    // was index 0.
    if (words.size() >= 2) {
        out.quotedText = quoted[2];
        out.textAfterName = out.quotedText ? words[1] : line.mid(starts[2], textEnd - starts[2]);
        if (!out.quotedText)
            while (!out.textAfterName.isEmpty() && out.textAfterName.back().isSpace())
                out.textAfterName.chop(1);
    }
    return out;
}

namespace {

// Standard input read on a thread of its own, so that the window keeps working (painting,
// timers, the jobs' news) while the script waits for its next line.
class InputLines {
  public:
    // The reading thread holds its own share of the state, so the state outlives this object while
    // the thread is still blocked in getline.
    InputLines() : state_(std::make_shared<State>()) {
        // Left to end with the program: a read of standard input cannot be interrupted.
        std::thread([state = state_] {
            std::string raw;
            while (std::getline(std::cin, raw)) {
                // A carriage return left by a CRLF line end is dropped, so commands and names
                // compare equal.
                if (!raw.empty() && raw.back() == '\r') raw.pop_back();
                state->push(QString::fromStdString(raw));
            }
            // An empty optional marks the end of input.
            state->push(std::nullopt);
        }).detach();
    }

    // The next line, running the window's events until it arrives; nullopt at the end.
    std::optional<QString> next() {
        for (;;) {
            // A queued line is returned at once; the end marker returns nullopt without being
            // removed.
            if (auto line = state_->take()) return *line;
            QEventLoop loop;
            // The waiter is set before ready() is checked. A line pushed after take() is then
            // either seen by ready() or queues a quit on this loop, which exec() carries out. In
            // the other order the loop could wait for a line that is already queued.
            state_->setWaiter(&loop);
            if (!state_->ready()) loop.exec();
            state_->setWaiter(nullptr);
        }
    }

  private:
    struct State {
        std::mutex mutex;
        std::deque<std::optional<QString>> lines;
        QEventLoop* waiter = nullptr;

        // Runs on the reading thread; the quit is queued, so the loop's own thread carries it out.
        void push(std::optional<QString> line) {
            std::lock_guard lock(mutex);
            lines.push_back(std::move(line));
            if (waiter) QMetaObject::invokeMethod(waiter, &QEventLoop::quit, Qt::QueuedConnection);
        }
        // The outer optional is empty when nothing has arrived yet; an empty inner value is the
        // end of input.
        std::optional<std::optional<QString>> take() {
            std::lock_guard lock(mutex);
            if (lines.empty()) return std::nullopt;
            auto line = std::move(lines.front());
            // The end stays for every later ask.
            if (line) lines.pop_front();
            return line;
        }
        bool ready() {
            std::lock_guard lock(mutex);
            return !lines.empty();
        }
        void setWaiter(QEventLoop* loop) {
            std::lock_guard lock(mutex);
            waiter = loop;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace

// Returns the exit code of the run: 0 when the script ends, quits or the window ends, and 1 on a
// failure or an unreadable file.
int ScriptRunner::runFile(const QString& path) {
    if (path == QLatin1String("-")) {
        // Standard input: each line runs as it arrives, so whoever writes the script can watch
        // the output and act on the bench between two lines.
        InputLines input;
        return runLines([&input] { return input.next(); });
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        out_.write(
            {{QStringLiteral("event"), QStringLiteral("error")},
             {QStringLiteral("message"), QStringLiteral("cannot read script %1").arg(path)}});
        return 1;
    }
    // The whole file is read and decoded as UTF-8 before its first line runs.
    return run(QString::fromUtf8(file.readAll()));
}

int ScriptRunner::run(const QString& script) {
    // A trailing newline adds an empty last line, which parses to nothing and is skipped.
    const QStringList lines = script.split(QLatin1Char('\n'));
    qsizetype next = 0;
    return runLines([&]() -> std::optional<QString> {
        if (next >= lines.size()) return std::nullopt;
        return lines[next++];
    });
}

int ScriptRunner::runLines(const std::function<std::optional<QString>()>& nextLine) {
    // lineNumber_ counts every line read, blank and comment lines too, so error events point at
    // the script's own line.
    lineNumber_ = 0;
    while (const std::optional<QString> next = nextLine()) {
        const QString& raw = *next;
        ++lineNumber_;
        // Once the window has ended, the rest of the script is not run, and the run still counts
        // as a success.
        if (window_.ended()) return 0;
        QString error;
        const std::optional<ScriptLine> line = parseScriptLine(raw, error);
        // A parse error is told apart from a blank line by the error text, not by the missing
        // result.
        if (!error.isEmpty()) {
            fail(error);
            return 1;
        }
        if (!line) continue;
        switch (execute(*line)) {
            case Outcome::Next:
                break;
            case Outcome::Stop:
                return 0;
            case Outcome::Fail:
                return 1;
        }
    }
    return 0;
}

ScriptRunner::Outcome ScriptRunner::execute(const ScriptLine& line) {
    const QString& c = line.command;
    const QStringList& w = line.words;
    // needs(least, most) checks the number of words after the command, and a negative most means
    // no upper bound. For example "shot a.png main" has two words and passes needs(1, 2).
    auto needs = [&](qsizetype least, qsizetype most) {
        return w.size() >= least && (most < 0 || w.size() <= most);
    };
    if (c == QLatin1String("click") && needs(1, 1)) return click(w[0]);
    // press is click without waiting afterwards for the window to become idle.
    if (c == QLatin1String("press") && needs(1, 1)) return click(w[0], false);
    if (c == QLatin1String("wait-idle") && needs(0, 1)) return waitIdle(w);
    if (c == QLatin1String("type") && needs(1, -1))
        return type(w[0], w.size() >= 2 ? line.textAfterName : QString());
    if (c == QLatin1String("pick") && needs(2, -1)) return pick(w[0], line.textAfterName);
    if (c == QLatin1String("tab") && needs(1, 1)) return tab(w[0]);
    if (c == QLatin1String("tick") && needs(1, 1)) return tick(w[0]);
    if (c == QLatin1String("hover") && needs(1, 1)) return hover(w[0]);
    if (c == QLatin1String("wait") && needs(1, 1)) return wait(w[0]);
    if (c == QLatin1String("resize") && needs(2, 2)) return resize(w[0], w[1]);
    // dump takes any number of names; none means every control of the window model.
    if (c == QLatin1String("dump")) return dump(w);
    if (c == QLatin1String("shot") && needs(1, 2))
        return shot(w[0], w.size() > 1 ? w[1] : QString());
    if (c == QLatin1String("answer") && needs(1, 1)) return answer(w[0]);
    if (c == QLatin1String("quit") && needs(0, 0)) return Outcome::Stop;
    // A known command that reaches this point had a word count its handler does not take.
    static const QStringList known = {"click", "press", "wait-idle", "type", "pick",
                                      "tab",   "tick",  "hover",     "wait", "resize",
                                      "dump",  "shot",  "answer",    "quit"};
    if (known.contains(c)) return fail(QStringLiteral("wrong arguments for %1").arg(c));
    return fail(QStringLiteral("unknown command: %1").arg(c));
}

// Writes an error event with the current line number; Fail ends the run with exit code 1.
ScriptRunner::Outcome ScriptRunner::fail(const QString& message) {
    out_.write({{QStringLiteral("event"), QStringLiteral("error")},
                {QStringLiteral("line"), lineNumber_},
                {QStringLiteral("message"), message}});
    return Outcome::Fail;
}

// Empty when the widget can be used, and disabled is reported before hidden. Visibility is judged
// relative to the window, so a control shown inside it counts as visible even while the window
// itself is hidden.
QString ScriptRunner::blocked(const QWidget* widget) const {
    if (!widget->isEnabled()) return QStringLiteral("disabled");
    if (!widget->isVisibleTo(&window_)) return QStringLiteral("hidden");
    return {};
}

// A refusal is reported but is not a failure: the script goes on with its next line.
ScriptRunner::Outcome ScriptRunner::refuse(const QString& command, const QString& name,
                                           const QString& reason) {
    out_.write({{QStringLiteral("event"), QStringLiteral("refused")},
                {QStringLiteral("command"), command},
                {QStringLiteral("name"), name},
                {QStringLiteral("reason"), reason}});
    return Outcome::Next;
}

// The window answers to its own object name; any other name is looked up among the window's
// descendants.
QObject* ScriptRunner::control(const QString& name) const {
    if (name == window_.objectName()) return &window_;
    return window_.findChild<QObject*>(name);
}

// Without a session there are no jobs, so the window counts as idle at once.
bool ScriptRunner::idleWithin(int ms) {
    return !session_ || session_->waitUntilIdle(ms);
}

ScriptRunner::Outcome ScriptRunner::waitIdle(const QStringList& words) {
    // Without an argument, the wait is bounded at 60000 ms, one minute.
    constexpr int kDefaultMs = 60000;
    const std::optional<int> ms = words.isEmpty() ? kDefaultMs : toInt(words[0]);
    if (!ms || *ms < 0) return fail(QStringLiteral("wait-idle needs milliseconds"));
    if (!idleWithin(*ms))
        return fail(QStringLiteral("the window was still busy after %1 ms").arg(*ms));
    return window_.ended() ? Outcome::Stop : Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::click(const QString& name, bool waitIdle) {
    auto* widget = qobject_cast<QWidget*>(control(name));
    if (!widget) return fail(QStringLiteral("no control named %1 to click").arg(name));
    if (const QString why = blocked(widget); !why.isEmpty())
        return refuse(QStringLiteral("click"), name, why);
    // A button gets a real click, which runs its clicked handlers; any other widget gets a
    // left-button press and release sent straight to its centre.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
    } else {
        const QPointF centre = QRectF(widget->rect()).center();
        const QPointF global = widget->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
    if (waitIdle) {
        // 600000 ms is ten minutes; a job still running after that fails the script.
        constexpr int kClickBoundMs = 600000;
        if (!idleWithin(kClickBoundMs)) return fail(QStringLiteral("%1 never ended").arg(name));
    }
    // A click that ended the program stops the script with success.
    return window_.ended() ? Outcome::Stop : Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::type(const QString& name, const QString& text) {
    QObject* o = control(name);
    auto* edit = qobject_cast<QLineEdit*>(o);
    auto* box = qobject_cast<QComboBox*>(o);
    // Only a line edit or an editable combo box can be typed into; a list that cannot be edited is
    // set with pick.
    if (!edit && !(box && box->isEditable()))
        return fail(QStringLiteral("no text box or editable list named %1").arg(name));
    // Either edit or box is set at this point, and both are widgets.
    auto* widget = static_cast<QWidget*>(o);
    if (const QString why = blocked(widget); !why.isEmpty())
        return refuse(QStringLiteral("type"), name, why);
    if (edit) {
        // Replacing the selection is what typing does: both change notifications run.
        edit->selectAll();
        if (text.isEmpty())
            edit->del();
        else
            edit->insert(text);
    } else {
        // An editable list takes the text as its edit text; no item is chosen.
        box->setEditText(text);
    }
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::pick(const QString& name, const QString& item) {
    if (auto* table = qobject_cast<QTableWidget*>(control(name))) return pickRow(*table, item);
    auto* box = qobject_cast<QComboBox*>(control(name));
    if (!box) return fail(QStringLiteral("no list named %1").arg(name));
    // The item must match an entry exactly, case included. This check comes before the blocked
    // check, so a missing item fails even on a disabled list.
    const int index = box->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return fail(QStringLiteral("%1 has no item %2").arg(name, item));
    if (const QString why = blocked(box); !why.isEmpty())
        return refuse(QStringLiteral("pick"), name, why);
    // setCurrentIndex alone sends only the change signals, so the activation signals a user's own
    // pick would send are emitted after it.
    box->setCurrentIndex(index);
    emit box->activated(index);
    emit box->textActivated(item);
    // The result is ignored, so a pick never fails because jobs it started are still running.
    idleWithin(-1);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::pickRow(QTableWidget& table, const QString& item) {
    // The row whose key (its first cell's data, a record's id) is the item, else the row of
    // that index.
    int row = -1;
    // Rows are searched from the top and the first key match wins. For example, item "3" on a
    // five-row grid with no row keyed "3" picks row 3; if some row is keyed "3", that row wins.
    for (int r = 0; r < table.rowCount() && row < 0; ++r)
        if (const QTableWidgetItem* first = table.item(r, 0);
            first && first->data(Qt::UserRole).isValid() &&
            first->data(Qt::UserRole).toString() == item)
            row = r;
    if (const std::optional<int> index = toInt(item);
        row < 0 && index && *index >= 0 && *index < table.rowCount())
        row = *index;
    if (row < 0) return fail(QStringLiteral("%1 has no row %2").arg(table.objectName(), item));
    if (const QString why = blocked(&table); !why.isEmpty())
        return refuse(QStringLiteral("pick"), table.objectName(), why);
    table.setCurrentCell(row, 0);
    table.selectRow(row);
    idleWithin(-1);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::tab(const QString& index) {
    QTabWidget* tabs = window_.tabs();
    const std::optional<int> n = toInt(index);
    if (!n || *n < 0 || *n >= tabs->count()) return fail(QStringLiteral("no tab %1").arg(index));
    // The tab's index stands in for a name in the refusal.
    if (!tabs->isTabVisible(*n)) return refuse(QStringLiteral("tab"), index, "hidden");
    if (!tabs->isTabEnabled(*n) || !tabs->isEnabled())
        return refuse(QStringLiteral("tab"), index, "disabled");
    tabs->setCurrentIndex(*n);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::tick(const QString& name) {
    auto* timer = qobject_cast<QTimer*>(control(name));
    if (!timer) return fail(QStringLiteral("no timer named %1").arg(name));
    // A timer without an interval never ticks, even when started.
    if (!timer->isActive() || timer->interval() <= 0)
        return refuse(QStringLiteral("tick"), name, QStringLiteral("not running"));
    // Emits the timer's timeout directly, so its handlers run now within this call instead of at
    // the next interval; the timer itself keeps running.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    idleWithin(-1);
    return Outcome::Next;
}

// Sends an enter event and a mouse move to the control's centre, with no check for disabled or
// hidden controls.
ScriptRunner::Outcome ScriptRunner::hover(const QString& name) {
    auto* widget = qobject_cast<QWidget*>(control(name));
    if (!widget) return fail(QStringLiteral("no control named %1 to hover").arg(name));
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QEnterEvent enter(centre, centre, global);
    QMouseEvent move(QEvent::MouseMove, centre, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QApplication::sendEvent(widget, &move);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::wait(const QString& ms) {
    const std::optional<int> n = toInt(ms);
    if (!n || *n < 0) return fail(QStringLiteral("wait needs milliseconds, not %1").arg(ms));
    // The wait runs a local event loop, so painting, timers and jobs go on during it.
    QEventLoop loop;
    QTimer::singleShot(*n, &loop, &QEventLoop::quit);
    loop.exec();
    return window_.ended() ? Outcome::Stop : Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::resize(const QString& width, const QString& height) {
    const std::optional<int> w = toInt(width), h = toInt(height);
    if (!w || !h || *w <= 0 || *h <= 0)
        return fail(QStringLiteral("resize needs a width and a height in pixels"));
    // A maximized window keeps its size, so it is restored first.
    if (window_.isMaximized()) window_.showNormal();
    window_.resize(*w, *h);
    // Events are processed in rounds of at most 10 ms, for at most 100 rounds, until the window
    // reaches the size. A window that never gets there does not fail the command.
    for (int i = 0; i < 100 && window_.size() != QSize(*w, *h); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::dump(const QStringList& names) {
    QStringList list = names;
    if (list.isEmpty())
        for (const auto& d : windowModel()) list << text::toQString(d.name);
    // Every name is checked before anything is written, so a bad name leaves no partial dump. The
    // window's own name is refused here because the window has an event of its own.
    for (const QString& name : list)
        if (!control(name) || name == window_.objectName())
            return fail(QStringLiteral("no control named %1 to dump").arg(name));
    for (const QString& name : list) out_.write(describeControl(name));
    // The window's event always comes last, after the controls.
    out_.write(describeWindow());
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::shot(const QString& file, const QString& windowName) {
    QWidget* target = &window_;
    if (!windowName.isEmpty()) {
        target = nullptr;
        // When several visible top-level windows share the name, the last one found is taken.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == windowName && top->isVisible()) target = top;
        if (!target) return fail(QStringLiteral("no window named %1").arg(windowName));
    }
    // Pending events are processed first, so the grab shows the latest state.
    QApplication::processEvents();
    if (!target->grab().save(file)) return fail(QStringLiteral("cannot write %1").arg(file));
    out_.write({{QStringLiteral("event"), QStringLiteral("shot")}, {QStringLiteral("file"), file}});
    return Outcome::Next;
}

ScriptRunner::Outcome ScriptRunner::answer(const QString& word) {
    if (word != QLatin1String("yes") && word != QLatin1String("no"))
        return fail(QStringLiteral("answer needs yes or no, not %1").arg(word));
    // Answers can only be set when the runner was given a JSON prompter.
    if (!prompter_) return fail(QStringLiteral("no questions are asked here"));
    prompter_->setAnswer(word == QLatin1String("yes"));
    return Outcome::Next;
}

QJsonObject ScriptRunner::describeControl(const QString& name) const {
    QObject* o = control(name);
    QJsonObject d{{QStringLiteral("event"), QStringLiteral("control")},
                  {QStringLiteral("name"), name}};
    const ControlDef* def = findControl(name.toStdString());
    // kind is the window model's name for the control when it has a definition, otherwise the Qt
    // class name.
    d[QStringLiteral("kind")] =
        def ? kindName(def->kind) : QString::fromLatin1(o->metaObject()->className());
    if (auto* timer = qobject_cast<QTimer*>(o)) {
        // A timer has no widget state: it reports no text or tooltip, is never visible, and
        // enabled means running.
        d[QStringLiteral("text")] = QString();
        d[QStringLiteral("enabled")] = timer->isActive();
        d[QStringLiteral("visible")] = false;
        d[QStringLiteral("tooltip")] = QString();
        d[QStringLiteral("active")] = timer->isActive();
        d[QStringLiteral("interval")] = timer->interval();
        return d;
    }
    auto* w = qobject_cast<QWidget*>(o);
    QString text;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        text = g->title();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    else if (auto* t = qobject_cast<QTabWidget*>(w))
        text = t->tabText(t->currentIndex());
    else if (auto* s = qobject_cast<QStatusBar*>(w))
        text = statusTextPanel(*s)->text();
    else if (auto* document = qobject_cast<QTextEdit*>(w))
        text = document->toPlainText();
    d[QStringLiteral("text")] = text;
    d[QStringLiteral("enabled")] = w->isEnabled();
    d[QStringLiteral("visible")] = w->isVisibleTo(&window_);
    d[QStringLiteral("tooltip")] = w->toolTip();
    // Where it is on the screen: a window with its frame.
    d[QStringLiteral("rect")] = rectJson(
        w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    // clipped is present only when textClipped gives a verdict for this widget.
    if (const std::optional<bool> clipped = textClipped(*w))
        d[QStringLiteral("clipped")] = *clipped;
    // A parameter field that does not hold what the board holds.
    if (const QVariant changed = w->property("changed"); changed.isValid())
        d[QStringLiteral("changed")] = changed.toBool();
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
        d[QStringLiteral("checked")] = b->isChecked();
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        d[QStringLiteral("index")] = c->currentIndex();
        QJsonArray items;
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        d[QStringLiteral("items")] = items;
    }
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
        d[QStringLiteral("index")] = t->currentIndex();
        QJsonArray items, shown;
        for (int i = 0; i < t->count(); ++i) {
            items << t->tabText(i);
            shown << t->isTabVisible(i);
        }
        d[QStringLiteral("items")] = items;
        d[QStringLiteral("tabsVisible")] = shown;
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // A colour set through buttonColour wins over the palette's button colour; it is printed
        // as upper-case hex, for example #FF8000.
        const QColor colour = ui::buttonColour(b);
        d[QStringLiteral("colour")] =
            (colour.isValid() ? colour : b->palette().color(QPalette::Button)).name().toUpper();
    }
    if (auto* p = qobject_cast<QProgressBar*>(w)) {
        d[QStringLiteral("value")] = p->value();
        d[QStringLiteral("maximum")] = p->maximum();
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        QJsonArray items;
        for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
        d[QStringLiteral("items")] = items;
        d[QStringLiteral("index")] = l->currentRow();
    }
    if (auto* g = qobject_cast<QTableWidget*>(w)) {
        QJsonArray rows;
        for (int r = 0; r < g->rowCount(); ++r) {
            QJsonArray cells;
            // A cell with no item prints as an empty string, so each row has columnCount cells.
            for (int c = 0; c < g->columnCount(); ++c)
                cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
            rows << cells;
        }
        d[QStringLiteral("cells")] = rows;
        d[QStringLiteral("index")] = g->currentRow();
    }
    return d;
}

QJsonObject ScriptRunner::describeWindow() const {
    // busy is false when there is no session.
    return {{QStringLiteral("event"), QStringLiteral("window")},
            {QStringLiteral("caption"), window_.windowTitle()},
            {QStringLiteral("status"), statusTextPanel(*window_.statusBar())->text()},
            {QStringLiteral("progress"), window_.progress()->value()},
            {QStringLiteral("maximum"), window_.progress()->maximum()},
            {QStringLiteral("tab"), window_.tabs()->currentIndex()},
            {QStringLiteral("maximized"), window_.isMaximized()},
            {QStringLiteral("rect"), rectJson(window_.frameGeometry())},
            {QStringLiteral("screen"),
             rectJson(window_.screen() ? window_.screen()->availableGeometry() : QRect())},
            {QStringLiteral("busy"), session_ && session_->busy()}};
}

}  // namespace vantor::shell
