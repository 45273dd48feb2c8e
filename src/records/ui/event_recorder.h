#pragma once
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "records/record.h"
#include "records/record_store.h"
#include "records/unsaved_records.h"
#include "registers/register_access.h"
#include "uikit/window_context.h"
#include "verification/results.h"

class QSettings;
class QTimer;

namespace vantor::records {
class RecordsService;
}

namespace vantor::ui {

class VerificationWindow;

// Asks who calibrates; the name, or nothing when the engineer would not say. `remembered` is
// the last one given.
using OperatorQuestion = std::function<std::optional<QString>(const QString& remembered)>;

// Gathers one calibration event of the board on the bench as it happens: every write the board
// accepts (the audit trail), the DAC codes a DAC calibration wrote, the verification runs, and
// the parameter set the board saved. An event belongs to the board whose ID it began with:
// another board on the bench (read, or written to) ends it. An ended event becomes a record,
// kept in the unsaved records file until the store holds it: the engineer ends it with "保存记录",
// the program when another board comes or it ends, so that nothing of it is lost and no event
// takes another board's data. A record the store refused waits on its own in that file and goes
// with the next save (and when the program starts again).
class EventRecorder : public QObject {
    Q_OBJECT
  public:
    // `unsavedFile`: where records wait for the store (records::defaultUnsavedRecordsFile()).
    EventRecorder(WindowContext& context, records::RecordsService& service, QSettings* settings,
                  QString unsavedFile, QObject* parent = nullptr);

    void setOperatorQuestion(OperatorQuestion question) { askOperator_ = std::move(question); }

    void addRun(const verification::RunResult& run);
    // Something of this event would be lost unsaved.
    bool hasContent() const { return !event_.runs.empty() || !event_.audit.empty(); }
    // The event so far: board, runs, DAC codes, parameter set and audit trail.
    const records::CalibrationRecord& event() const { return event_; }
    // Records made from ended events that the store does not hold yet, oldest first.
    const std::vector<records::CalibrationRecord>& waiting() const { return waiting_; }

    // Ends the event as a record (asking for the operator the first time since the program
    // started) and writes it with every record still waiting. False, the event kept, when there
    // is nothing to save or no operator was given (a message says why); a store that refuses
    // a record shows why, and the record waits to be saved again.
    bool save();
    // Sends records waiting in the local outbox to the server now; while any wait this runs
    // every half minute by itself.
    void sendWaiting();
    // Writes the records left unsaved when the program ended before (those that name their
    // operator); the status line tells what became of them.
    void saveLeftOver();

    // ---- The register's references of this event ----
    // The references a run is made with, copied into the event as they are now; a copy already
    // there keeps the reason it was used past its due date.
    void useReferences(const std::vector<records::ReferenceEntry>& entries);
    // The engineer uses `entry` past its due date for `reason`: an audit entry
    // ("reference.override": its serial, the reason, the time) and the reason on its copy.
    void overrideReference(const records::ReferenceEntry& entry, const QString& reason);
    // Why this event uses the reference past its due date; empty when it was not overridden.
    QString overrideReasonOf(const QUuid& id) const;

  signals:
    // The record went to the store (or waits in its outbox for the server).
    void recordSaved(const records::CalibrationRecord& record, records::WriteOutcome outcome);
    // The event ended (another board, or kept as a record): the next one begins empty.
    void eventEnded();

  private:
    // How the answers of one round of writes are told.
    struct Round {
        bool quiet = false;  // in the status line only
        bool failureTold = false;
    };

    void boardWritten(const registers::AcceptedWrite& write, const registers::RegisterImage& image);
    void jobEnded();
    // `board` is on the bench (`image` describes it): the event of another board ends.
    void boardOnBench(const QString& board, const registers::RegisterImage& image);
    // The board, its range and the bench as they are now.
    void describeBoard(const registers::RegisterImage& image);
    std::optional<QString> operatorName();
    // Asks for the operator of the records that wait without one, and writes them.
    void nameWaiting();
    // Makes a record of the event (operator `name`, empty for one still to be asked), puts it
    // with the waiting ones and begins the next event.
    void endEvent(const QString& name);
    // Writes every waiting record not on its way; false when none could be sent.
    bool writeWaiting(const std::shared_ptr<Round>& round);
    void written(const records::CalibrationRecord& record, const records::WriteResult& result,
                 const std::shared_ptr<Round>& round);
    // Keeps the waiting records on disk; why that failed, or nothing.
    QString keepWaiting();
    void waitingSent(const records::SyncResult& result);

    WindowContext& context_;
    records::RecordsService& service_;
    QSettings* settings_;
    OperatorQuestion askOperator_;
    std::optional<QString> operator_;  // given since the program started
    records::CalibrationRecord event_;
    std::vector<records::CalibrationRecord> waiting_;
    QSet<QUuid> onTheirWay_;  // waiting records handed to the store, not answered yet
    records::UnsavedRecords unsaved_;
    QString unreadable_;         // why the unsaved records file could not be read at the start
    bool directOutput_ = false;  // the running job put the board into direct DAC output
    bool nameWanted_ = false;    // an event ended by itself before any operator was given
    QTimer* retry_;
};

// The recorder of the window of `context`, fed by its verification window `checks` (none
// when null), with a button "保存记录" on it; the window owns it.
EventRecorder* installEventRecorder(WindowContext& context, records::RecordsService& service,
                                    QSettings* settings, const QString& unsavedFile,
                                    VerificationWindow* checks);

}  // namespace vantor::ui
