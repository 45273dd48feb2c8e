#include "service/meters_frame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "text/number_text.h"

namespace vantor::ui {
namespace {

constexpr std::array<const char*, 4> kPointNames = {"ADL", "ADH", "DSL", "DSH"};
constexpr int kTimeoutMs = 400;
// The ammeter's zero point is read with a shorter time-out than the other values.
constexpr int kAmmeterZeroReadTimeoutMs = 300;
constexpr int kVoltmeterTickTimeoutMs = 500;
constexpr int kAfterSaveMs = 50;
constexpr int kServicePage = 0;
const QString kSave = QStringLiteral("A_V_SAVE!");
const char* const kLiveValuePattern = "0.000";

}  // namespace

MetersFrame::MetersFrame(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      amp_(context.find<QLineEdit>(QStringLiteral("Text_AMP"))),
      tabs_(context.find<QTabWidget>(QStringLiteral("SSTab1"))) {
    const std::array<QString, 2> prefixes = {QStringLiteral("A"), QStringLiteral("V")};
    const std::array<QString, 2> timers = {QStringLiteral("Timer_amp"),
                                           QStringLiteral("Timer_VOT")};
    const std::array<int, 2> intervals = {300, 200};
    for (std::size_t m = 0; m < meters_.size(); ++m) {
        Boxes& b = meters_[m];
        b.prefix = prefixes[m];
        for (std::size_t p = 0; p < kPointNames.size(); ++p)
            b.points[p] = context.find<QLineEdit>(
                QStringLiteral("Text_%1_%2").arg(b.prefix, QLatin1String(kPointNames[p])));
        b.adc = context.find<QLineEdit>(QStringLiteral("Text_%1_ADC").arg(b.prefix));
        b.adp = context.find<QLineEdit>(QStringLiteral("Text_%1_ADP").arg(b.prefix));
        b.timer = context.find<QTimer>(timers[m]);
        b.interval = intervals[m];
        connectButtons(static_cast<Meter>(m));
    }
    connect(meters_[Ammeter].timer, &QTimer::timeout, this, [this] { Timer_amp_Timer(); });
    connect(meters_[Voltmeter].timer, &QTimer::timeout, this, [this] { Timer_VOT_Timer(); });
}

void MetersFrame::connectButtons(Meter meter) {
    const QString& p = meters_[meter].prefix;
    const auto button = [&](const QString& pattern) {
        return context_.find<QPushButton>(pattern.arg(p));
    };
    const auto onClick = [this](QPushButton* b, auto handler) {
        connect(b, &QPushButton::clicked, this, handler);
    };
    onClick(button(QStringLiteral("Command_%1_READ")), [this, meter] { readAll(meter); });
    onClick(button(QStringLiteral("Command_%1_WRITE")), [this, meter] { writeAll(meter); });
    onClick(button(QStringLiteral("Command_CJ_%1_ADL")), [this, meter] { capture(meter, ADL); });
    onClick(button(QStringLiteral("Command_CJ_%1_ADH")), [this, meter] { capture(meter, ADH); });
    for (Point point : {ADL, ADH, DSL, DSH}) {
        const QString name = QStringLiteral("Command_WR_%1_") + QLatin1String(kPointNames[point]);
        onClick(button(name), [this, meter, point] { writeOne(meter, point); });
    }
}

QString MetersFrame::send(const QString& command, int timeoutMs) {
    return QString::fromStdString(
        context_.services().link.Comm_Send(command.toStdString(), timeoutMs));
}

bool MetersFrame::onServicePage() const {
    return tabs_->currentIndex() == kServicePage;
}

void MetersFrame::readAll(Meter meter) {
    Boxes& b = meters_[meter];
    for (Point point : {ADL, ADH, DSL, DSH}) {
        const int timeout =
            meter == Ammeter && point == ADL ? kAmmeterZeroReadTimeoutMs : kTimeoutMs;
        b.points[point]->setText(
            send(b.prefix + QLatin1Char('_') + QLatin1String(kPointNames[point]), timeout));
    }
    b.adp->setText(send(b.prefix + QStringLiteral("_ADP"), kTimeoutMs));
    b.timer->setInterval(b.interval);
    b.timer->start();
}

void MetersFrame::writeOne(Meter meter, Point point) {
    Boxes& b = meters_[meter];
    QLineEdit* box = b.points[point];
    const QString command = QStringLiteral("W_") + b.prefix + QLatin1Char('_') +
                            QLatin1String(kPointNames[point]) + QLatin1Char('=') + box->text();
    box->setText(send(command, kTimeoutMs));
}

void MetersFrame::writeAll(Meter meter) {
    for (Point point : {ADL, ADH, DSL, DSH}) writeOne(meter, point);
    context_.setStatus(send(kSave, kTimeoutMs));
    context_.sleepMs(kAfterSaveMs);
}

void MetersFrame::capture(Meter meter, Point point) {
    Boxes& b = meters_[meter];
    b.points[point]->setText(send(b.prefix + QStringLiteral("_ADC"), kTimeoutMs));
}

void MetersFrame::Timer_amp_Timer() {
    Boxes& b = meters_[Ammeter];
    if (onServicePage()) b.adc->setText(send(QStringLiteral("A_ADC"), kTimeoutMs));
    const std::string live = send(QStringLiteral("A_ADP"), kTimeoutMs).toStdString();
    b.adp->setText(QString::fromStdString(text::formatText(live, kLiveValuePattern)));
    amp_->setText(b.adp->text());
}

void MetersFrame::Timer_VOT_Timer() {
    if (!onServicePage()) return;
    meters_[Voltmeter].adc->setText(send(QStringLiteral("V_ADC"), kVoltmeterTickTimeoutMs));
}

MetersFrame* installMetersFrame(WindowContext& context) {
    return new MetersFrame(context, &context.window());
}

}  // namespace vantor::ui
