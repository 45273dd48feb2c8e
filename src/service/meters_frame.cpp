/*
 * Runs the service page's ammeter and voltmeter frames. Each button's click and each timer's tick
 * becomes a job of the bench session. The job sends text commands built from the meter's prefix
 * and a point name, and shows the replies in the meter's boxes through onWindow. The constructor
 * fills one Boxes entry per meter from the window's controls and connects the buttons and both
 * timers. A read all starts that meter's timer once its values are shown. Ticks run as Tick jobs,
 * so the session drops them while any job is on its way.
 */
#include "service/meters_frame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "i18n/translated.h"
#include "link/debugger_commands.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

// Indexed by Point, so its order must match the enum; for example, the voltmeter's DSL gives the
// command "V_DSL".
constexpr std::array<const char*, 4> kPointNames = {"ADL", "ADH", "DSL", "DSH"};
// How long a write all's job waits after the save command before it ends, so no other job's
// exchange starts before then.
constexpr int kAfterSaveMs = 50;
// The service page's index in the window's tabs; off that page the ticks skip the ADC readings.
constexpr int kServicePage = 0;
const char* const kLiveValuePattern = "0.000";
// Only marked for translation here; i18n::messageText translates it when it is shown.
const QString kStatusStopped = QStringLiteral(QT_TRANSLATE_NOOP("Messages", "操作已停止。"));

using session::Job;

}  // namespace

