#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "records/record.h"
#include "records/record_store.h"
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
// accepts (the audit trail), the DAC codes written, the verification runs, and the parameter
// set the board saved. Saving writes it as one record through the records service and starts
// the next event. An event is saved by the engineer, and by itself when another board is read
// or the program ends, so nothing of it is lost.
class EventRecorder : public QObject {
    Q_OBJECT
  public:
    EventRecorder(WindowContext& context, records::RecordsService& service, QSettings* settings,
                  QObject* parent = nullptr);

    void setOperatorQuestion(OperatorQuestion question) { askOperator_ = std::move(question); }

    void addRun(const verification::RunResult& run);
    // Something of this event would be lost unsaved.
    bool hasContent() const { return !event_.runs.empty() || !event_.audit.empty(); }
    // The event so far: board, runs, DAC codes, parameter set and audit trail.
    const records::CalibrationRecord& event() const { return event_; }

    // Writes the event as a record (asking for the operator the first time since the program
    // started) and begins the next one. False, the event kept, when there is nothing to save,
    // no operator was given or the store refused it (a message says why).
    bool save();
    // Sends records waiting in the local outbox to the server now; while any wait this runs
    // every half minute by itself.
    void sendWaiting();

  signals:
    // The record went to the store (or waits in its outbox for the server).
    void recordSaved(const records::CalibrationRecord& record, records::WriteOutcome outcome);

  private:
    void boardWritten(const registers::AcceptedWrite& write, const registers::RegisterImage& image);
    void jobEnded();
    // The board, its range and the bench as they are now.
    void describeBoard(const registers::RegisterImage& image);
    std::optional<QString> operatorName();
    void waitingSent(const records::SyncResult& result);

    WindowContext& context_;
    records::RecordsService& service_;
    QSettings* settings_;
    OperatorQuestion askOperator_;
    std::optional<QString> operator_;  // given since the program started
    records::CalibrationRecord event_;
    QTimer* retry_;
};

// The recorder of the window of `context`, fed by its verification window, with a button
// "保存记录" on it; the window owns it.
EventRecorder* installEventRecorder(WindowContext& context, records::RecordsService& service,
                                    QSettings* settings);

}  // namespace vantor::ui
