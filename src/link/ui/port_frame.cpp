#include "link/ui/port_frame.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "link/debugger_commands.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

const QString kCaptionScan = QStringLiteral("Vantor调试软件   V1.0  D220924");
const QString kCaptionConnect = QStringLiteral("Vantor校准软件/");
const QString kCaptionConnected = QStringLiteral("/已建立连接!");
const QString kStatusListed = QStringLiteral("扫描结束，已列举在COM列表框。");
const QString kStatusScanning = QStringLiteral("正在扫描本机所有可用端口，正在扫描第：");
const QString kStatusNoDebugger = QStringLiteral("没有找见可用端口和PX27调试工具，本次操作退出。");
const QString kStatusConnectFailed =
    QStringLiteral("连接失败，请检查端口是否正确，调试器是否正常！");
const QString kStatusContinue = QStringLiteral("请继续点击 全部读取更新 ");
const QString kStatusStopped = QStringLiteral("操作已停止。");
constexpr int kSettleMs = 20;
constexpr int kLastPortNumber = 255;
constexpr int kScanProgressMaximum = 256;

// The port number a list text names: its leading decimal number, 0 when there is none.
int portNumberOf(const QString& text) {
    return text::toInt32(text::leadingNumber(text.toStdString())).value_or(0);
}

QString connectedStatus(const QString& portText) {
    return QStringLiteral("当前端口") + portText + QStringLiteral("与调试器连接成功！");
}

QString cannotOpenStatus(int portNumber) {
    return QStringLiteral("端口%1无法打开，该端口不存在或已被其他程序占用。").arg(portNumber);
}

// Runs a change of `Com` without its own selection notification.
class SelectionGuard {
  public:
    explicit SelectionGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~SelectionGuard() { flag_ = old_; }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

  private:
    bool& flag_;
    bool old_;
};

}  // namespace

PortFrame::PortFrame(WindowContext& context, MeterReadAlls meters, QObject* parent)
    : QObject(parent),
      context_(context),
      meters_(std::move(meters)),
      com_(context.find<QComboBox>(QStringLiteral("Com"))),
      findButton_(context.find<QPushButton>(QStringLiteral("Command1_find_com"))),
      connectButton_(context.find<QPushButton>(QStringLiteral("Command_LJ_EVM"))),
      timerAmp_(context.find<QTimer>(QStringLiteral("Timer_amp"))),
      timerVot_(context.find<QTimer>(QStringLiteral("Timer_VOT"))) {
    // A pick that changes the entry, a typed entry name or a script's pick.
    connect(com_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || selecting_) return;
        pickedIndex_ = index;
        selectPort();
    });
    // Picking the entry already shown gives no change notification; it reopens that port.
    connect(com_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || selecting_) return;
        if (index == pickedIndex_) {
            pickedIndex_ = -1;  // this very pick opened it already
            return;
        }
        selectPort();
    });
    connect(findButton_, &QPushButton::clicked, this, [this] { scanPorts(); });
    connect(connectButton_, &QPushButton::clicked, this, [this] { connectDebugger(); });
    connect(&context.session(), &session::BenchSession::debuggerLost, this,
            [this] { showDebuggerLost(); });
}

void PortFrame::showDebuggerLost() {
    // The window no longer claims a connection; the meters stop asking a port that is gone.
    QWidget& window = context_.window();
    QString caption = window.windowTitle();
    if (caption.endsWith(kCaptionConnected)) caption.chop(kCaptionConnected.size());
    window.setWindowTitle(caption);
    setButtonColour(findButton_, QColor());
    setButtonColour(connectButton_, QColor());
    stopMeterTimers();
    context_.session().setConnected(false);
}

void PortFrame::stopMeterTimers() {
    timerAmp_->stop();
    timerVot_->stop();
}

