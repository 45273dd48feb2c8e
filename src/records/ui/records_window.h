#pragma once
#include <QWidget>
#include <optional>
#include <vector>

#include "records/due_dates.h"
#include "records/record.h"
#include "records/record_tables.h"
#include "uikit/tool_window.h"
#include "uikit/window_context.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QTableWidget;
class QTextBrowser;

namespace vantor::records {
class RecordsService;
}

namespace vantor::ui {

class ReferenceChoice;
class ReferenceSelector;
class CertificateControls;

// "校准记录": a tool window of the main window that lists the calibration records of the store
// by board, date and result (newest first), shows a record whole (its runs with their points,
// the DAC codes, the parameter set's hash, the audit trail), exports the listed records as CSV
// and prints a record's calibration certificate as PDF. It also edits what the records remember
// of the bench (station, reference standard) and shows where the records are kept.
//
// Every list goes through the records service, on the store's own thread: the window never
// waits for the store, and only the answer to the latest request is shown. Dates are the
// machine's local days; a range takes in its last day whole.
class RecordsWindow : public ToolWindow {
    Q_OBJECT
  public:
    // `settings` may be null: the records settings are then shown empty and not saved.
    RecordsWindow(WindowContext& context, QWidget& owner, records::RecordsService& service,
                  QSettings* settings);
    ~RecordsWindow() override;

    // Shows the window above its owner (the first time over the calibration frame) and lists
    // the records with the filter in the fields.
    void open();
    // Lists the records with the filter in the fields.
    void search();
    // Lists again with the filter of the last search (the fields' when there was none): the
    // program calls it after it wrote a record.
    void refresh();
    // Shows the selected record in the detail view; a message when none is selected.
    void openSelected();
    // The listed records as CSV to the file in the path box.
    void exportCsv();
    // The selected record's calibration certificate as PDF to the file in the path box.
    void printCertificate();
    // The settings in the fields, saved.
    void saveSettings();

    // The filter in the fields; nullopt (with the reason in the status line) when the dates
    // are the wrong way round.
    std::optional<records::RecordFilter> filterInFields();
    // Whether the list is of the boards due (the "到期板卡" box ticked) rather than of records.
    bool listsDue() const;
    // The records listed, newest first, as the table shows them; while the due boards are
    // listed, the record each one's due date comes from, by due date.
    const std::vector<records::CalibrationRecord>& records() const { return records_; }
    // A list asked of the store and not answered yet.
    bool listing() const { return pending_ > 0; }

    // The register's references chosen for this session's runs (see ReferenceChoice).
    ReferenceChoice& referenceChoice() const { return *references_; }
    std::optional<records::ReferenceEntry> chosenSource() const;
    std::optional<records::ReferenceEntry> chosenMeter() const;
    ReferenceSelector& referenceSelector() const { return *referenceSelector_; }

  signals:
    // The answer to the latest list request is shown (the records, or the store's error).
    void listed();

  private:
    void place() override;
    void retranslate() override;
    // The list's words, its status line and the record shown, in the new language.
    void languageChanged() override;
    void list(const records::RecordFilter& filter);
    void showList(const records::RecordList& list);
    void showDue(const records::DueList& due);
    // The table's rows for `shown` (the due boards' too when listing them) and the status line.
    void showRows(const std::vector<records::CalibrationRecord>& shown,
                  const std::vector<records::DueBoard>* due, const QString& status);
    // Shows the store's error instead of the list.
    void showListError(const QString& error, int waiting);
    void setHeaders();
    // The days of the due box; nullopt (with the reason in the status line) when it is empty.
    std::optional<int> dueDays();
    void showRecord(int row);
    // The record in the detail view again (another language, the unchanged writes shown or not).
    void showAgain();
    int selectedRow() const;
    // The result column's font: larger and bold, so that the results stand out.
    QFont resultFont() const;
    // "2 records wait on this machine …", empty when none wait.
    QString waitingText(int waiting) const;
    // The file in the path box, with `suffix` added when it has none; a file dialog asks while
    // the box is empty. Empty (with a message when it is the wrong kind of file) for none.
    QString outputPath(const QString& suffix, const QString& filter);
    void loadSettingsIntoFields();

    WindowContext& context_;
    records::RecordsService& service_;
    QSettings* settings_;

    QLineEdit* board_;
    QLabel* boardLabel_;
    QLabel* toLabel_;
    QLabel* resultLabel_;
    QPushButton* searchButton_;
    QPushButton* openButton_;
    QCheckBox* unchanged_;  // the audit trail also lists writes that changed nothing
    QLabel* fileLabel_;
    QPushButton* browseButton_;
    QPushButton* exportButton_;
    QPushButton* certificateButton_;
    QLabel* stationLabel_;
    QLabel* referenceLabel_;
    QLabel* serialLabel_;
    QLabel* storeLabel_;
    QPushButton* saveButton_;
    QCheckBox* dates_;
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* result_;
    QCheckBox* boardsDue_;      // lists the boards due instead of the records
    QLineEdit* boardsDueDays_;  // within this many days
    QLabel* boardsDueLabel_;
    QTableWidget* table_;
    QLabel* status_;
    QTextBrowser* details_;
    QLineEdit* path_;
    QGroupBox* settingsBox_;
    QLineEdit* station_;
    QLineEdit* referenceDescription_;
    QLineEdit* referenceSerial_;
    QCheckBox* dueSet_;
    QDateEdit* due_;
    QLineEdit* storeText_;
    ReferenceChoice* references_;
    ReferenceSelector* referenceSelector_;
    CertificateControls* certificate_ = nullptr;  // prefix, conditions, approval

    std::optional<records::RecordFilter> lastFilter_;
    bool dueShown_ = false;  // the list is of the due boards
    std::vector<records::CalibrationRecord> records_;
    QUuid shownId_;     // the record in the detail view; null for none
    int requests_ = 0;  // lists asked for; an answer to an older one is not shown
    int pending_ = 0;   // lists not answered yet
};

// The window behind "校准记录" on the window of `context`; the window owns it. The service and
// the settings must outlive the window.
RecordsWindow* installRecordsWindow(WindowContext& context, records::RecordsService& service,
                                    QSettings* settings);

}  // namespace vantor::ui