MetersFrame::MetersFrame(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      amp_(context.controls().calibration.loopCurrent),
      tabs_(context.controls().tabs) {
    // Indexed by Meter: the ammeter's commands start with "A" and its timer gets 300 ms, the
    // voltmeter's "V" and 200 ms, set when a read all ends.
    const std::array<QString, 2> prefixes = {QStringLiteral("A"), QStringLiteral("V")};
    const std::array<int, 2> intervals = {300, 200};
    for (std::size_t m = 0; m < meters_.size(); ++m) {
        const MeterControls& controls = context.controls().service.meters[m];
        Boxes& b = meters_[m];
        b.prefix = prefixes[m];
        b.points = controls.points;
        b.adc = controls.counts;
        b.adp = controls.live;
        b.timer = controls.timer;
        b.interval = intervals[m];
        // The cast holds because meters_ is indexed in Meter order, Ammeter 0 and Voltmeter 1.
        connectButtons(static_cast<Meter>(m), controls);
    }
    connect(meters_[Ammeter].timer, &QTimer::timeout, this, [this] { ammeterTick(); });
    connect(meters_[Voltmeter].timer, &QTimer::timeout, this, [this] { voltmeterTick(); });
}

void MetersFrame::connectButtons(Meter meter, const MeterControls& controls) {
    // A generic lambda, so each handler keeps its own lambda type when it is handed to connect.
    const auto onClick = [this](QPushButton* b, auto handler) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    onClick(controls.readAll, [this, meter] { readAll(meter); });
    onClick(controls.writeAll, [this, meter] { writeAll(meter); });
    onClick(controls.captureLow, [this, meter] { capture(meter, ADL); });
    onClick(controls.captureHigh, [this, meter] { capture(meter, ADH); });
    for (Point point : {ADL, ADH, DSL, DSH})
        onClick(controls.writePoint[point], [this, meter, point] { writeOne(meter, point); });
}

// On the worker: returns only once the link's send has returned, with the reply's shown text.
QString MetersFrame::send(Job& job, const QString& command, int timeoutMs) {
    return QString::fromStdString(job.link().send(command.toStdString(), timeoutMs).shown());
}

// Line edits belong to the window's thread, so the text is set through a posted change that holds
// its own copy of the text.
void MetersFrame::show(Job& job, QLineEdit* box, const QString& text) {
    job.onWindow([box, text] { box->setText(text); });
}

bool MetersFrame::onServicePage() const {
    return tabs_->currentIndex() == kServicePage;
}

// One exchange per point in Point order, then the live value. The timer is started through
// onWindow, which keeps QTimer calls on the window's thread.
void MetersFrame::readAllWork(Job& job, Meter meter) {
    Boxes& b = meters_[meter];
    for (Point point : {ADL, ADH, DSL, DSH}) {
        // The ammeter's zero point is read with a shorter time-out than the other values.
        const int timeout = meter == Ammeter && point == ADL ? link::kAmmeterZeroReadTimeoutMs
                                                             : link::kMeterTimeoutMs;
        // For example, the ammeter's ADH gives "A_ADH".
        show(job, b.points[point],
             send(job, b.prefix + QLatin1Char('_') + QLatin1String(kPointNames[point]), timeout));
    }
    show(job, b.adp, send(job, b.prefix + QStringLiteral("_ADP"), link::kMeterTimeoutMs));
    job.onWindow([timer = b.timer, interval = b.interval] {
        timer->setInterval(interval);
        timer->start();
    });
}

void MetersFrame::readAll(Meter meter) {
    context_.session().start([this, meter](Job& job) { readAllWork(job, meter); });
}

void MetersFrame::writePoint(Job& job, Meter meter, Point point, const QString& value) {
    Boxes& b = meters_[meter];
    // For example, the voltmeter's DSH with "1.5" gives "W_V_DSH=1.5"; the box then shows the
    // debugger's reply in place of the typed value.
    const QString command = QStringLiteral("W_") + b.prefix + QLatin1Char('_') +
                            QLatin1String(kPointNames[point]) + QLatin1Char('=') + value;
    show(job, b.points[point], send(job, command, link::kMeterTimeoutMs));
}

void MetersFrame::writeOne(Meter meter, Point point) {
    // Read on the window's thread before the job starts; the worker must not touch the line edit.
    const QString value = meters_[meter].points[point]->text();
    context_.session().start(
        [this, meter, point, value](Job& job) { writePoint(job, meter, point, value); });
}

void MetersFrame::writeAll(Meter meter) {
    std::array<QString, 4> values;
    // All four values are taken at the click, so later edits don't change what is written.
    for (Point point : {ADL, ADH, DSL, DSH}) values[point] = meters_[meter].points[point]->text();
    context_.session().start([this, meter, values](Job& job) {
        for (Point point : {ADL, ADH, DSL, DSH}) {
            // Checked before each point: a stop leaves the points already written and skips the
            // save.
            if (job.cancelRequested()) {
                job.showStatus(i18n::messageText(kStatusStopped));
                return;
            }
            writePoint(job, meter, point, values[point]);
        }
        // The save's reply is shown as the status untranslated, as the debugger sent it.
        job.showStatus(
            literalText(job.link().send(link::kMeterSaveCommand, link::kMeterTimeoutMs).shown()));
        job.wait(kAfterSaveMs);
    });
}

// The point is ADL or ADH from connectButtons; the box gets the meter's raw "_ADC" reply.
void MetersFrame::capture(Meter meter, Point point) {
    context_.session().start([this, meter, point](Job& job) {
        Boxes& b = meters_[meter];
        show(job, b.points[point],
             send(job, b.prefix + QStringLiteral("_ADC"), link::kMeterTimeoutMs));
    });
}

void MetersFrame::ammeterTick() {
    // Read on the window's thread before the job starts, as the tab widget must not be touched
    // from the worker.
    const bool servicePage = onServicePage();
    context_.session().start(
        [this, servicePage](Job& job) {
            Boxes& b = meters_[Ammeter];
            // Off the service page only the ADC reading is skipped; the loop current is read on
            // every tick because it also feeds the main page.
            if (servicePage)
                show(job, b.adc, send(job, QStringLiteral("A_ADC"), link::kMeterTimeoutMs));
            const std::string live =
                job.link().send(link::kLoopCurrentCommand, link::kMeterTimeoutMs).shown();
            const QString shown = QString::fromStdString(text::formatText(live, kLiveValuePattern));
            // The live box gets the formatted reading, and the main page's box copies it from
            // there.
            job.onWindow([adp = b.adp, amp = amp_, shown] {
                adp->setText(shown);
                amp->setText(adp->text());
            });
        },
        {}, session::BenchSession::Kind::Tick);
}

void MetersFrame::voltmeterTick() {
    // The voltmeter has nothing to show off the service page, so its tick starts no job at all.
    if (!onServicePage()) return;
    context_.session().start(
        [this](Job& job) {
            show(job, meters_[Voltmeter].adc,
                 send(job, QStringLiteral("V_ADC"), link::kVoltmeterTickTimeoutMs));
        },
        {}, session::BenchSession::Kind::Tick);
}

// The window is the parent, so it owns the returned object.
MetersFrame* installMetersFrame(WindowContext& context) {
    return new MetersFrame(context, &context.window());
}

}  // namespace vantor::ui