bool PortFrame::openPort(session::Job& job, int number) {
    if (job.port() && job.port()->isOpen()) job.port()->close();
    // Without a device the link gets no port, so it cannot reopen the previous one.
    job.usePort(job.ports().create(number));
    if (job.port() && job.port()->open()) return true;
    job.showStatus(cannotOpenStatus(number));
    return false;
}

bool PortFrame::debuggerAnswers(session::Job& job) {
    job.wait(kSettleMs);
    const link::Reply reply = job.link().send(link::kVersionCommand, link::kVersionTimeoutMs);
    return reply.ok() && reply.payload() == link::kSupportedVersion;
}

void PortFrame::showEntry(session::Job& job, int index) {
    job.onWindow([this, index] {
        SelectionGuard guard(selecting_);
        com_->setCurrentIndex(index);
    });
}

void PortFrame::connected(session::Job& job, const QString& portText) {
    job.onWindow([this] {
        QWidget& window = context_.window();
        window.setWindowTitle(window.windowTitle() + kCaptionConnected);
        context_.session().setConnected(true);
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
    const int number = portNumberOf(com_->currentText());
    context_.session().start([number](session::Job& job) { openPort(job, number); });
}

void PortFrame::scanPorts() {
    if (context_.session().busy()) return;
    context_.window().setWindowTitle(kCaptionScan);
    context_.session().setConnected(false);
    stopMeterTimers();
    {
        SelectionGuard guard(selecting_);
        com_->clear();
    }
    context_.session().start([this](session::Job& job) {
        job.setProgressMaximum(kScanProgressMaximum);
        if (job.port() && job.port()->isOpen()) job.port()->close();
        int listed = 0;
        for (int p = 1; p <= kLastPortNumber; ++p) {
            if (job.cancelRequested()) {
                job.showStatus(kStatusStopped);
                job.setProgress(0);
                return;
            }
            std::unique_ptr<link::SerialPort> trial = job.ports().create(p);
            if (trial && trial->open()) {
                trial->close();
                trial.reset();
                job.onWindow([this, p] {
                    SelectionGuard guard(selecting_);
                    com_->addItem(QString::number(p));
                });
                showEntry(job, listed++);
                openPort(job, p);
                job.showStatus(kStatusListed);
                if (job.port() && !job.port()->isOpen()) job.port()->open();
                job.onWindow([this] { setButtonColour(findButton_, kGreen); });
                if (debuggerAnswers(job)) {
                    connected(job, QString::number(p));
                    job.setProgress(0);
                    job.showStatus(job.status() + kStatusContinue);
                    return;
                }
                if (job.port()) job.port()->close();
            }
            job.setProgress(p);
            job.showStatus(kStatusScanning + QString::number(p));
        }
        // The scan ends on the last number it tried, closed: later exchanges then fail at once
        // (on most machines that number has no device) instead of waiting on a silent port.
        job.usePort(job.ports().create(kLastPortNumber));
        job.showStatus(kStatusNoDebugger);
        job.setProgress(0);
    });
}

void PortFrame::connectDebugger() {
    if (context_.session().busy()) return;
    stopMeterTimers();
    context_.setStatus(QString());
    context_.window().setWindowTitle(kCaptionConnect);
    context_.session().setConnected(false);
    QStringList entries;
    for (int i = 0; i < com_->count(); ++i) entries << com_->itemText(i);
    context_.session().start([this, entries](session::Job& job) {
        for (int i = 0; i < entries.size(); ++i) {
            if (job.cancelRequested()) {
                job.showStatus(kStatusStopped);
                return;
            }
            showEntry(job, i);
            if (!openPort(job, portNumberOf(entries[i]))) continue;
            if (debuggerAnswers(job)) {
                connected(job, entries[i]);
                return;
            }
        }
        job.onWindow([this] { setButtonColour(connectButton_, QColor()); });
        job.showStatus(kStatusConnectFailed);
    });
}

PortFrame* installPortFrame(WindowContext& context, MeterReadAlls meters) {
    return new PortFrame(context, std::move(meters), &context.window());
}

}  // namespace vantor::ui
