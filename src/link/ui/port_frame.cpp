/*
 * Runs the port step of the main window. Picking a list entry opens that port; the scan tries port
 * numbers 1 to 255, and connect tries each listed entry. Scan and connect stop at the first port
 * whose debugger answers the version command with the supported version. All port work runs inside
 * a bench session job, and every widget change is posted back with job.onWindow. A found debugger
 * gets the caption suffix, its version, the meter read-alls and a meter reset command. A lost one
 * has all of that taken away again, and the session's connectedChanged(false) clears the version
 * label.
 */
#include "link/ui/port_frame.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "i18n/translated.h"
#include "link/debugger_commands.h"

namespace vantor::ui {
namespace {

// The pause on the job between opening a port and asking it for the version.
constexpr int kSettleMs = 20;
// The scan tries 1 to this number. Its progress follows the number tried, out of
// kScanProgressMaximum, and goes back to 0 when the scan finds a debugger, is stopped or ends.
constexpr int kLastPortNumber = 255;
constexpr int kScanProgressMaximum = 256;

// The port frame's words: PortFrameTexts::tr("…").
class PortFrameTexts {
    // Gives tr() the catalogue context "PortFrame", the same as kPortFrameContext, so the captions
    // and the status texts are translated from one context.
    Q_DECLARE_TR_FUNCTIONS(PortFrame)
};

QString captionScan() {
    return PortFrameTexts::tr("Vantor调试软件   V1.0  D220924");
}
QString captionConnect() {
    return PortFrameTexts::tr("Vantor校准软件/");
}
// Appended to the window title on connect and chopped off again by showDebuggerLost, so the two
// must stay the same text.
QString captionConnected() {
    return PortFrameTexts::tr("/已建立连接!");
}
// The status texts of the jobs, translated where they are shown.
constexpr const char* kPortFrameContext = "PortFrame";
TranslatableText statusListed() {
    return i18n::textOf(kPortFrameContext,
                        QT_TRANSLATE_NOOP("PortFrame", "扫描结束，已列举在COM列表框。"));
}
// The port number goes in as a literal argument, so only the sentence around %1 is translated.
TranslatableText statusScanning(int portNumber) {
    return i18n::textOf(kPortFrameContext,
                        QT_TRANSLATE_NOOP("PortFrame", "正在扫描本机所有可用端口，正在扫描第：%1"),
                        {literalText(std::to_string(portNumber))});
}
TranslatableText statusNoDebugger() {
    return i18n::textOf(
        kPortFrameContext,
        QT_TRANSLATE_NOOP("PortFrame", "没有找见可用端口和PX27调试工具，本次操作退出。"));
}
TranslatableText statusConnectFailed() {
    return i18n::textOf(
        kPortFrameContext,
        QT_TRANSLATE_NOOP("PortFrame", "连接失败，请检查端口是否正确，调试器是否正常！"));
}
TranslatableText statusContinue() {
    return i18n::textOf(kPortFrameContext,
                        QT_TRANSLATE_NOOP("PortFrame", "请继续点击 全部读取更新 "));
}
TranslatableText statusStopped() {
    return i18n::textOf(kPortFrameContext, QT_TRANSLATE_NOOP("PortFrame", "操作已停止。"));
}

TranslatableText connectedStatus(const QString& portText) {
    return i18n::textOf(kPortFrameContext,
                        QT_TRANSLATE_NOOP("PortFrame", "当前端口%1与调试器连接成功！"),
                        {i18n::literal(portText)});
}

TranslatableText cannotOpenStatus(int portNumber) {
    return i18n::textOf(
        kPortFrameContext,
        QT_TRANSLATE_NOOP("PortFrame", "端口%1无法打开，该端口不存在或已被其他程序占用。"),
        {literalText(std::to_string(portNumber))});
}

}  // namespace

// The buttons, timers and label are the window's own controls. The two timers are those of the
// first two service meters.
PortFrame::PortFrame(WindowContext& context, MeterReadAlls meters, QObject* parent)
    : QObject(parent),
      context_(context),
      meters_(std::move(meters)),
      list_(new PortList(context, this)),
      findButton_(context.controls().port.findPorts),
      connectButton_(context.controls().port.connect),
      timerAmp_(context.controls().service.meters[0].timer),
      timerVot_(context.controls().service.meters[1].timer),
      version_(context.controls().port.debuggerVersion) {
    connect(&context.session(), &session::BenchSession::connectedChanged, this,
            [this](bool connected) {
                // Any change to "not connected" clears the shown debugger version, whether it came
                // from a scan, a connect or a lost debugger.
                if (!connected) version_->clear();
            });
    // The list emits picked only for the engineer's or a script's pick, not for the entries that
    // jobs add or show, so a job never reopens a port this way.
    connect(list_, &PortList::picked, this, [this] { selectPort(); });
    connect(findButton_, &QPushButton::clicked, this, [this] { scanPorts(); });
    connect(connectButton_, &QPushButton::clicked, this, [this] { connectDebugger(); });
    connect(&context.session(), &session::BenchSession::debuggerLost, this,
            [this] { showDebuggerLost(); });
}

void PortFrame::showDebuggerLost() {
    // The window no longer claims a connection; the meters stop asking a port that is gone.
    QWidget& window = context_.window();
    QString caption = window.windowTitle();
    // The caption may still be in the language of the moment it was connected.
    for (const QString& suffix : {captionConnected(), QStringLiteral("/已建立连接!")}) {
        if (!caption.endsWith(suffix)) continue;
        caption.chop(suffix.size());
        break;
    }
    window.setWindowTitle(caption);
    setButtonColour(findButton_, QColor());
    setButtonColour(connectButton_, QColor());
    stopMeterTimers();
    // Last, after the meter timers have stopped.
    context_.session().setConnected(false);
}

void PortFrame::stopMeterTimers() {
    timerAmp_->stop();
    timerVot_->stop();
}

bool PortFrame::openPort(session::Job& job, int number) {
    // The port in use is closed first, so a number that cannot be opened leaves no port open.
    if (job.port() && job.port()->isOpen()) job.port()->close();
    // Without a device the link gets no port, so it cannot reopen the previous one.
    job.usePort(job.ports().create(number));
    if (job.port() && job.port()->open()) return true;
    job.showStatus(cannotOpenStatus(number));
    return false;
}

// The payload must equal kSupportedVersion exactly. A failed reply and a debugger of any other
// version both give nothing, and callers treat them as no debugger at all.
std::optional<QString> PortFrame::debuggerVersion(session::Job& job) {
    job.wait(kSettleMs);
    const link::Reply reply = job.link().send(link::kVersionCommand, link::kVersionTimeoutMs);
    if (!reply.ok() || reply.payload() != link::kSupportedVersion) return std::nullopt;
    return QString::fromStdString(reply.payload());
}

void PortFrame::showEntry(session::Job& job, int index) {
    // PortList::showEntry suppresses the pick notification, so showing the entry opens nothing
    // again.
    job.onWindow([this, index] { list_->showEntry(index); });
}

// Runs on the worker. Caption, connected state and version are posted to the window first. Both
// meter read-alls then run twice, with the connect button turned green between the two rounds, and
// the meter reset command goes out last. Its reply is not looked at.
void PortFrame::connected(session::Job& job, const QString& portText, const QString& version) {
    job.onWindow([this, version] {
        QWidget& window = context_.window();
        window.setWindowTitle(window.windowTitle() + captionConnected());
        context_.session().setConnected(true);
        version_->setText(version);
    });
    job.showStatus(connectedStatus(portText));
    const auto readMeters = [&] {
        if (meters_.ammeter) meters_.ammeter(job);
        if (meters_.voltmeter) meters_.voltmeter(job);
    };
    readMeters();
    job.onWindow([this] { setButtonColour(connectButton_, kGreen); });
    readMeters();
    job.link().send(link::kMeterResetCommand, link::kMeterResetTimeoutMs);
}

void PortFrame::selectPort() {
    const int number = PortList::portNumberOf(list_->chosenText());
    // The number is the leading decimal number of the chosen text, or 0 when the text has none.
    context_.session().start([number](session::Job& job) { openPort(job, number); });
}

void PortFrame::scanPorts() {
    // A scan while any job is running is ignored.
    if (context_.session().busy()) return;
    context_.window().setWindowTitle(captionScan());
    context_.session().setConnected(false);
    stopMeterTimers();
    list_->clearEntries();
    context_.session().start([this](session::Job& job) {
        job.onWindow([this] { list_->noteScanRunning(); });  // seen as this job ends
        job.setProgressMaximum(kScanProgressMaximum);
        if (job.port() && job.port()->isOpen()) job.port()->close();
        int listed = 0;
        for (int p = 1; p <= kLastPortNumber; ++p) {
            if (job.cancelRequested()) {
                job.showStatus(statusStopped());
                job.setProgress(0);
                return;
            }
            // Each number is only probed here. The trial port is closed and released before
            // openPort makes the same number the job's port.
            std::unique_ptr<link::SerialPort> trial = job.ports().create(p);
            if (trial && trial->open()) {
                trial->close();
                trial.reset();
                job.onWindow([this, p] { list_->addEntry(p); });
                // listed counts the entries this scan added, so it is the index of the one just
                // added.
                showEntry(job, listed++);
                openPort(job, p);
                job.showStatus(statusListed());
                // When openPort's open failed but left a port object in place, the open is tried
                // once more.
                if (job.port() && !job.port()->isOpen()) job.port()->open();
                job.onWindow([this] { setButtonColour(findButton_, kGreen); });
                // The first debugger found ends the scan. The status keeps the connected text and
                // adds the hint to continue.
                if (const auto version = debuggerVersion(job)) {
                    connected(job, QString::number(p), *version);
                    job.setProgress(0);
                    job.showStatus(joinedText(job.status(), statusContinue()));
                    return;
                }
                // No supported debugger here: the port is closed and the scan goes on with the
                // next number.
                if (job.port()) job.port()->close();
            }
            job.setProgress(p);
            job.showStatus(statusScanning(p));
        }
        // The scan ends on the last number it tried, closed: later exchanges then fail at once
        // (on most machines that number has no device) instead of waiting on a silent port.
        job.usePort(job.ports().create(kLastPortNumber));
        job.showStatus(statusNoDebugger());
        job.setProgress(0);
    });
}

void PortFrame::connectDebugger() {
    // Connect is ignored while any job runs.
    if (context_.session().busy()) return;
    stopMeterTimers();
    context_.setStatus(QString());
    context_.window().setWindowTitle(captionConnect());
    context_.session().setConnected(false);
    // The entries are copied into the job, so changes the window makes to the list meanwhile do
    // not change which ports are tried.
    const QStringList entries = list_->entries();
    context_.session().start([this, entries](session::Job& job) {
        for (int i = 0; i < entries.size(); ++i) {
            if (job.cancelRequested()) {
                job.showStatus(statusStopped());
                return;
            }
            showEntry(job, i);
            // Entries whose port cannot be opened are skipped; openPort has already shown why.
            if (!openPort(job, PortList::portNumberOf(entries[i]))) continue;
            if (const auto version = debuggerVersion(job)) {
                connected(job, entries[i], *version);
                return;
            }
        }
        // Reached only when no entry answered. A stopped connect returns earlier, without this
        // failure status.
        job.onWindow([this] { setButtonColour(connectButton_, QColor()); });
        job.showStatus(statusConnectFailed());
    });
}

PortFrame* installPortFrame(WindowContext& context, MeterReadAlls meters) {
    // Parented to the window, which deletes it with itself.
    return new PortFrame(context, std::move(meters), &context.window());
}

}  // namespace vantor::ui
