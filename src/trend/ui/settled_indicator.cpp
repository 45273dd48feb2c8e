/*
 * Drives the settled label from monitor readings through a settle window: each reading starts
 * judging and refreshes the label, the monitor stopping resets the window and blanks the label,
 * and a language change repaints it after the window's own texts.
 */
#include "trend/ui/settled_indicator.h"

#include <QEvent>
#include <QLabel>

namespace vantor::ui {

SettledIndicator::SettledIndicator(WindowContext& context, measurement::SettleRule rule,
                                   QObject* parent)
    : QObject(parent),
      context_(context),
      rule_(rule),
      signal_(rule),
      label_(context.controls().calibration.settled) {
    label_->setAlignment(Qt::AlignCenter);
    // The filter catches the label's LanguageChange, so show() can redo its translated texts.
    label_->installEventFilter(this);
    connect(&context.session(), &session::BenchSession::monitorRunningChanged, this,
            [this](bool running) {
                // Only a stop resets; a start waits for the first reading before judging begins.
                if (running) return;
                signal_.reset();
                judging_ = false;
                show();
            });
    show();
}

void SettledIndicator::addReading(const board::SignalReading& millivolts) {
    judging_ = true;
    signal_.add(millivolts.atMs, millivolts.value);
    show();
}

void SettledIndicator::addShownSignal() {
    if (const auto shown = context_.session().board().signal(board::Signal::Millivolts))
        addReading(*shown);
}

void SettledIndicator::show() {
    // Steady needs both a reading since the last stop and the window's settled verdict.
    const bool steady = judging_ && signal_.settled();
    label_->setText(!judging_ ? QString() : steady ? tr("稳定") : tr("未稳定"));
    label_->setStyleSheet(
        steady ? QStringLiteral("QLabel { background-color: %1; }").arg(kGreen.name()) : QString());
    label_->setToolTip(
        tr("输入信号在%1 mV之内保持%2秒即为稳定")
            .arg(QString::number(rule_.band), QString::number(rule_.holdMs / 1000.0)));
}

bool SettledIndicator::eventFilter(QObject* watched, QEvent* event) {
    // After the window has set its own texts again.
    if (watched == label_ && event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SettledIndicator::show, Qt::QueuedConnection);
    // The event still goes on to the label.
    return QObject::eventFilter(watched, event);
}

}  // namespace vantor::ui
