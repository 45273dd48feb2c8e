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

// Message boxes with an OK button and a beep, for the user.
class MessageBoxPrompter final : public Prompter {
  public:
    explicit MessageBoxPrompter(QWidget& window) : window_(window) {}
    void message(const std::string& text) override;
    void beep(int hz, int ms) override;

  private:
    QWidget& window_;
};

// Acknowledges every message box at once and prints it, and every beep, as a JSON line.
class JsonPrompter final : public Prompter {
  public:
    explicit JsonPrompter(JsonLines& out) : out_(out) {}
    void message(const std::string& text) override;
    void beep(int hz, int ms) override;

  private:
    JsonLines& out_;
};

}  // namespace vantor::shell
