#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "records/record.h"
#include "uikit/window_context.h"

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

namespace vantor::records {
class RecordsService;
}

namespace vantor::ui {

// The records window's part of the certificate: the prefix of the station's certificate numbers
// and the conditions of the session (°C, % relative humidity), kept with the records settings,
// and the approval of the selected record by a second person.
class CertificateControls : public QObject {
    Q_OBJECT
  public:
    struct Place {
        QWidget& window;
        WindowContext& context;
        records::RecordsService& service;
        QSettings* settings;        // null: the boxes are disabled
        QGridLayout& settingsGrid;  // the station's section
        int settingsRow;            // its first free row (of two)
        // The record selected in the list; null for none.
        std::function<const records::CalibrationRecord*()> selected;
        std::function<void()> approved;  // lists again
    };
    explicit CertificateControls(Place place);

    void retranslate();
    // The boxes from the settings.
    void loadSettings();
    // The prefix and the conditions in the boxes, saved when each is valid; a box that is not
    // keeps its text, and a message says what it takes.
    void saveSettings();
    // Approves the selected record by the name in the approver's box.
    void approveSelected();
    // The approver's box and the button, a row of their own for the window to place.
    QHBoxLayout* approvalRow() const { return approvalRow_; }

  private:
    QHBoxLayout* approvalRow_;
    Place place_;
    QLabel* prefixLabel_;
    QLineEdit* prefix_;
    QLabel* temperatureLabel_;
    QLineEdit* temperature_;
    QLabel* humidityLabel_;
    QLineEdit* humidity_;
    QLabel* approverLabel_;
    QLineEdit* approver_;
    QPushButton* approve_;
};

// The detail view's lines of a record's certificate data (number, conditions, method,
// approval), name and HTML; none for what the record lacks.
std::vector<std::pair<QString, QString>> certificateDetails(const records::CalibrationRecord& r);

}  // namespace vantor::ui
