#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/parameter_id.h"
#include "uikit/tool_window.h"
#include "uikit/window_context.h"
#include "verification/input_applier.h"
#include "verification/results.h"
#include "verification/verification_run.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QListWidget;
class QSettings;
class QTableWidget;

namespace vantor::ui {

// "校验": a tool window of the main window that verifies the board's loop current at test
// points over its output range, as found (before any adjustment) and as left (after
// calibration). Each run is a job of the bench session that sends only ammeter reads; every run
// of this calibration event stays in the list, its points in the table.
class VerificationWindow : public ToolWindow {
    Q_OBJECT
  public:
    // `settings` null: the program's settings file (none where it cannot be used).
    VerificationWindow(WindowContext& context, QWidget& owner,
                       std::unique_ptr<QSettings> settings = nullptr);
    ~VerificationWindow() override;

    // Shows the window above its owner; the first time over the calibration frame's top left,
    // clear of steps 1 to 6.
    void open();
    // Starts a run unless the bench is busy or the plan is refused (a message says why).
    void start(verification::RunKind kind);
    // Who applies each point's input: the dialog unless replaced (the demo bench, a script).
    void setInputApplier(std::unique_ptr<verification::InputApplier> applier);
    // The accuracies the next runs' budgets take, none where nothing is registered (their
    // components then show as not registered): the reference source's in the board's unit (in Ω
    // on a PT100 board), the current meter's in mA.
    void setAccuracies(std::optional<uncertainty::StatedAccuracy> reference,
                       std::optional<uncertainty::StatedAccuracy> meter);
    // A check before each run starts, once its plan is accepted: false refuses the run (the
    // check tells the engineer why).
    void setRunCheck(std::function<bool(verification::RunKind)> check) {
        runCheck_ = std::move(check);
    }

    const std::vector<verification::RunResult>& runs() const { return runs_; }
    // Another calibration event begins (another board, or the last one kept as a record): the
    // runs of the one before leave the list and the table.
    void startEvent();

  signals:
    // A run ended, however it ended.
    void runFinished(const verification::RunResult& run);
    // "保存记录" was clicked: this calibration event is to be kept as a record.
    void saveRecordRequested();

  private:
    void place() override;
    void retranslate() override;
    // The runs of this event and the one shown, in the new words.
    void languageChanged() override;
    // An end of the output range as the board model holds it, rounded as the board would keep
    // it, or a message naming the field.
    std::optional<float> rangeEnd(board::ParameterId id);
    // The plan from the fields, or a message and nothing.
    std::optional<verification::RunPlan> plan(verification::RunKind kind);
    void showRun(int index);
    void runEnded(const verification::RunResult& run);
    void showUncertainty(const verification::RunResult& run);

    WindowContext& context_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<verification::InputApplier> applier_;
    std::function<bool(verification::RunKind)> runCheck_;

    QGroupBox* planBox_;
    QGroupBox* settleBox_;
    QLabel* pointsLabel_;
    QLabel* toleranceLabel_;
    QLabel* ruleLabel_;
    QLabel* bandLabel_;
    QLabel* settleLabel_;
    QLabel* runsLabel_;
    QPushButton* asFound_;
    QPushButton* asLeft_;
    QPushButton* saveRecord_;
    QLineEdit* points_;
    QLineEdit* tolerance_;
    QComboBox* rule_;  // the decision rule: simple or guarded acceptance
    QLineEdit* band_;
    QLineEdit* settle_;
    QLabel* result_;
    QLabel* uncertainty_;  // the shown run's decision rule and test uncertainty ratio
    QTableWidget* table_;
    QListWidget* list_;
    std::vector<verification::RunResult> runs_;
    std::optional<uncertainty::StatedAccuracy> referenceAccuracy_;
    std::optional<uncertainty::StatedAccuracy> meterAccuracy_;
};

// The window behind "校验" on the window of `context`; the window owns it.
VerificationWindow* installVerificationWindow(WindowContext& context);

}  // namespace vantor::ui
