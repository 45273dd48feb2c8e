#include "bench_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "sim/pty_host.h"

namespace vantor::app {

namespace {

QString modeText(sim::BoardMode mode) {
    switch (mode) {
        case sim::BoardMode::Running:
            return BenchWindow::tr("运行");
        case sim::BoardMode::Configuration:
            return BenchWindow::tr("配置（已激活）");
        case sim::BoardMode::DirectDac:
            return BenchWindow::tr("DAC直接输出");
    }
    return {};
}

}  // namespace

BenchWindow::BenchWindow(sim::PtyHost& host, int portNumber, QWidget& owner, const QWidget& clearOf)
    : QWidget(&owner, Qt::Tool), host_(host), portNumber_(portNumber), clearOf_(clearOf) {
    setObjectName(QStringLiteral("BenchWindow"));
    auto* form = new QFormLayout(this);

    product_ = new QComboBox(this);
    product_->addItems({QString(), QString()});
    input_ = new QDoubleSpinBox(this);
    input_->setDecimals(2);
    input_->setSingleStep(1);
    plugged_ = new QCheckBox(this);
    plugged_->setChecked(true);
    port_ = new QLabel(this);
    mode_ = new QLabel(this);
    dacCode_ = new QLabel(this);
    loop_ = new QLabel(this);
    QFont big = loop_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    loop_->setFont(big);

    for (QLabel*& label : labels_) label = new QLabel(this);
    form->addRow(labels_[0], product_);
    form->addRow(labels_[1], input_);
    form->addRow(QString(), plugged_);
    form->addRow(labels_[2], port_);
    form->addRow(labels_[3], mode_);
    form->addRow(labels_[4], dacCode_);
    form->addRow(labels_[5], loop_);
    retranslate();

    const sim::BenchStatus now = host_.status();
    product_->setCurrentIndex(now.sensor == sim::SensorKind::Temperature ? 1 : 0);
    changeProduct(product_->currentIndex());
    input_->setValue(now.input);

    connect(product_, &QComboBox::currentIndexChanged, this, [this](int index) {
        changeProduct(index);
        host_.setInput(input_->value());
    });
    connect(input_, &QDoubleSpinBox::valueChanged, this, [this](double v) { host_.setInput(v); });
    connect(plugged_, &QCheckBox::toggled, this, &BenchWindow::setPlugged);

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &BenchWindow::refresh);
    timer->start(200);
    refresh();
    owner.installEventFilter(this);
}

void BenchWindow::retranslate() {
    setWindowTitle(tr("模拟台"));
    product_->setItemText(0, tr("压力类型"));
    product_->setItemText(1, tr("温度类型"));
    plugged_->setText(tr("调试器已接上"));
    const QString names[] = {tr("产品类型:"), tr("输入信号:"), tr("端口:"),
                             tr("板卡模式:"), tr("DAC码:"),    tr("回路电流:")};
    for (std::size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(names[i]);
    input_->setToolTip(product_->currentIndex() == 1 ? tr("PT100探头的温度")
                                                     : tr("压力传感器量程的百分比"));
}

void BenchWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    retranslate();
    refresh();
    if (isVisible()) place();  // the texts' widths changed
}

bool BenchWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Once the owner has laid its controls out anew.
            QMetaObject::invokeMethod(this, &BenchWindow::place, Qt::QueuedConnection);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void BenchWindow::place() {
    const QWidget* owner = parentWidget();
    const QRect ownerArea(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    const int clearBelow = clearOf_.mapToGlobal(QPoint(0, clearOf_.height())).y();
    // The frame around the window (title bar, borders) is the window system's.
    const QSize frame = frameGeometry().size() - geometry().size() + sizeHint();
    constexpr int kGap = 4;
    // Within the owner, even if that takes it over the edge of what it should keep clear of.
    const QPoint corner(ownerArea.right() + 1 - frame.width() - kGap,
                        std::min(clearBelow + kGap, ownerArea.bottom() + 1 - frame.height()));
    resize(sizeHint());
    move(corner);
}

void BenchWindow::changeProduct(int index) {
    const bool temperature = index == 1;
    const sim::SensorKind kind =
        temperature ? sim::SensorKind::Temperature : sim::SensorKind::Pressure;
    if (host_.status().sensor != kind) {
        // Another product on the bench: a factory board of that kind with its own sensor.
        host_.restoreFactoryBoard(kind);
        host_.setSensorKind(kind);
    }
    const QSignalBlocker quiet(input_);
    if (temperature) {
        input_->setRange(-200, 850);
        input_->setSuffix(QStringLiteral(" °C"));
        input_->setToolTip(tr("PT100探头的温度"));
    } else {
        input_->setRange(-10, 110);
        input_->setSuffix(QStringLiteral(" %"));
        input_->setToolTip(tr("压力传感器量程的百分比"));
    }
}

void BenchWindow::setPlugged(bool plugged) {
    if (plugged) {
        std::string error;
        if (!host_.replug(error)) {
            const QSignalBlocker quiet(plugged_);
            plugged_->setChecked(false);
            port_->setText(QString::fromStdString(error));
        }
    } else {
        host_.unplug();
    }
    refresh();
}

void BenchWindow::refresh() {
    const sim::BenchStatus s = host_.status();
    port_->setText(s.plugged ? QStringLiteral("COM%1 = %2")
                                   .arg(portNumber_)
                                   .arg(QString::fromStdString(s.devicePath))
                             : tr("COM%1 (已拔下)").arg(portNumber_));
    mode_->setText(s.boardConnected ? modeText(s.mode) : tr("板卡未连接"));
    dacCode_->setText(QString::number(s.dacCode));
    loop_->setText(QStringLiteral("%1 mA").arg(s.loopMa, 0, 'f', 3));
}

}  // namespace vantor::app
