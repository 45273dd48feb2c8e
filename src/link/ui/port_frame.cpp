#include "link/ui/port_frame.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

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
      link_(context.services().link),
      meters_(std::move(meters)),
      com_(context.find<QComboBox>(QStringLiteral("Com"))),
      findButton_(context.find<QPushButton>(QStringLiteral("Command1_find_com"))),
      connectButton_(context.find<QPushButton>(QStringLiteral("Command_LJ_EVM"))),
      progress_(context.find<QProgressBar>(QStringLiteral("ProgressBar"))),
      timerAmp_(context.find<QTimer>(QStringLiteral("Timer_amp"))),
      timerVot_(context.find<QTimer>(QStringLiteral("Timer_VOT"))) {
    // A pick that changes the entry, a typed entry name or a script's pick.
    connect(com_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !selecting_) Com_Click();
    });
    // Picking the entry already shown gives no change notification; reopen it unless it is
    // the port that was just opened for this very pick.
    connect(com_, &QComboBox::activated, this, [this](int index) {
        const bool justOpened =
            port_ && port_->isOpen() && portNumber_ == portNumberOf(com_->itemText(index));
        if (index >= 0 && !justOpened) Com_Click();
    });
    connect(findButton_, &QPushButton::clicked, this, [this] { Command1_find_com_Click(); });
    connect(connectButton_, &QPushButton::clicked, this, [this] { Command_LJ_EVM_Click(); });
    link_.setPortLostHandler([this] { portLost(); });
}

PortFrame::~PortFrame() {
    // The link must not keep a pointer to the port this frame owns, nor call back into it.
    if (link_.port() == port_.get()) link_.setPort(nullptr);
    link_.setPortLostHandler({});
}

void PortFrame::portLost() {
    // The window no longer claims a connection; the meters stop asking a port that is gone.
    QWidget& window = context_.window();
    QString caption = window.windowTitle();
    if (caption.endsWith(kCaptionConnected)) caption.chop(kCaptionConnected.size());
    window.setWindowTitle(caption);
    setButtonColour(findButton_, QColor());
    setButtonColour(connectButton_, QColor());
    stopMeterTimers();
    context_.setStatus(kStatusDebuggerLost);
    emit debuggerLost();
}

bool PortFrame::Com_Click() {
    if (port_ && port_->isOpen()) port_->close();
    const int number = portNumberOf(com_->currentText());
    usePort(number);
    if (port_ && port_->open()) return true;
    context_.setStatus(cannotOpenStatus(number));
    return false;
}

void PortFrame::usePort(int number) {
    if (port_) port_->close();
    std::unique_ptr<link::SerialPort> port = context_.services().ports.create(number);
    // Without a device the link gets no port, so it cannot reopen the previous one.
    link_.setPort(port.get());
    port_ = std::move(port);
    portNumber_ = number;
}

bool PortFrame::selectEntry(int index) {
    {
        SelectionGuard guard(selecting_);
        com_->setCurrentIndex(index);
    }
    return Com_Click();
}

bool PortFrame::isDebugger() {
    context_.sleepMs(kSettleMs);
    return link_.Comm_Send(link::kVersionCommand, link::kVersionTimeoutMs) ==
           link::kSupportedVersion;
}

void PortFrame::stopMeterTimers() {
    timerAmp_->stop();
    timerVot_->stop();
}

void PortFrame::connected() {
    QWidget& window = context_.window();
    window.setWindowTitle(window.windowTitle() + kCaptionConnected);
    context_.setStatus(connectedStatus(com_->currentText()));
    const auto readMeters = [this] {
        if (meters_.ammeter) meters_.ammeter();
        if (meters_.voltmeter) meters_.voltmeter();
    };
    readMeters();
    setButtonColour(connectButton_, kGreen);
    readMeters();
    link_.PC_COMMAND("AVS_MA0", 800);
}

void PortFrame::Command1_find_com_Click() {
    context_.window().setWindowTitle(kCaptionScan);
    stopMeterTimers();
    progress_->setMaximum(kScanProgressMaximum);
    {
        SelectionGuard guard(selecting_);
        com_->clear();
    }
    if (port_ && port_->isOpen()) port_->close();

    for (int p = 1; p <= kLastPortNumber; ++p) {
        std::unique_ptr<link::SerialPort> trial = context_.services().ports.create(p);
        if (trial && trial->open()) {
            trial->close();
            trial.reset();
            {
                SelectionGuard guard(selecting_);
                com_->addItem(QString::number(p));
            }
            selectEntry(com_->count() - 1);
            context_.setStatus(kStatusListed);
            if (port_ && !port_->isOpen()) port_->open();
            setButtonColour(findButton_, kGreen);
            if (isDebugger()) {
                connected();
                progress_->setValue(0);
                context_.setStatus(context_.status() + kStatusContinue);
                return;
            }
            if (port_) port_->close();
        }
        progress_->setValue(p);
        context_.setStatus(kStatusScanning + QString::number(p));
    }
    // The scan ends on the last number it tried, closed: later exchanges then fail at once
    // (on most machines that number has no device) instead of waiting on a silent port.
    usePort(kLastPortNumber);
    context_.setStatus(kStatusNoDebugger);
    progress_->setValue(0);
}

void PortFrame::Command_LJ_EVM_Click() {
    stopMeterTimers();
    context_.setStatus(QString());
    context_.window().setWindowTitle(kCaptionConnect);
    for (int i = 0; i < com_->count(); ++i) {
        if (!selectEntry(i)) continue;
        if (isDebugger()) {
            connected();
            return;
        }
    }
    setButtonColour(connectButton_, QColor());
    context_.setStatus(kStatusConnectFailed);
}

PortFrame* installPortFrame(WindowContext& context, MeterReadAlls meters) {
    return new PortFrame(context, std::move(meters), &context.window());
}

}  // namespace vantor::ui
