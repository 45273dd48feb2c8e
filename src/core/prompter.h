#pragma once
#include <string>
#include <vector>

namespace vantor {

// Message boxes (OK button only), yes/no questions and beeps. The window shows real ones;
// tests and the automation mode record them and answer the questions as they were told.
class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual void message(const std::string& text) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool ask(const std::string& question) = 0;
    virtual void beep(int hz, int ms) = 0;
};

class RecordingPrompter final : public Prompter {
  public:
    struct Event {
        enum Kind { Message, Question, Beep } kind;
        std::string text;
        int hz = 0;
        int ms = 0;
    };
    void message(const std::string& text) override { events_.push_back({Event::Message, text}); }
    bool ask(const std::string& question) override {
        events_.push_back({Event::Question, question});
        return answer_;
    }
    void beep(int hz, int ms) override { events_.push_back({Event::Beep, {}, hz, ms}); }
    // What ask answers from now on (Yes unless told).
    void setAnswer(bool yes) { answer_ = yes; }
    const std::vector<Event>& events() const { return events_; }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.kind == Event::Message) out.push_back(e.text);
        return out;
    }
    std::vector<std::string> questions() const {
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.kind == Event::Question) out.push_back(e.text);
        return out;
    }
    void clear() { events_.clear(); }

  private:
    std::vector<Event> events_;
    bool answer_ = true;
};

}  // namespace vantor
