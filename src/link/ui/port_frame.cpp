#include "link/ui/port_frame.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

#include "i18n/translated.h"
#include "link/debugger_commands.h"
#include "link/port_watcher.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

constexpr int kSettleMs = 20;
constexpr int kLastPortNumber = 255;
constexpr int kScanProgressMaximum = 256;
// The item role that holds a listed port's device and adapter.
constexpr int kDetailsRole = Qt::UserRole + 1;

// The port frame's words: PortFrameTexts::tr("…").
class PortFrameTexts {
    Q_DECLARE_TR_FUNCTIONS(PortFrame)
};

QString captionScan() {
    return PortFrameTexts::tr("Vantor调试软件   V1.0  D220924");
}
QString captionConnect() {
    return PortFrameTexts::tr("Vantor校准软件/");
}
QString captionConnected() {
    return PortFrameTexts::tr("/已建立连接!");
}
// The status texts of the jobs, translated where they are shown.
constexpr const char* kPortFrameContext = "PortFrame";
TranslatableText statusListed() {
    return i18n::textOf(kPortFrameContext,
                        QT_TRANSLATE_NOOP("PortFrame", "扫描结束，已列举在COM列表框。"));
}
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

// The port number a list text names: its leading decimal number, 0 when there is none.
int portNumberOf(const QString& text) {
    return text::toInt32(text::leadingNumber(text.toStdString())).value_or(0);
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

// The list's popup shows each port number with its device and adapter; the entry's own text,
// which the port is chosen by, stays the number.
class PortItemDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString details = index.data(kDetailsRole).toString();
        if (!details.isEmpty()) option->text += QStringLiteral("   ") + details;
    }
};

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
      com_(context.controls().port.ports),
      findButton_(context.controls().port.findPorts),
      connectButton_(context.controls().port.connect),
      timerAmp_(context.controls().service.meters[0].timer),
      timerVot_(context.controls().service.meters[1].timer),
      details_(context.controls().port.details),
      version_(context.controls().port.debuggerVersion) {
    com_->setItemDelegate(new PortItemDelegate(com_));
    details_->installEventFilter(this);
    connect(com_, &QComboBox::currentTextChanged, this, [this] { showChosenPort(); });
    if (const link::CatalogueOptions* catalogue = context.session().ports().catalogueOptions()) {
        watcher_ = new link::PortWatcher(*catalogue, this);
        connect(watcher_, &link::PortWatcher::changed, this, [this] { listPorts(); });
    }
    // A scan fills the list on the worker: its entries get their details once it is over, and
    // an adapter that came or went meanwhile is listed then. After a scan the folders are looked
    // at afresh, as it may have found an adapter before the watch did; other jobs leave the
    // looking to the watch and its poll.
    connect(&context.session(), &session::BenchSession::jobEnded, this, [this] {
        if (watcher_ && std::exchange(scanRan_, false)) watcher_->refresh();
        if (std::exchange(listPending_, false))
            listPorts();
        else
            showDetails();
    });
    connect(&context.session(), &session::BenchSession::connectedChanged, this,
            [this](bool connected) {
                if (!connected) version_->clear();
            });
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

std::optional<QString> PortFrame::debuggerVersion(session::Job& job) {
    job.wait(kSettleMs);
    const link::Reply reply = job.link().send(link::kVersionCommand, link::kVersionTimeoutMs);
    if (!reply.ok() || reply.payload() != link::kSupportedVersion) return std::nullopt;
    return QString::fromStdString(reply.payload());
}

void PortFrame::showEntry(session::Job& job, int index) {
    job.onWindow([this, index] {
        SelectionGuard guard(selecting_);
        com_->setCurrentIndex(index);
    });
}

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
    const int number = portNumberOf(com_->currentText());
    context_.session().start([number](session::Job& job) { openPort(job, number); });
}

