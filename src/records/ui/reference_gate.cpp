/*
 * Checks before each verification run that every chosen reference is within its due date, and
 * gives the run's budgets the stated accuracies of the chosen source and current meter.
 * installReferenceGate builds the gate and registers its check as the verification window's run
 * check. check takes a copy of the chosen entries from the choice, reuses reasons the recorder
 * already holds for this event, and asks the replaceable question for any other overdue entry. It
 * writes overrides and the used references to the recorder only once every overdue entry is
 * settled.
 */
#include "records/ui/reference_gate.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "board/board_model.h"
#include "calibration/pt100.h"
#include "records/ui/event_recorder.h"
#include "records/ui/reference_choice.h"
#include "verification/ui/verification_window.h"

namespace vantor::ui {

namespace {

// Used by both the override dialog and the refusal message, so the due date reads the same in
// each.
QString dueDateText(const records::ReferenceEntry& entry) {
    return entry.due.toString(QStringLiteral("yyyy-MM-dd"));
}

// What a budget takes from one of a reference's ranges.
uncertainty::StatedAccuracy accuracyOf(const records::ReferenceRange& range) {
    // ofReading is a fraction, not a percent: the editor divides the typed percent by 100 before
    // storing it.
    return {range.ofReading, range.absolute, range.coverageFactor};
}

// The accuracy of the reference's range in one of `units` that holds the whole span
// low..high, else the one that holds its top; none when no range covers it (the budget then
// shows that component as not registered).
std::optional<uncertainty::StatedAccuracy> accuracyOver(const records::ReferenceEntry& entry,
                                                        double low, double high,
                                                        const auto& unitFits) {
    // The first range that holds the top but not the bottom of the span, kept as a fallback in
    // case no range holds the whole span.
    const records::ReferenceRange* top = nullptr;
    for (const records::ReferenceRange& range : entry.ranges) {
        // A range is skipped if it is in another unit or its coverage factor is zero, negative or
        // NaN. The negated comparison is what also rejects NaN.
        if (!unitFits(range.unit) || !(range.coverageFactor > 0)) continue;
        const bool holdsTop = range.low <= high && high <= range.high;
        // The first whole-span range in entry order wins at once. Example: span 50..600 with
        // ranges 100..1000 then 0..1000. The first holds 600 but not 50, so it becomes `top`. The
        // second holds both and is returned.
        if (holdsTop && range.low <= low) return accuracyOf(range);
        if (holdsTop && !top) top = &range;
    }
    // No range holds the whole span, so the first one that at least holds the top is used.
    if (top) return accuracyOf(*top);
    return std::nullopt;
}

// The source's accuracy in what it applies: ohms for a PT100 board (the budget takes the
// resistance), else the board's own unit (a pressure unit, whatever the register names it).
std::optional<uncertainty::StatedAccuracy> sourceAccuracy(const records::ReferenceEntry& source,
                                                          const board::BoardModel& board) {
    const auto range = board.outputRange();
    // A board with no output range gives no source accuracy.
    if (!range) return std::nullopt;
    // min/max keep low <= high even when zero lies above full scale.
    const double low = std::min(range->zero, range->fullScale);
    const double high = std::max(range->zero, range->fullScale);
    // The span ends are converted with pt100Resistance so that they can be compared with the
    // source's ohm ranges.
    if (board.productType() == board::ProductType::Temperature)
        return accuracyOver(source, calibration::pt100Resistance(low),
                            calibration::pt100Resistance(high),
                            [](const QString& unit) { return unit == QStringLiteral("Ω"); });
    // Every unit other than Ω, °C and mA counts as a pressure unit. The numbers are compared as
    // they stand, with no unit conversion.
    return accuracyOver(source, low, high, [](const QString& unit) {
        return unit != QStringLiteral("Ω") && unit != QStringLiteral("°C") &&
               unit != QStringLiteral("mA");
    });
}

// The meter must cover the 4..20 mA span. A range that holds 20 but not 4 is the fallback.
std::optional<uncertainty::StatedAccuracy> meterAccuracy(const records::ReferenceEntry& meter) {
    return accuracyOver(meter, 4.0, 20.0,
                        [](const QString& unit) { return unit == QStringLiteral("mA"); });
}

}  // namespace

// Modal: returns the trimmed reason, or nullopt when the dialog is cancelled or closed.
std::optional<QString> askOverrideReason(QWidget* parent, const records::ReferenceEntry& entry) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ReferenceOverrideDialog"));
    dialog.setWindowTitle(ReferenceGate::tr("参考标准已过期"));
    auto* text = new QLabel(
        ReferenceGate::tr("参考标准 %1 的有效期至 %2，已经过期。如仍要使用它进行校验，请填写原因"
                          "（记入校准记录和证书）：")
            .arg(records::referenceName(entry), dueDateText(entry)),
        &dialog);
    text->setWordWrap(true);
    auto* reason = new QLineEdit(&dialog);
    reason->setObjectName(QStringLiteral("Text_reference_override_reason"));
    text->setBuddy(reason);
    auto* problem = new QLabel(&dialog);
    problem->setObjectName(QStringLiteral("Label_reference_override_problem"));
    problem->setStyleSheet(QStringLiteral("color:#c00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* use = buttons->button(QDialogButtonBox::Ok);
    use->setObjectName(QStringLiteral("Command_reference_override"));
    use->setText(ReferenceGate::tr("仍然使用"));
    buttons->button(QDialogButtonBox::Cancel)->setText(ReferenceGate::tr("取消"));
    // accepted goes to this lambda rather than straight to accept(), so an empty or
    // whitespace-only reason keeps the dialog open with the problem label filled. Capturing by
    // reference works because exec() runs inside this function.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (reason->text().trimmed().isEmpty()) {
            problem->setText(ReferenceGate::tr("请填写超期使用的原因。"));
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(reason);
    layout->addWidget(problem);
    layout->addWidget(buttons);
    // Width fixed at 480; height taken from the layout's size hint.
    dialog.resize(480, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return reason->text().trimmed();
}

// Parented to `checks`, so the verification window owns the gate. today_ and ask_ hold defaults
// here; setToday and setOverrideQuestion replace them.
ReferenceGate::ReferenceGate(WindowContext& context, ReferenceChoice& choice,
                             EventRecorder& recorder, VerificationWindow& checks)
    : QObject(&checks),
      context_(context),
      choice_(choice),
      recorder_(recorder),
      checks_(checks),
      today_([] { return QDate::currentDate(); }) {
    // The default question is the dialog, parented to the context's window.
    ask_ = [this](const records::ReferenceEntry& entry) {
        return askOverrideReason(&context_.window(), entry);
    };
}

// The run kind is not used: every run is gated the same way.
bool ReferenceGate::check(verification::RunKind) {
    const QDate today = today_();
    // A copy of the chosen entries. overrideReason is set on these copies, and they are what
    // useReferences receives.
    std::vector<records::ReferenceEntry> used = choice_.chosen();
    std::vector<records::ReferenceEntry> overridden;
    QStringList soon;
    for (records::ReferenceEntry& entry : used) {
        const records::DueState state = records::dueState(entry, today);
        // An entry due soon only adds a note to the status line and never blocks the run. %n takes
        // daysLeft for plural forms.
        if (state.kind == records::DueState::Kind::DueSoon)
            soon << tr("参考标准 %1 将于 %2 到期（还有 %n 天）。", nullptr, state.daysLeft)
                        .arg(records::referenceName(entry), dueDateText(entry));
        if (state.kind != records::DueState::Kind::Overdue) continue;
        // Overridden once in this event: its reason stands for the event's later runs.
        if (const QString given = recorder_.overrideReasonOf(entry.id); !given.isEmpty()) {
            entry.overrideReason = given;
            continue;
        }
        // With no question set, an overdue entry counts as declined.
        const auto reason = ask_ ? ask_(entry) : std::nullopt;
        // The first declined entry stops the whole run. Nothing has reached the recorder yet,
        // because all writes come after this loop.
        if (!reason || reason->trimmed().isEmpty()) {
            context_.message(tr("参考标准 %1 的有效期至 %2，已经过期，校验没有开始。请在“校准记录”"
                                "中选择有效的参考标准，或填写原因后仍然使用。")
                                 .arg(records::referenceName(entry), dueDateText(entry)));
            return false;
        }
        entry.overrideReason = reason->trimmed();
        overridden.push_back(entry);
    }
    // Writes are deferred until every overdue entry has a reason, so a refused run records
    // nothing.
    for (const records::ReferenceEntry& entry : overridden)
        recorder_.overrideReference(entry, entry.overrideReason);
    recorder_.useReferences(used);
    // The run's budgets take the chosen references' stated uncertainties.
    const auto source = choice_.source();
    const auto meter = choice_.meter();
    // A missing source or meter gives nullopt, which the budget shows as not registered.
    checks_.setAccuracies(
        source ? sourceAccuracy(*source, context_.session().board()) : std::nullopt,
        meter ? meterAccuracy(*meter) : std::nullopt);
    // Notes about entries due soon are shown only when the run may start.
    if (!soon.isEmpty()) context_.setStatus(soon.join(QLatin1Char(' ')));
    return true;
}

ReferenceGate* installReferenceGate(WindowContext& context, ReferenceChoice& choice,
                                    EventRecorder& recorder, VerificationWindow& checks) {
    auto* gate = new ReferenceGate(context, choice, recorder, checks);
    // Every run of `checks` now goes through the gate's check.
    checks.setRunCheck([gate](verification::RunKind kind) { return gate->check(kind); });
    choice.reload();
    return gate;
}

}  // namespace vantor::ui
