#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "records/reference.h"
#include "uikit/window_context.h"
#include "verification/results.h"

namespace vantor::ui {

class EventRecorder;
class ReferenceChoice;
class VerificationWindow;

// Asks why a reference past its due date is to be used all the same: the reason, or nothing
// when the engineer does not override.
using ReferenceOverrideQuestion =
    std::function<std::optional<QString>(const records::ReferenceEntry& entry)>;

// The due-date rule of the references in use, checked before each verification run: a chosen
// reference past its due date refuses the run unless the engineer overrides it with a reason
// (kept in the record's audit trail and on its copy of the reference); one due within 30 days
// is named in the status line. The run's references are copied into the calibration event.
class ReferenceGate : public QObject {
    Q_OBJECT
  public:
    // Owned by `checks`, whose runs it checks and gives the references' accuracies.
    ReferenceGate(WindowContext& context, ReferenceChoice& choice, EventRecorder& recorder,
                  VerificationWindow& checks);

    // True when the run may start.
    bool check(verification::RunKind kind);
    void setOverrideQuestion(ReferenceOverrideQuestion question) { ask_ = std::move(question); }
    // The day the due dates are compared with (today unless a test sets another).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

  private:
    WindowContext& context_;
    ReferenceChoice& choice_;
    EventRecorder& recorder_;
    VerificationWindow& checks_;
    ReferenceOverrideQuestion ask_;
    std::function<QDate()> today_;
};

// The dialog that asks for the reason (`Text_reference_override_reason`); an empty reason is
// refused with a word under the box.
std::optional<QString> askOverrideReason(QWidget* parent, const records::ReferenceEntry& entry);

// The gate on `checks`'s runs, fed by `choice` and writing to `recorder`'s event; the register
// is read at once. The window owns it.
ReferenceGate* installReferenceGate(WindowContext& context, ReferenceChoice& choice,
                                    EventRecorder& recorder, VerificationWindow& checks);

}  // namespace vantor::ui
