#pragma once
#include <QJsonObject>
#include <ostream>

#include "core/prompter.h"

class QWidget;

namespace vantor::shell {

// One JSON object a line, flushed at once, for the automation mode.
class JsonLines {
  public:
    explicit JsonLines(std::ostream& out) : out_(out) {}
    void write(const QJsonObject& object);

  private:
    std::ostream& out_;
};

// Message boxes with an OK button, questions with Yes and No, and a beep, for the user.
class MessageBoxPrompter final : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget& window) : window_(window) {}
    void message(const std::string& text) override;
    bool ask(const std::string& question) override;
    void beep(int hz, int ms) override;

  private:
    QWidget& window_;
};

// Acknowledges every message box at once and prints it, and every beep, as a JSON line. A
// question is answered at once as the script chose (Yes unless told) and printed with its
// answer.
class JsonPrompter final : public Prompter {
  public:
    explicit JsonPrompter(JsonLines& out) : out_(out) {}
    void message(const std::string& text) override;
    bool ask(const std::string& question) override;
    void beep(int hz, int ms) override;
    void setAnswer(bool yes) { answer_ = yes; }

  private:
    JsonLines& out_;
    bool answer_ = true;
};

}  // namespace vantor::shell
