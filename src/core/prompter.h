#pragma once
#include <string>
#include <vector>

namespace vantor {

// Message boxes (OK button only) and beeps. The window shows real ones; tests and the
// automation mode record them.
class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual void message(const std::string& text) = 0;
    virtual void beep(int hz, int ms) = 0;
};

class RecordingPrompter final : public Prompter {
  public:
    struct Event {
        enum Kind { Message, Beep } kind;
        std::string text;
        int hz = 0;
        int ms = 0;
    };
    void message(const std::string& text) override { events_.push_back({Event::Message, text}); }
    void beep(int hz, int ms) override { events_.push_back({Event::Beep, {}, hz, ms}); }
    const std::vector<Event>& events() const { return events_; }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.kind == Event::Message) out.push_back(e.text);
        return out;
    }
    void clear() { events_.clear(); }

  private:
    std::vector<Event> events_;
};

}  // namespace vantor
