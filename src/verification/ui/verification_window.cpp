/*
 * Turns the window's fields and the board model into a verification plan, runs it as a job of the
 * bench session and shows every run of the calibration event. A click on a run button goes to
 * start, which asks plan for the fields checked in a fixed order (each refusal is one message and
 * no run), then the optional run check. It hands runVerification an observer whose callbacks route
 * input requests to applier_ and append each finished point to the table. When the job ends,
 * runEnded stores the run in runs_ and adds its line to the list, so row i of the list is always
 * runs_[i]; showRun redraws the table from that vector, and startEvent empties both together.
 */
#include "verification/ui/verification_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "board/board_model.h"
#include "editor/transfer/field_texts.h"
#include "i18n/translated.h"
#include "settings/settings_opener.h"
#include "text/number_text.h"
#include "uikit/tool_window.h"
#include "verification/plan.h"
#include "verification/ui/input_dialog.h"
#include "verification/ui/verification_table.h"
#include "verification/verification_settings.h"
#include "verification/verification_texts.h"

namespace vantor::ui {
namespace {

using namespace verification;
using editor::shownName;

// Shown through Texts::tr, in the language of the moment.
const char* const kMessageReadAllFirst =
    QT_TRANSLATE_NOOP("Verification", "先读取全部数据，在进行本次操作。");
// plan fills %1 and %2 with the two button names taken from i18n::WindowTexts, so the message
// names the buttons as the main window shows them.
const char* const kMessageCalibrationMode = QT_TRANSLATE_NOOP(
    "Verification",
    "校准模式还开着，板卡的输出不跟随输入，校验没有开始。请先点击“%1”写入校准数据（或点击“%2”"
    "结束校准模式），再开始校验。");
// rangeEnd fills %1 with the field's shown name, %2 with the text the board model holds, and %3
// with the translated reason the value is not valid.
const char* const kMessageNotAValue =
    QT_TRANSLATE_NOOP("Verification", "“%1”的值“%2”%3，校验没有开始。");
// %1 and %2 are the two range ends' shown names; %3 is their shared value as text::generalText
// renders the rounded single.
const char* const kMessageNoSpan = QT_TRANSLATE_NOOP(
    "Verification",
    "“%1”和“%2”都是%3：量程为零，无法计算期望电流。请改为两个不同的值，校验没有开始。");
const char* const kMessagePoints =
    QT_TRANSLATE_NOOP("Verification", "校验点必须是0到100之间的百分数，用逗号分开，校验没有开始。");
const char* const kMessageTolerance =
    QT_TRANSLATE_NOOP("Verification", "允差必须是大于0的百分数，校验没有开始。");
const char* const kMessageBand =
    QT_TRANSLATE_NOOP("Verification", "稳定带宽必须是0到1 mA之间的数字，校验没有开始。");
const char* const kMessageSettle =
    QT_TRANSLATE_NOOP("Verification", "稳定时间必须是0到600秒之间的数字，校验没有开始。");

// What the window never covers: the acquisitions with their values and the settled indicator,
// the main buttons and those beside them (and the page tabs).
QList<const QWidget*> keptInView(const WindowControls& controls) {
    // The settled indicator comes first, then three widgets for each calibration point, added kind
    // by kind. With 5 points that makes 1 + 15 widgets, followed by the eight main buttons and the
    // tab bar.
    const CalibrationControls& calibration = controls.calibration;
    QList<const QWidget*> kept = {calibration.settled};
    for (const PointControls& p : calibration.points) kept << p.standard;
    for (const PointControls& p : calibration.points) kept << p.acquired;
    for (const PointControls& p : calibration.points) kept << p.acquire;
    const MainButtons& b = controls.buttons;
    kept << b.readAll << b.verify << b.writeAll << b.config << b.end << b.cancel << b.records
         << b.trend;
    // The page tabs.
    kept << controls.tabs->tabBar();
    return kept;
}

// Builds the widget with its constructor arguments forwarded and gives it an object name, so it
// can be found by that name. It has no parent until a layout installed on the window takes it in.
template <class T, class... Args>
T* named(const char* name, Args&&... args) {
    auto* w = new T(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Surrounding spaces are trimmed before the strict parse. Nothing comes back when
// text::strictNumber refuses the text, and plan reports that as the field's message.
std::optional<double> numberIn(const QLineEdit* box) {
    return text::strictNumber(box->text().trimmed().toStdString());
}

}  // namespace

// A null settings argument opens the default settings path. Input requests go to a
// DialogInputApplier bound to this window until setInputApplier replaces it.
VerificationWindow::VerificationWindow(WindowContext& context, QWidget& owner,
                                       std::unique_ptr<QSettings> settings)
    : ToolWindow(owner),
      context_(context),
      settings_(settings ? std::move(settings)
                         : settings::openSettings(settings::defaultSettingsPath())),
      applier_(std::make_unique<DialogInputApplier>(*this)) {
    setObjectName(QStringLiteral("VerificationWindow"));
    // The remembered values fill the tolerance, the rule, the band and the settle time; the points
    // field starts from kDefaultPercents every time.
    const RememberedSettings remembered = loadSettings(settings_.get());

    points_ = named<QLineEdit>("Text_verify_points", percentsText(kDefaultPercents));
    tolerance_ = named<QLineEdit>("Text_verify_tolerance", numberText(remembered.tolerancePercent));
    rule_ = named<QComboBox>("Combo_verify_rule");
    // The item texts stay empty until retranslate sets them. The data holds the rule as an int,
    // which plan casts back to DecisionRule.
    rule_->addItem(QString(),
                   QVariant::fromValue(static_cast<int>(uncertainty::DecisionRule::Simple)));
    rule_->addItem(QString(),
                   QVariant::fromValue(static_cast<int>(uncertainty::DecisionRule::Guarded)));
    // Index 0 is Simple and index 1 is Guarded, in the order the items were added; any remembered
    // rule other than Guarded selects Simple.
    rule_->setCurrentIndex(remembered.rule == uncertainty::DecisionRule::Guarded ? 1 : 0);
    band_ = named<QLineEdit>("Text_verify_band", numberText(remembered.bandMa));
    // The settle time is kept in milliseconds and shown in seconds: a remembered 2500 ms shows as
    // 2.5.
    settle_ = named<QLineEdit>("Text_verify_settle", numberText(remembered.settleMs / 1000.0));
    auto* asFound = asFound_ = named<QPushButton>("Command_verify_as_found");
    auto* asLeft = asLeft_ = named<QPushButton>("Command_verify_as_left");
    auto* saveRecord = saveRecord_ = named<QPushButton>("Command_record_save");
    result_ = named<QLabel>("Label_verify_result");
    uncertainty_ = named<QLabel>("Label_verify_tur");
    // The column count comes from pointHeaders, so it matches the cells pointCells produces; rows
    // are added only by appendPoint.
    table_ = named<QTableWidget>("Table_verify_points", 0, static_cast<int>(pointHeaders().size()));
    // The input column holds a PT100 point's resistance too: it takes what it needs.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The per-column mode for column 0 overrides the Stretch set for the whole header, so only the
    // input column sizes to its contents.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->verticalHeader()->hide();
    // The cells show results, so the engineer cannot edit them.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Small enough minimums for the room left of the calibration frame on the smallest screen.
    table_->setMinimumHeight(140);
    list_ = named<QListWidget>("List_verify_runs");
    list_->setMinimumHeight(60);

    auto* planBox = planBox_ = named<QGroupBox>("Frame_verify_plan");
    // The form is installed on the group box. Each label is created bare and kept in a member, so
    // retranslate can give it its text.
    auto* planForm = new QFormLayout(planBox);
    planForm->addRow(pointsLabel_ = new QLabel, points_);
    planForm->addRow(toleranceLabel_ = new QLabel, tolerance_);
    planForm->addRow(ruleLabel_ = new QLabel, rule_);
    auto* settleBox = settleBox_ = named<QGroupBox>("Frame_verify_settle");
    auto* settleForm = new QFormLayout(settleBox);
    settleForm->addRow(bandLabel_ = new QLabel, band_);
    settleForm->addRow(settleLabel_ = new QLabel, settle_);
    // One above the other: the window stays narrow enough for the room beside the calibration
    // frame on the smallest screen, its boxes wide enough for their values.
    auto* top = new QVBoxLayout;
    top->addWidget(planBox);
    top->addWidget(settleBox);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(asFound);
    buttons->addWidget(asLeft);
    // The stretch factor gives the result label all the spare width between the run buttons and
    // the save button.
    buttons->addWidget(result_, 1);
    buttons->addWidget(saveRecord);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Extra height is shared 3 to 2 between the points table and the runs list.
    layout->addWidget(table_, 3);
    layout->addWidget(uncertainty_);
    layout->addWidget(runsLabel_ = new QLabel);
    layout->addWidget(list_, 2);
    // Made smaller where the room beside the calibration frame is less (the smallest screen).
    resize(600, 600);
    // Called only after every widget exists, since it sets text on each of them, the combo box
    // items included.
    retranslate();

    connect(asFound, &QPushButton::clicked, this, [this] { start(RunKind::AsFound); });
    connect(asLeft, &QPushButton::clicked, this, [this] { start(RunKind::AsLeft); });
    // start and runEnded block the list's signals while they change the selection, so only the
    // engineer's own choice of a row redraws through showRun.
    connect(list_, &QListWidget::currentRowChanged, this, &VerificationWindow::showRun);
    connect(saveRecord, &QPushButton::clicked, this, &VerificationWindow::saveRecordRequested);
}

VerificationWindow::~VerificationWindow() = default;

// Rebuilds every visible text in the current language. The combo box items are set by index, in
// the order the constructor added them.
void VerificationWindow::retranslate() {
    setWindowTitle(Texts::tr("校验"));
    points_->setToolTip(Texts::tr("变送零位到变送满度之间的百分数，用逗号分开"));
    asFound_->setText(Texts::tr("来料校验"));
    asFound_->setToolTip(Texts::tr("调整之前的校验（as found）"));
    asLeft_->setText(Texts::tr("出厂校验"));
    asLeft_->setToolTip(Texts::tr("校准之后的校验（as left）"));
    saveRecord_->setText(Texts::tr("保存记录"));
    saveRecord_->setToolTip(Texts::tr("把本次校准（校验、写入板卡的数据）保存为一条校准记录"));
    table_->setHorizontalHeaderLabels(pointHeaders());
    planBox_->setTitle(Texts::tr("校验点与允差"));
    pointsLabel_->setText(Texts::tr("校验点（量程%）："));
    toleranceLabel_->setText(Texts::tr("允差（±%量程16mA）："));
    ruleLabel_->setText(Texts::tr("判定规则："));
    rule_->setItemText(0, ruleText(uncertainty::DecisionRule::Simple));
    rule_->setItemText(1, ruleText(uncertainty::DecisionRule::Guarded));
    rule_->setToolTip(
        Texts::tr("简单接受：|误差| ≤ 允差即合格。保护带接受：|误差| ≤ 允差 − U 合格，"
                  "|误差| > 允差 + U 不合格，其间为待定（U 为扩展不确定度，k=2）"));
    settleBox_->setTitle(Texts::tr("稳定判据"));
    bandLabel_->setText(Texts::tr("波动带宽（mA）："));
    settleLabel_->setText(Texts::tr("保持时间（秒）："));
    runsLabel_->setText(Texts::tr("本次校准的校验记录："));
}

void VerificationWindow::languageChanged() {
    // A run going on says so itself.
    for (int i = 0; i < list_->count() && i < static_cast<int>(runs_.size()); ++i)
        list_->item(i)->setText(runLine(runs_[static_cast<std::size_t>(i)], i + 1));
    // While the session is busy, result_ keeps the running run's progress text; otherwise the
    // selected run is redrawn. A row of -1 (no selection) is ignored by showRun.
    if (!context_.session().busy()) showRun(list_->currentRow());
}

void VerificationWindow::setInputApplier(std::unique_ptr<InputApplier> applier) {
    // The observer built in start reads applier_ only when a request arrives, so a new applier
    // serves from the next request on.
    applier_ = std::move(applier);
}

void VerificationWindow::setAccuracies(std::optional<uncertainty::StatedAccuracy> reference,
                                       std::optional<uncertainty::StatedAccuracy> meter) {
    // start copies these into each plan, so a run that is already going keeps the accuracies it
    // started with.
    referenceAccuracy_ = reference;
    meterAccuracy_ = meter;
}

void VerificationWindow::open() {
    showPlaced();
}

void VerificationWindow::place() {
    // Left of the calibration frame, down at the main buttons: over steps 1 to 6, clear of the
    // acquisitions with their values and the settled indicator (calibration mode goes on beside
    // a verification) and of the main buttons; as far below the trend (which opens left of the
    // frame at its top) as the room allows.
    const QList<const QWidget*> keepClear = keptInView(context_.controls());
    const QWidget* calibration = context_.controls().calibration.frame;
    const QWidget* buttons = context_.controls().buttons.readAll;
    // Adds the decorations to the client size: frameGeometry minus geometry is the title bar and
    // borders. So with a 600×600 client and a 610×640 frame, the wanted corner puts the frame's
    // right edge at the calibration frame's left edge and its bottom at the top of the read-all
    // button.
    const QSize frame = frameGeometry().size() - geometry().size() + size();
    const QPoint wanted(calibration->mapToGlobal(QPoint(0, 0)).x() - frame.width(),
                        buttons->mapToGlobal(QPoint(0, 0)).y() - frame.height());
    placeClear(*this, owner(), wanted, keepClear);
}

std::optional<float> VerificationWindow::rangeEnd(board::ParameterId id) {
    const board::ParameterValue& value = context_.session().board().value(id);
    // As the board stores it: a single, read back at 7 significant digits.
    if (value.valid()) return text::roundTo7(static_cast<float>(value.number));
    // An invalid value gives a message with the field's name, its text and the translated reason,
    // and returns nothing.
    context_.message(Texts::tr(kMessageNotAValue)
                         .arg(shownName(board::parameterOf(id)), QString::fromStdString(value.text),
                              i18n::translated(i18n::kMessagesContext, value.reason)));
    return std::nullopt;
}

std::optional<RunPlan> VerificationWindow::plan(RunKind kind) {
    // Each check that fails shows one message and stops here, so settings are saved only when
    // every check has passed.
    if (!context_.session().boardRead()) {
        context_.message(Texts::tr(kMessageReadAllFirst));
        return std::nullopt;
    }
    if (context_.session().calibrationMode()) {
        // Its captures are not written yet, and a power cycle would drop them from the board.
        context_.message(
            Texts::tr(kMessageCalibrationMode)
                .arg(i18n::WindowTexts::tr("校准全写并保存"), i18n::WindowTexts::tr("校准使能")));
        return std::nullopt;
    }
    // Both ends are read before either is tested, so when both are invalid each one shows its own
    // message.
    const auto zero = rangeEnd(board::ParameterId::OutputRangeZero);
    const auto full = rangeEnd(board::ParameterId::OutputRangeFullScale);
    if (!zero || !full) return std::nullopt;
    // The board keeps both as singles: its output, and the expected current, divide by their
    // difference as it holds them.
    if (*zero == *full) {
        // For example, a zero and a full scale both kept as 4 would make the span zero, so no run
        // starts.
        context_.message(
            Texts::tr(kMessageNoSpan)
                .arg(shownName(board::parameterOf(board::ParameterId::OutputRangeZero)),
                     shownName(board::parameterOf(board::ParameterId::OutputRangeFullScale)),
                     QString::fromStdString(text::generalText(*zero))));
        return std::nullopt;
    }
    const auto percents = parsePercents(points_->text());
    if (!percents) {
        context_.message(Texts::tr(kMessagePoints));
        return std::nullopt;
    }
    const auto tolerance = numberIn(tolerance_);
    if (!tolerance || !validTolerance(*tolerance)) {
        context_.message(Texts::tr(kMessageTolerance));
        return std::nullopt;
    }
    const auto band = numberIn(band_);
    if (!band || !validBand(*band)) {
        context_.message(Texts::tr(kMessageBand));
        return std::nullopt;
    }
    const auto settleS = numberIn(settle_);
    // Seconds become rounded milliseconds: 2.5 gives 2500 and 0.0004 gives 0. The -1 appears only
    // when the parse failed, and the first test refuses that case anyway.
    const int settleMs = settleS ? static_cast<int>(std::lround(*settleS * 1000.0)) : -1;
    if (!settleS || !validSettleMs(settleMs)) {
        context_.message(Texts::tr(kMessageSettle));
        return std::nullopt;
    }
    const auto rule = static_cast<uncertainty::DecisionRule>(rule_->currentData().toInt());
    // Saved before the run check in start, so the accepted values are remembered even when that
    // check then refuses the run.
    saveSettings(settings_.get(), {*tolerance, *band, settleMs, rule});

    RunPlan p;
    p.kind = kind;
    // Any board whose product type is not Temperature is planned as Pressure.
    p.product = context_.session().board().productType() == board::ProductType::Temperature
                    ? Product::Temperature
                    : Product::Pressure;
    p.range = {*zero, *full};
    p.points = planPoints(p.range, *percents, p.product);
    p.tolerancePercent = *tolerance;
    p.rule = rule;
    p.settle.bandMa = *band;
    p.settle.holdMs = settleMs;
    // Set for any board mode other than Running; runVerification then power-cycles the board
    // before the first point.
    p.restartBoard = context_.session().boardMode() != session::BoardMode::Running;
    return p;
}

void VerificationWindow::start(RunKind kind) {
    // A busy bench ignores the click without a message.
    if (context_.session().busy()) return;
    auto runPlan = plan(kind);
    if (!runPlan) return;
    // Asked only after the plan is accepted; a refusal leaves the window as it was.
    if (runCheck_ && !runCheck_(kind)) return;
    // The references' accuracies as the check has left them.
    runPlan->referenceAccuracy = referenceAccuracy_;
    runPlan->meterAccuracy = meterAccuracy_;
    // Clears the table, the uncertainty line and the selection. Signals are blocked so that
    // clearing the selection does not reach showRun.
    table_->setRowCount(0);
    uncertainty_->clear();
    list_->blockSignals(true);
    list_->clearSelection();
    list_->blockSignals(false);
    result_->setText(Texts::tr("%1进行中…").arg(runName(kind)));

    RunObserver observer;
    // runVerification calls this through job.onWindow, and passes on the worker's callback that
    // releases its wait.
    observer.ask = [this](const InputRequest& request,
                          std::function<void(const InputAnswer&)> answered) {
        applier_->request(request, std::move(answered));
    };
    observer.withdraw = [this] { applier_->withdraw(); };
    // The rule is captured when the run starts, so every row uses the plan's rule even if the
    // combo box changes meanwhile.
    observer.pointDone = [this, rule = runPlan->rule](const PointResult& point) {
        appendPoint(*table_, point, rule);
    };
    observer.reading = [this, kind](double ma) {
        result_->setText(
            Texts::tr("%1进行中… 实测 %2 mA").arg(runName(kind), QString::number(ma, 'f', 4)));
    };
    // The worker and the ending callback share this result: the worker writes it and the ending
    // callback reads it.
    auto result = std::make_shared<RunResult>();
    const bool started = context_.session().start(
        [plan = *runPlan, observer, result](session::Job& job) {
            *result = runVerification(job, plan, observer);
        },
        [this, result] {
            // Closes any question still open before the run is recorded.
            applier_->withdraw();
            runEnded(*result);
        });
    if (!started) result_->clear();  // the window is closing
}

void VerificationWindow::runEnded(const RunResult& run) {
    // The run is stored before its line is added, so number is its 1-based position and list row
    // number - 1 holds it.
    runs_.push_back(run);
    const int number = static_cast<int>(runs_.size());
    auto* item = new QListWidgetItem(runLine(run, number));
    item->setForeground(verdictColour(run.pass()));
    item->setFont(verdictFont(list_->font()));
    if (!run.message.isEmpty()) item->setToolTip(run.message);
    list_->addItem(item);
    // Blocked so that selecting the new row does not redraw the table, which pointDone already
    // filled point by point.
    list_->blockSignals(true);
    list_->setCurrentRow(number - 1);
    list_->blockSignals(false);
    result_->setText(Texts::tr("%1：%2").arg(runName(run.kind), runVerdict(run)));
    showUncertainty(run);
    emit runFinished(run);
}

void VerificationWindow::startEvent() {
    // Empties runs_ and the list together, so they keep matching by index.
    runs_.clear();
    list_->clear();
    table_->setRowCount(0);
    result_->clear();
    uncertainty_->clear();
}

void VerificationWindow::showRun(int index) {
    // Ignores -1 (no row selected) and any row that has no stored run.
    if (index < 0 || index >= static_cast<int>(runs_.size())) return;
    const RunResult& run = runs_[static_cast<std::size_t>(index)];
    table_->setRowCount(0);
    for (const PointResult& p : run.points) appendPoint(*table_, p, run.rule);
    result_->setText(Texts::tr("%1：%2").arg(runName(run.kind), runVerdict(run)));
    showUncertainty(run);
}

void VerificationWindow::showUncertainty(const RunResult& run) {
    uncertainty_->setText(uncertaintyLine(run));
    // The line turns red and bold only when the run has a ratio and uncertainty::belowMinimumRatio
    // flags it.
    const bool low =
        run.testUncertaintyRatio && uncertainty::belowMinimumRatio(*run.testUncertaintyRatio);
    uncertainty_->setStyleSheet(low ? QStringLiteral("color: #c00000; font-weight: bold;")
                                    : QString());
}

VerificationWindow* installVerificationWindow(WindowContext& context) {
    // The main window is the owner; the window opens on each click of the main verify button.
    auto* window = new VerificationWindow(context, context.window());
    QObject::connect(context.controls().buttons.verify, &QPushButton::clicked, window,
                     &VerificationWindow::open);
    return window;
}

}  // namespace vantor::ui