void PortFrame::scanPorts() {
    if (context_.session().busy()) return;
    context_.window().setWindowTitle(captionScan());
    context_.session().setConnected(false);
    stopMeterTimers();
    {
        SelectionGuard guard(selecting_);
        com_->clear();
    }
    context_.session().start([this](session::Job& job) {
        job.onWindow([this] { scanRan_ = true; });  // seen as this job ends
        job.setProgressMaximum(kScanProgressMaximum);
        if (job.port() && job.port()->isOpen()) job.port()->close();
        int listed = 0;
        for (int p = 1; p <= kLastPortNumber; ++p) {
            if (job.cancelRequested()) {
                job.showStatus(statusStopped());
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
                job.showStatus(statusListed());
                if (job.port() && !job.port()->isOpen()) job.port()->open();
                job.onWindow([this] { setButtonColour(findButton_, kGreen); });
                if (const auto version = debuggerVersion(job)) {
                    connected(job, QString::number(p), *version);
                    job.setProgress(0);
                    job.showStatus(joinedText(job.status(), statusContinue()));
                    return;
                }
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
    if (context_.session().busy()) return;
    stopMeterTimers();
    context_.setStatus(QString());
    context_.window().setWindowTitle(captionConnect());
    context_.session().setConnected(false);
    QStringList entries;
    for (int i = 0; i < com_->count(); ++i) entries << com_->itemText(i);
    context_.session().start([this, entries](session::Job& job) {
        for (int i = 0; i < entries.size(); ++i) {
            if (job.cancelRequested()) {
                job.showStatus(statusStopped());
                return;
            }
            showEntry(job, i);
            if (!openPort(job, portNumberOf(entries[i]))) continue;
            if (const auto version = debuggerVersion(job)) {
                connected(job, entries[i], *version);
                return;
            }
        }
        job.onWindow([this] { setButtonColour(connectButton_, QColor()); });
        job.showStatus(statusConnectFailed());
    });
}

const link::PortDetails* PortFrame::detailsOf(int number) const {
    if (!watcher_) return nullptr;
    const auto& ports = watcher_->ports();
    const auto it = std::find_if(ports.begin(), ports.end(), [number](const link::PortDetails& p) {
        return p.number == number;
    });
    return it == ports.end() ? nullptr : &*it;
}

QString PortFrame::detailsLine(int number) const {
    const link::PortDetails* details = detailsOf(number);
    if (!details) return {};
    QString line = link::detailsText(*details);
    if (!details->present) line += PortFrameTexts::tr("（未接入）");
    return line;
}

void PortFrame::listPorts() {
    // The scan owns the list while it runs.
    if (context_.session().busy()) {
        listPending_ = true;
        return;
    }
    SelectionGuard guard(selecting_);
    const int chosen = com_->currentIndex();
    const QString chosenText = com_->currentText();
    // Ports that went away leave the list, but never the chosen one.
    for (int i = com_->count() - 1; i >= 0; --i) {
        const link::PortDetails* details = detailsOf(portNumberOf(com_->itemText(i)));
        if (i != chosen && (!details || !details->present)) com_->removeItem(i);
    }
    for (const link::PortDetails& port : watcher_->ports()) {
        const QString text = QString::number(port.number);
        if (!port.present || com_->findText(text) >= 0) continue;
        int at = 0;
        while (at < com_->count() && portNumberOf(com_->itemText(at)) < port.number) ++at;
        com_->insertItem(at, text);
    }
    // A list that showed no choice still shows none.
    if (chosen < 0 && com_->currentIndex() >= 0) {
        com_->setCurrentIndex(-1);
        com_->setEditText(chosenText);
    }
    showDetails();
}

void PortFrame::showDetails() {
    for (int i = 0; i < com_->count(); ++i) {
        const QString line = detailsLine(portNumberOf(com_->itemText(i)));
        com_->setItemData(i, line, kDetailsRole);
        com_->setItemData(i, line.isEmpty() ? QVariant() : QVariant(line), Qt::ToolTipRole);
    }
    // The popup is wide enough for the details.
    com_->view()->setMinimumWidth(com_->view()->sizeHintForColumn(0));
    showChosenPort();
}

void PortFrame::showChosenPort() {
    const QString text = com_->currentText();
    const QString line = text.isEmpty() ? QString() : detailsLine(portNumberOf(text));
    details_->setToolTip(line);
    // A long device or adapter name ends in "…" rather than leaving the label; the tooltip
    // holds it whole.
    details_->setText(details_->fontMetrics().elidedText(line, Qt::ElideMiddle,
                                                         details_->contentsRect().width()));
}

bool PortFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == details_) {
        if (event->type() == QEvent::LanguageChange) showDetails();
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            showChosenPort();
    }
    return QObject::eventFilter(watched, event);
}

PortFrame* installPortFrame(WindowContext& context, MeterReadAlls meters) {
    return new PortFrame(context, std::move(meters), &context.window());
}

}  // namespace vantor::ui
