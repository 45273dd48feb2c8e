#pragma once
#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>
#include <string>

#include "core/status_sink.h"
#include "core/translatable.h"

class QLabel;
class QProgressBar;
class QStatusBar;

namespace vantor::shell {

// The status bar's three panels: the status text, the date and the time. The date and time
// panels keep themselves current.
void addStatusPanels(QStatusBar& bar);
QLabel* statusTextPanel(const QStatusBar& bar);
QLabel* datePanel(const QStatusBar& bar);
QLabel* timePanel(const QStatusBar& bar);

// The status text as the window shows it in panel 1: every message replaces the last, except
// that a confirmation stays for `confirmationHoldMs` against the timers' routine texts (the
// last of them shows once the time is over). A text made elsewhere is translated as it is
// shown, and again when the language changes; a plain text is looked up among the status texts
// and messages ("Messages").
class StatusBarSink final : public StatusSink {
  public:
    static constexpr int kConfirmationHoldMs = 10000;
    explicit StatusBarSink(QStatusBar& bar, int confirmationHoldMs = kConfirmationHoldMs);
    ~StatusBarSink() override;
    StatusBarSink(const StatusBarSink&) = delete;
    StatusBarSink& operator=(const StatusBarSink&) = delete;

    void setStatus(const std::string& text) override;
    void setRoutineStatus(const std::string& text) override;
    void confirm(const std::string& text) override;
    void setStatusText(const TranslatableText& text) override;
    void setRoutineStatusText(const TranslatableText& text) override;
    std::string status() const override;

  private:
    void show(const TranslatableText& text);
    void showAgain();

    QLabel* panel_;
    QPointer<QTimer> hold_;  // runs while a confirmation holds its place (the bar owns it)
    QPointer<QObject> languageWatch_;  // shows the text again in a new language (the panel owns it)
    std::optional<TranslatableText> heldBack_;  // the last routine text meanwhile
    TranslatableText shown_;                    // what the panel shows, as it was made
    QString shownText_;                         // and as the panel shows it
};

// The shared progress bar `ProgressBar`.
class ProgressBarSink final : public ProgressSink {
  public:
    explicit ProgressBarSink(QProgressBar& bar) : bar_(bar) {}
    void setMaximum(int maximum) override;
    void setValue(int value) override;

  private:
    QProgressBar& bar_;
};

}  // namespace vantor::shell
