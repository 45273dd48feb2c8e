#pragma once
#include <QString>
#include <string>

#include "core/status_sink.h"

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

// The status text as the window shows it: every message replaces the last in panel 1.
class StatusBarSink final : public StatusSink {
  public:
    explicit StatusBarSink(QStatusBar& bar);
    void setStatus(const std::string& text) override;
    std::string status() const override;

  private:
    QLabel* panel_;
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
