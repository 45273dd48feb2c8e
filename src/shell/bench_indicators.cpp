/*
 * Mirrors the bench session's signals onto the window. The busy state drives the cursor, the
 * locked controls and the stop button; calibration mode colours its button; the monitor flag
 * starts or stops the monitor timer. The window itself is also watched, so its close reaches the
 * session.
 */
#include "shell/bench_indicators.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace vantor::shell {

BenchIndicators::BenchIndicators(ui::WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      cancel_(context.controls().buttons.cancel),
      calibrationMode_(context.controls().calibration.calibrationMode),
      monitor_(context.controls().calibration.monitor) {
    auto& session = context.session();
    // Matches the session's state at construction, because busyChanged fires only on later
    // changes.
    cancel_->setEnabled(session.busy());
    connect(cancel_, &QPushButton::clicked, this, [this] { context_.session().cancel(); });
    connect(&session, &session::BenchSession::busyChanged, this,
            [this](bool busy) { busyChanged(busy); });
    connect(&session, &session::BenchSession::calibrationModeChanged, this,
            [this](bool on) { ui::setButtonColour(calibrationMode_, on ? ui::kGreen : QColor()); });
    connect(&session, &session::BenchSession::monitorRunningChanged, this, [this](bool on) {
        // Starting only an inactive timer keeps a running one from being restarted, which would
        // push its next tick back.
        if (!on)
            monitor_->stop();
        else if (!monitor_->isActive())
            monitor_->start();
    });
    context.window().installEventFilter(this);
}

bool BenchIndicators::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &context_.window() && event->type() == QEvent::Close) context_.session().close();
    return QObject::eventFilter(watched, event);
}

QList<QWidget*> BenchIndicators::jobControls() const {
    // Every button of the window and its tool windows, and the port list.
    const ui::WindowControls& controls = context_.controls();
    QList<QWidget*> out;
    // The stop and end buttons stay out of the list, so they remain usable while a job runs.
    for (QPushButton* b : context_.window().findChildren<QPushButton*>())
        if (b != controls.buttons.cancel && b != controls.buttons.end) out << b;
    out << controls.port.ports;
    return out;
}

void BenchIndicators::busyChanged(bool busy) {
    if (busy) {
        context_.lockControls(jobControls());
        // cursorSet_ pairs each override with exactly one restore, so repeated busy signals never
        // stack cursors on Qt's override stack.
        if (!cursorSet_) QApplication::setOverrideCursor(Qt::BusyCursor);
        cursorSet_ = true;
    } else {
        context_.unlockControls();
        if (cursorSet_) QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
    cancel_->setEnabled(busy);
}

}  // namespace vantor::shell
