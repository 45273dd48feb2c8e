#pragma once
#include <QWidget>
#include <optional>
#include <vector>

#include "config/comparison.h"
#include "config/config_file.h"
#include "uikit/tool_window.h"
#include "uikit/window_context.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vantor::ui {

class BatchRun;
class ChangedFields;
class ReadWriteAll;

// "配置文件": a tool window of the main window that saves the fields to a configuration file,
// loads one into the fields (the configuration, and on request the calibration and the board
// ID), compares the board or the fields with a file and exports the differences as CSV, and
// runs a batch of boards from a template. Loading never writes to the board; the comparison
// with the board reads it in a job of its own and leaves the fields alone.
class ConfigWindow : public ToolWindow {
    Q_OBJECT
  public:
    ConfigWindow(WindowContext& context, ReadWriteAll& readWrite, ChangedFields& changed,
                 QWidget& owner);

    // Shows the window above its owner; the first time over the calibration frame's top right.
    void open();

    void saveFields();
    void loadFields();
    void compareFields();
    void compareBoard();
    void exportDifferences();
    void loadTemplate();

  private:
    void place() override;
    void retranslate() override;
    // The file in the path box; a file dialog asks for one while the box is empty.
    QString filePath(bool forSaving);
    // The configuration in the file; a refused or unreadable file shows why and gives none.
    std::optional<config::BoardConfiguration> readConfiguration(const QString& path);
    void showComparison(const std::vector<config::Difference>& rows, const QString& leftTitle);
    void showBatchCounts();

    WindowContext& context_;
    ChangedFields& changed_;
    BatchRun* batch_;

    QLabel* fileLabel_;
    QLabel* csvLabel_;
    QPushButton* browse_;
    QPushButton* save_;
    QPushButton* load_;
    QPushButton* compareFields_;
    QPushButton* compareBoard_;
    QPushButton* export_;
    QGroupBox* batchBox_;
    QPushButton* templateButton_;
    QPushButton* next_;
    QLineEdit* path_;
    QCheckBox* calibration_;
    QCheckBox* identity_;
    QLabel* result_;
    QTableWidget* table_;
    QLineEdit* csvPath_;
    QLabel* template_;
    QLabel* batchDone_;
    QLabel* batchFailed_;

    std::optional<std::vector<config::Difference>> shown_;
    QString shownLeftTitle_;
    QString templateName_;      // the template's file name; empty for none
    bool boardUnread_ = false;  // the comparison with the board could not read it
};

}  // namespace vantor::ui
