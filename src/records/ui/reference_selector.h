#pragma once
#include <QWidget>

#include "records/record.h"
#include "records/reference.h"
#include "uikit/window_context.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vantor::records {
class RecordsService;
}

namespace vantor::ui {

class ReferenceChoice;
class ReferenceRegisterDialog;

// The references in use, in the records window's settings: the source and the meter chosen
// among the register's entries of their kinds (or none), and the button that opens the register.
class ReferenceSelector : public QWidget {
    Q_OBJECT
  public:
    ReferenceSelector(WindowContext& context, records::RecordsService& service,
                      ReferenceChoice& choice, QWidget* parent = nullptr);

    // Opens the register dialog (made the first time) and reads the register again.
    void openRegister();
    ReferenceRegisterDialog* registerDialog() const { return dialog_; }

  signals:
    // The engineer chose this source: the record's free-text reference follows it.
    void sourceChosen(const records::ReferenceEntry& entry);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void fill();

    WindowContext& context_;
    records::RecordsService& service_;
    ReferenceChoice& choice_;
    QLabel* sourceLabel_;
    QLabel* meterLabel_;
    QComboBox* source_;
    QComboBox* meter_;
    QPushButton* open_;
    ReferenceRegisterDialog* dialog_ = nullptr;
};

// The record's free-text reference standard as a register's entry gives it: maker and model,
// serial and due date.
records::ReferenceStandard standardOf(const records::ReferenceEntry& entry);

}  // namespace vantor::ui
