#pragma once
#include <QObject>
#include <QSettings>
#include <memory>

class QComboBox;

namespace vantor::shell {

// The language box `ComboBox_language`: "中文" and "English", each in its own language, showing
// the language of the window. Picking one switches every text at once and keeps the choice in
// the settings (ui/language) for the next start.
class LanguageBox : public QObject {
    Q_OBJECT
  public:
    // `settings` may be null: the choice then holds for this run only.
    LanguageBox(QComboBox& box, std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~LanguageBox() override;

  protected:
    // Another way of switching (the command line, a test) shows in the box too.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void choose(int index);
    void showCurrent();

    QComboBox& box_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace vantor::shell
