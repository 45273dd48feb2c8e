#pragma once
#include <ostream>
#include <string>
#include <utility>

#include "core/prompter.h"
#include "core/status_sink.h"

// The window's status text, message boxes and progress bar for a program without a window:
// lines on a stream (a terminal's standard error).
namespace vantor {

// Each status text as a line, as it is shown; an empty text shows nothing.
class StreamStatusSink final : public StatusSink {
  public:
    explicit StreamStatusSink(std::ostream& out) : out_(out) {}
    void setStatus(const std::string& text) override {
        last_ = text;
        if (!text.empty()) out_ << text << std::endl;
    }
    std::string status() const override { return last_; }

  private:
    std::ostream& out_;
    std::string last_;
};

// Each message box as a line after `prefix`; beeps are not heard. Nobody is there to answer a
// question: it is told, and answered No, which leaves things as they are.
class StreamPrompter final : public Prompter {
  public:
    StreamPrompter(std::ostream& out, std::string prefix) : out_(out), prefix_(std::move(prefix)) {}
    void message(const std::string& text) override { out_ << prefix_ << text << std::endl; }
    bool ask(const std::string& question) override {
        out_ << prefix_ << question << " (no)" << std::endl;
        return false;
    }
    void beep(int, int) override {}

  private:
    std::ostream& out_;
    std::string prefix_;
};

// A progress bar nobody watches.
class SilentProgressSink final : public ProgressSink {
  public:
    void setMaximum(int) override {}
    void setValue(int) override {}
};

}  // namespace vantor
