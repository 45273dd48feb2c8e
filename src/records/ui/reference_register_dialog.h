#pragma once
#include <QDialog>
#include <optional>

#include "records/reference.h"
#include "uikit/window_context.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vantor::records {
class RecordsService;
}

namespace vantor::ui {

class ReferenceChoice;

// One entry of the reference register with every field, its ranges as rows of a table. OK
// keeps the dialog open, with the problem named under the fields, until the entry is valid.
class ReferenceEditor : public QDialog {
    Q_OBJECT
  public:
    // `entry` given: that entry is edited (its id kept); none: a new one.
    ReferenceEditor(QWidget* parent, const std::optional<records::ReferenceEntry>& entry);

    // The entry in the fields; nullopt, with the problem shown, when it is not valid.
    std::optional<records::ReferenceEntry> entryInFields();
    // The entry accepted.
    const records::ReferenceEntry& entry() const { return entry_; }
    QString problem() const;

    void accept() override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void addRange(const records::ReferenceRange& range);

    records::ReferenceEntry entry_;
    QLabel* kindLabel_;
    QLabel* makerLabel_;
    QLabel* modelLabel_;
    QLabel* serialLabel_;
    QLabel* certificateLabel_;
    QLabel* rangesLabel_;
    QComboBox* kind_;
    QLineEdit* maker_;
    QLineEdit* model_;
    QLineEdit* serial_;
    QLineEdit* certificate_;
    QCheckBox* calibratedSet_;
    QDateEdit* calibrated_;
    QCheckBox* dueSet_;
    QDateEdit* due_;
    QTableWidget* ranges_;
    QPushButton* addRange_;
    QPushButton* removeRange_;
    QLabel* problem_;
};

// "参考标准登记": the register's entries on offer with their due state; entries are added,
// edited and retired (a retired entry stays in the store for the records made with it). Every
// change goes through the records service; the list follows the store's answer.
class ReferenceRegisterDialog : public QDialog {
    Q_OBJECT
  public:
    ReferenceRegisterDialog(WindowContext& context, QWidget* parent,
                            records::RecordsService& service, ReferenceChoice& choice);

    // Reads the register again and shows it.
    void refresh();
    // The entry of the selected row, if any.
    std::optional<records::ReferenceEntry> selectedEntry() const;
    // The changes the buttons make once their editor is accepted.
    void addEntry(const records::ReferenceEntry& entry);
    void updateEntry(const records::ReferenceEntry& entry);
    void retireSelected();
    // A change asked of the store and not answered yet.
    bool busy() const { return pending_ > 0; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void showEntries();
    void changed(const QString& error, const QString& done);
    // Runs the editor for `entry` (none: a new entry); the entry accepted, if any.
    std::optional<records::ReferenceEntry> edit(
        const std::optional<records::ReferenceEntry>& entry);

    WindowContext& context_;
    records::RecordsService& service_;
    ReferenceChoice& choice_;
    QTableWidget* table_;
    QLabel* status_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* retire_;
    int pending_ = 0;
};

// A due state as the reader's language words it ("有效", "还有 3 天到期", "已过期 2 天").
QString dueStateText(const records::DueState& state);

}  // namespace vantor::ui
