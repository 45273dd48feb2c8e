#include "bench_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "sim/pty_host.h"
#include "uikit/tool_window.h"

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

BenchWindow::BenchWindow(sim::PtyHost& host, int portNumber, QWidget& owner, const QWidget& page)
    : QWidget(&owner, Qt::Tool), host_(host), portNumber_(portNumber), page_(page) {
    setObjectName(QStringLiteral("BenchWindow"));
    // Two rows, to fit below the main window's buttons on the smallest screen: what is set, then
    // what the bench shows; the loop current large at the end of both.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    product_ = new QComboBox(this);
    product_->addItems({QString(), QString()});
    input_ = new QDoubleSpinBox(this);
    input_->setObjectName(QStringLiteral("Text_bench_input"));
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
    grid->addWidget(labels_[0], 0, 0);
    grid->addWidget(product_, 0, 1);
    grid->addWidget(labels_[1], 0, 2);
    grid->addWidget(input_, 0, 3);
    grid->addWidget(plugged_, 0, 4, 1, 2);
    grid->addWidget(labels_[2], 1, 0);
    grid->addWidget(port_, 1, 1);
    grid->addWidget(labels_[3], 1, 2);
    grid->addWidget(mode_, 1, 3);
    grid->addWidget(labels_[4], 1, 4);
    grid->addWidget(dacCode_, 1, 5);
    grid->addWidget(labels_[5], 0, 6, Qt::AlignBottom);
    grid->addWidget(loop_, 1, 6);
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

bool BenchWindow::event(QEvent* event) {
    // A text that grew the window (the board's mode, the port) moves it back into its place.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        QMetaObject::invokeMethod(this, &BenchWindow::place, Qt::QueuedConnection);
    return QWidget::event(event);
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
    // The page's value boxes, lists and buttons, and the page tabs: what the engineer reads and
    // clicks.
    QList<const QWidget*> keepClear;
    for (const QWidget* w : page_.findChildren<QWidget*>())
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QAbstractButton*>(w))
            keepClear << w;
    for (const QTabWidget* tabs : parentWidget()->findChildren<QTabWidget*>())
        keepClear << tabs->tabBar();
    resize(sizeHint());
    // Where the screen has room for it, the calibration frame whole, the progress and the status
    // line stay in view too.
    QList<const QWidget*> alsoWhereRoom;
    for (const char* name : {"Frame7", "ProgressBar", "StatusBar1"})
        alsoWhereRoom << parentWidget()->findChild<QWidget*>(QString::fromLatin1(name));
    // From the owner's bottom right corner, to the nearest place that covers none of them:
    // between the calibration frame and the main buttons, or below the buttons when the owner
    // fills a small screen. The frame around the window (title bar, borders) is the window
    // system's.
    const QWidget* owner = parentWidget();
    const QSize frame = frameGeometry().size() - geometry().size() + size();
    const QPoint corner = owner->mapToGlobal(QPoint(owner->width(), owner->height()));
    ui::placeClear(*this, *owner, corner - QPoint(frame.width(), frame.height()), keepClear,
                   alsoWhereRoom);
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
    // The input as the bench has it: a verification run sets it for each of its points, and a
    // step of the box goes on from there. Not while the engineer is typing into the box.
    if (!input_->hasFocus() && input_->value() != s.input) {
        const QSignalBlocker quiet(input_);
        input_->setValue(s.input);
    }
    dacCode_->setText(QString::number(s.dacCode));
    loop_->setText(QStringLiteral("%1 mA").arg(s.loopMa, 0, 'f', 3));
}

}  // namespace vantor::app
