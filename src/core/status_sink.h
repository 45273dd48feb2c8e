#pragma once
#include <string>
#include <vector>

#include "core/translatable.h"

namespace vantor {

// The status text of the window (first panel of the status bar). Each message replaces the
// last. Texts are UTF-8.
class StatusSink {
  public:
    virtual ~StatusSink() = default;
    virtual void setStatus(const std::string& text) = 0;
    // The text as shown.
    virtual std::string status() const = 0;
    // A text a timer's live reading tells (a time-out of a meter's tick): a confirmation shown
    // moments ago may keep its place for a while against it.
    virtual void setRoutineStatus(const std::string& text) { setStatus(text); }
    // The same for a text as the operations make it, which the sink shows in the language of
    // its reader; a sink without languages shows it in the source language.
    virtual void setStatusText(const TranslatableText& text) { setStatus(untranslated(text)); }
    virtual void setRoutineStatusText(const TranslatableText& text) {
        setRoutineStatus(untranslated(text));
    }
    // A confirmation the engineer must get to read ("校准记录已保存…"): routine texts leave it in
    // place for a while; any other text replaces it.
    virtual void confirm(const std::string& text) { setStatus(text); }
};

// Keeps the current text and every text that was shown, in order.
class RecordingStatusSink final : public StatusSink {
  public:
    void setStatus(const std::string& text) override { history_.push_back(text); }
    std::string status() const override {
        return history_.empty() ? std::string() : history_.back();
    }
    const std::vector<std::string>& history() const { return history_; }
    void clear() { history_.clear(); }

  private:
    std::vector<std::string> history_;
};

}  // namespace vantor

namespace vantor {

// The window's shared progress bar.
class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
};

}  // namespace vantor
