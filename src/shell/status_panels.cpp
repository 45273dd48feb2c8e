/*
 * Builds the status bar's text, date and time panels and drives the text panel as a status sink.
 * addStatusPanels must run on a bar before a StatusBarSink is made for it, because the sink finds
 * its panel by object name and dereferences it. confirm starts a single-shot hold during which
 * routine texts are only kept, and the last one shows when the hold ends. A language change
 * retranslates the text the sink last showed.
 */
#include "shell/status_panels.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <functional>
#include <utility>

#include "i18n/translated.h"

namespace vantor::shell {

namespace {

// The lookup functions below find the panels by these object names; on a bar that addStatusPanels
// never ran on, they return null.
const QString kTextPanel = QStringLiteral("StatusBar1.Panel1");
const QString kDatePanel = QStringLiteral("StatusBar1.Panel2");
const QString kTimePanel = QStringLiteral("StatusBar1.Panel3");

// Runs `again` whenever the watched widget hears of a new language, for as long as it lives.
class LanguageWatch final : public QObject {
  public:
    // Parented to the watched widget, so it is deleted with it; the filter passes every event on
    // and never consumes one.
    LanguageWatch(QWidget& watched, std::function<void()> again)
        : QObject(&watched), again_(std::move(again)) {
        watched.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) again_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> again_;
};

// A plain text: one of the status texts and messages where it is one, else as it is.
TranslatableText plainStatus(const std::string& text) {
    return {i18n::kMessagesContext, text, {}};
}

void showNow(QLabel* date, QLabel* time) {
    const QDateTime now = QDateTime::currentDateTime();
    date->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    time->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

}  // namespace

void addStatusPanels(QStatusBar& bar) {
    auto* text = new QLabel(&bar);
    text->setObjectName(kTextPanel);
    auto* date = new QLabel(&bar);
    date->setObjectName(kDatePanel);
    auto* time = new QLabel(&bar);
    time->setObjectName(kTimePanel);
    for (QLabel* panel : {text, date, time}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
    }
    date->setAlignment(Qt::AlignCenter);
    time->setAlignment(Qt::AlignCenter);
    bar.addWidget(text, 1);
    bar.addPermanentWidget(date);
    bar.addPermanentWidget(time);
    // Filled at once so the panels are not blank until the clock's first tick a second later.
    showNow(date, time);
    auto* clock = new QTimer(&bar);
    clock->setObjectName(QStringLiteral("StatusBar1.Clock"));
    QObject::connect(clock, &QTimer::timeout, &bar, [date, time] { showNow(date, time); });
    clock->start(1000);
}

QLabel* statusTextPanel(const QStatusBar& bar) {
    return bar.findChild<QLabel*>(kTextPanel);
}
QLabel* datePanel(const QStatusBar& bar) {
    return bar.findChild<QLabel*>(kDatePanel);
}
QLabel* timePanel(const QStatusBar& bar) {
    return bar.findChild<QLabel*>(kTimePanel);
}

// The text panel must already exist: it is dereferenced here to watch it for language changes.
StatusBarSink::StatusBarSink(QStatusBar& bar, int confirmationHoldMs)
    : panel_(statusTextPanel(bar)),
      hold_(new QTimer(&bar)),
      languageWatch_(new LanguageWatch(*panel_, [this] { showAgain(); })) {
    hold_->setSingleShot(true);
    hold_->setInterval(confirmationHoldMs);
    QObject::connect(hold_, &QTimer::timeout, &bar, [this] {
        if (heldBack_) show(*std::exchange(heldBack_, std::nullopt));
    });
}

// Both objects run lambdas that capture this, so they are deleted with the sink to keep them from
// calling into it later. A QPointer is null if the bar or panel already deleted its object, and
// deleting null does nothing.
StatusBarSink::~StatusBarSink() {
    delete hold_.data();
    delete languageWatch_.data();
}

void StatusBarSink::show(const TranslatableText& text) {
    shown_ = text;
    shownText_ = i18n::translated(text);
    panel_->setText(shownText_);
    // Handlers block the window while they wait for the debugger; show each step at once.
    panel_->repaint();
}

void StatusBarSink::showAgain() {
    // A text the panel was given since stays as it is.
    if (panel_->text() == shownText_) show(shown_);
}

void StatusBarSink::setStatus(const std::string& text) {
    setStatusText(plainStatus(text));
}

void StatusBarSink::setRoutineStatus(const std::string& text) {
    setRoutineStatusText(plainStatus(text));
}

void StatusBarSink::setStatusText(const TranslatableText& text) {
    // A non-routine text ends any running confirmation hold and drops the routine text kept
    // meanwhile.
    hold_->stop();
    heldBack_.reset();
    show(text);
}

void StatusBarSink::setRoutineStatusText(const TranslatableText& text) {
    if (hold_->isActive())
        heldBack_ = text;
    else
        show(text);
}

void StatusBarSink::confirm(const std::string& text) {
    // The hold starts only after setStatus, which stops it. For example, with confirm at 0 s,
    // routine text A at 2 s and B at 5 s, only B shows, at 10 s.
    setStatus(text);
    hold_->start();
}

std::string StatusBarSink::status() const {
    return panel_->text().toStdString();
}

void ProgressBarSink::setMaximum(int maximum) {
    bar_.setMaximum(maximum);
}

void ProgressBarSink::setValue(int value) {
    bar_.setValue(value);
}

}  // namespace vantor::shell
