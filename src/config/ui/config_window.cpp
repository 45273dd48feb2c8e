/*
 * Builds and drives the configuration file tool window. The constructor creates named widgets,
 * lays them out in rows and connects each button to one action. The file actions share the path
 * box and read files through readConfiguration; each returns early while the session is busy or
 * when no path is given. Comparisons keep their rows in shown_, together with the left side's
 * title, so that retranslate can redraw them in a new language and exportDifferences can write the
 * last result as CSV. The board comparison runs a job that reads the board into a shared slot and
 * fills the table when the job finishes.
 */
#include "config/ui/config_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "config/ui/batch_run.h"
#include "config/ui/changed_fields.h"
#include "config/ui/comparison_view.h"
#include "config/ui/field_texts.h"
#include "editor/transfer/parameter_transfer.h"
#include "files/file_access.h"

namespace vantor::ui {
namespace {

// The filters go through tr, so the dialogs show them in the window's language; the dialog filters
// on the pattern in parentheses.
QString jsonFilter() {
    return ConfigWindow::tr("配置文件 (*.json)");
}
QString csvFilter() {
    return ConfigWindow::tr("CSV 文件 (*.csv)");
}

// Creates a T from args and sets its object name from a Latin-1 string.
template <class T, class... Args>
T* named(const char* name, Args&&... args) {
    auto* w = new T(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Lays widgets out left to right. The trailing stretch keeps them at their natural widths on the
// left; rows that pass false instead give the spare width to one widget through its stretch
// factor.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true) {
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets) layout->addWidget(w);
    if (stretchAtEnd) layout->addStretch(1);
    return layout;
}

}  // namespace

ConfigWindow::ConfigWindow(WindowContext& context, ReadWriteAll& readWrite, ChangedFields& changed,
                           QWidget& owner)
    : ToolWindow(owner),
      context_(context),
      changed_(changed),
      batch_(new BatchRun(context, readWrite, this)) {
    setObjectName(QStringLiteral("ConfigWindow"));

    path_ = named<QLineEdit>("Text_config_file");
    auto* browse = browse_ = named<QPushButton>("Command_config_browse");
    auto* save = save_ = named<QPushButton>("Command_config_save");
    auto* load = load_ = named<QPushButton>("Command_config_load");
    calibration_ = named<QCheckBox>("Check_config_calibration");
    identity_ = named<QCheckBox>("Check_config_id");
    auto* compareFieldsButton = compareFields_ =
        named<QPushButton>("Command_config_compare_fields");
    auto* compareBoardButton = compareBoard_ = named<QPushButton>("Command_config_compare_board");
    result_ = named<QLabel>("Label_config_result");
    // Starts with zero rows and four columns: class, parameter, left side and file, the layout
    // that showDifferences fills.
    table_ = named<QTableWidget>("Table_config_diff", 0, 4);
    QHeaderView* header = table_->horizontalHeader();
    // The class column fits its text, and the other three columns share the remaining width.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setMinimumHeight(120);
    csvPath_ = named<QLineEdit>("Text_config_csv");
    auto* exportButton = export_ = named<QPushButton>("Command_config_export");

    auto* batchBox = batchBox_ = named<QGroupBox>("Frame_batch");
    auto* templateButton = templateButton_ = named<QPushButton>("Command_batch_template");
    auto* nextButton = next_ = named<QPushButton>("Command_batch_next");
    template_ = named<QLabel>("Label_batch_template");
    batchDone_ = named<QLabel>("Label_batch_done");
    batchFailed_ = named<QLabel>("Label_batch_failed");
    auto* batchLayout = new QVBoxLayout(batchBox);
    batchLayout->addLayout(row({templateButton, template_}));
    batchLayout->addLayout(row({nextButton, batchDone_, batchFailed_}));

    auto* layout = new QVBoxLayout(this);
    auto* pathRow = row({fileLabel_ = new QLabel, path_, browse}, false);
    pathRow->setStretchFactor(path_, 1);
    layout->addLayout(pathRow);
    layout->addLayout(row({save, load, calibration_, identity_}));
    layout->addLayout(row({compareFieldsButton, compareBoardButton, result_}));
    layout->addWidget(table_, 1);
    auto* csvRow = row({csvLabel_ = new QLabel, csvPath_, exportButton}, false);
    csvRow->setStretchFactor(csvPath_, 1);
    layout->addLayout(csvRow);
    layout->addWidget(batchBox);
    // retranslate sets every visible text, so it must run after all the widgets it touches exist.
    retranslate();
    // Small enough to lie within the calibration frame on the smallest screen (1024 × 768).
    resize(600, 440);

    // The dialog starts from the current path and accepts a name that does not exist yet, adding
    // .json when no suffix is typed. Cancelling leaves the path unchanged.
    connect(browse, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, tr("配置文件"), path_->text(), jsonFilter());
        dialog.setFileMode(QFileDialog::AnyFile);  // an existing file to load, or a new one
        dialog.setDefaultSuffix(QStringLiteral("json"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path_->setText(dialog.selectedFiles().front());
    });
    connect(save, &QPushButton::clicked, this, &ConfigWindow::saveFields);
    connect(load, &QPushButton::clicked, this, &ConfigWindow::loadFields);
    connect(compareFieldsButton, &QPushButton::clicked, this, &ConfigWindow::compareFields);
    connect(compareBoardButton, &QPushButton::clicked, this, &ConfigWindow::compareBoard);
    connect(exportButton, &QPushButton::clicked, this, &ConfigWindow::exportDifferences);
    connect(templateButton, &QPushButton::clicked, this, &ConfigWindow::loadTemplate);
    // Until a template is loaded, this button only shows a message.
    connect(nextButton, &QPushButton::clicked, this, [this] {
        if (batch_->hasTemplate())
            batch_->next();
        else
            context_.message(tr("请先载入模板。"));
    });
    // Each count change from BatchRun rewrites both labels from its done and failed counts.
    connect(batch_, &BatchRun::countsChanged, this, &ConfigWindow::showBatchCounts);
}

void ConfigWindow::retranslate() {
    setWindowTitle(tr("配置文件"));
    path_->setPlaceholderText(tr("配置文件路径（*.json）"));
    browse_->setText(tr("浏览…"));
    save_->setText(tr("保存字段到文件"));
    load_->setText(tr("从文件载入字段"));
    calibration_->setText(tr("含校准数据"));
    identity_->setText(tr("含板卡ID"));
    compareFields_->setText(tr("字段与文件比较"));
    compareBoard_->setText(tr("板卡与文件比较"));
    csvPath_->setPlaceholderText(tr("CSV 文件路径（*.csv）"));
    export_->setText(tr("导出CSV"));
    batchBox_->setTitle(tr("批量模板"));
    templateButton_->setText(tr("载入模板"));
    next_->setText(tr("下一块板卡"));
    fileLabel_->setText(tr("文件："));
    csvLabel_->setText(tr("CSV："));
    template_->setText(templateName_.isEmpty() ? tr("模板：未载入")
                                               : tr("模板：%1").arg(templateName_));
    // A shown comparison is redrawn so its headers, class titles and list values follow the new
    // language. Without one, the third header names both possible left sides.
    if (shown_)
        showDifferences(*table_, *result_, *shown_, shownLeftTitle_);
    else
        table_->setHorizontalHeaderLabels({ConfigTexts::tr("类别"), ConfigTexts::tr("参数"),
                                           tr("板卡/字段"), shownTitle(kFileSide)});
    // A failed board read leaves no rows behind it, so its note is set again here in the new
    // language.
    if (boardUnread_) result_->setText(tr("板卡读取没有完成"));
    showBatchCounts();
}

void ConfigWindow::open() {
    showPlaced();
}

void ConfigWindow::place() {
    // Over the calibration frame, at its top right: the step fields on the left, the
    // parameters a file holds, stay in view.
    const QWidget* calibration = context_.controls().calibration.frame;
    // The global position of the calibration frame's top-right corner.
    const QPoint topRight = calibration->mapToGlobal(QPoint(calibration->width(), 0));
    // The window's outer size: the difference between the frame geometry and the geometry is the
    // border, which is added to the client size.
    const QSize frame = frameGeometry().size() - geometry().size() + size();
    const int ownerLeft = owner().mapToGlobal(QPoint(0, 0)).x();
    // Right-aligns the window's frame with the calibration frame's right edge, but never left of
    // the owner's left edge. With the right edge at x=900 and a frame width of 620, x is 280. With
    // the right edge at 500 and the owner's left edge at 100, 500−620 = −120, so x becomes 100.
    move(std::max(ownerLeft, topRight.x() - frame.width()), topRight.y());
}

QString ConfigWindow::filePath(bool forSaving) {
    // An empty box opens a save or open dialog, and the choice is written into the box so later
    // actions reuse it. A cancelled dialog leaves the box empty, and callers stop on the empty
    // path.
    if (path_->text().isEmpty()) {
        const QString picked =
            forSaving ? QFileDialog::getSaveFileName(this, windowTitle(), {}, jsonFilter())
                      : QFileDialog::getOpenFileName(this, windowTitle(), {}, jsonFilter());
        path_->setText(picked);
    }
    return path_->text();
}

std::optional<config::BoardConfiguration> ConfigWindow::readConfiguration(const QString& path) {
    // Only a regular file of a configuration file's size: a FIFO would hold the window, a
    // device or a huge file fill the memory.
    const files::ReadResult file = files::readFileWhole(path, config::kMostFileBytes);
    // The read is limited to kMostFileBytes; a refused or failed read shows its message and gives
    // no configuration.
    if (!file.ok()) {
        context_.message(file.message);
        return std::nullopt;
    }
    // A parse failure gives no configuration, only an error text that is shown to the engineer.
    config::ParsedConfiguration parsed = config::parseConfiguration(file.bytes);
    if (!parsed.configuration) {
        context_.message(parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.configuration);
}

void ConfigWindow::saveFields() {
    // Like every action here that reads the fields or a file, this returns at once while a job
    // runs.
    if (context_.session().busy()) return;
    const QString path = filePath(true);
    if (path.isEmpty()) return;
    // The file gets the fields as a file keeps them, the register image, the program version text
    // and the current UTC time.
    const config::MadeConfiguration made =
        config::makeConfiguration(fieldTextsForFile(context_), context_.session().image(),
                                  config::programVersionText(), QDateTime::currentDateTimeUtc());
    if (!made.configuration) {
        context_.message(made.error);
        return;
    }
    if (const auto written = files::writeFileWhole(path, config::toJson(*made.configuration));
        !written.ok()) {
        context_.message(written.message);
        return;
    }
    // This is reached only after a successful write, so a failed write leaves the changed-field
    // marks as they were.
    changed_.savedToFile();
    context_.setStatus(tr("字段已保存到配置文件 %1。").arg(QFileInfo(path).fileName()));
}

void ConfigWindow::loadFields() {
    if (context_.session().busy()) return;
    const QString path = filePath(false);
    if (path.isEmpty()) return;
    const auto configuration = readConfiguration(path);
    if (!configuration) return;
    // The configuration class is always loaded; the calibration data and the board ID are loaded
    // only when their boxes are checked.
    const config::ClassSelection selection{true, calibration_->isChecked(), identity_->isChecked()};
    putIntoFields(context_, configuration->texts, selection);
    // refresh runs after the fields hold the loaded texts.
    changed_.refresh();
    // The status names what was loaded; with only the calibration box checked it reads "配置、校准数据".
    QString what = tr("配置");
    if (selection.calibration) what += tr("、校准数据");
    if (selection.identity) what += tr("、板卡ID");
    context_.setStatus(
        tr("已从配置文件 %1 载入%2（尚未写入板卡）。").arg(QFileInfo(path).fileName(), what));
}

void ConfigWindow::compareFields() {
    if (context_.session().busy()) return;
    const QString path = filePath(false);
    if (path.isEmpty()) return;
    const auto configuration = readConfiguration(path);
    if (!configuration) return;
    // The fields side needs no access to the board, so this comparison runs directly, against the
    // session's image.
    showComparison(config::differences(currentFieldTexts(context_), configuration->texts,
                                       context_.session().image()),
                   kFieldsSide);
}

void ConfigWindow::compareBoard() {
    if (context_.session().busy()) return;
    const QString path = filePath(false);
    if (path.isEmpty()) return;
    const auto configuration = readConfiguration(path);
    if (!configuration) return;
    // The slot is shared by the job and the completion handler. If it is still empty after the
    // job, the read never reached the copy of the image.
    auto board = std::make_shared<std::optional<registers::RegisterImage>>();
    context_.session().start(
        [board](session::Job& job) {
            // A read that does not come back as Read leaves the slot empty and skips finishing the
            // read.
            if (editor::readParameterBlock(job) != editor::ReadOutcome::Read) return;
            *board = job.registers().image();
            editor::finishReadAll(job);
        },
        [this, board, file = *configuration] {
            // A failed read clears the earlier comparison, so export cannot write its rows, and
            // sets boardUnread_ for retranslate.
            if (!*board) {
                shown_.reset();
                table_->setRowCount(0);
                boardUnread_ = true;
                result_->setText(tr("板卡读取没有完成"));
                return;
            }
            showComparison(
                config::differences(config::textsFromImage(**board), file.texts, **board),
                kBoardSide);
        });
}

void ConfigWindow::showComparison(const std::vector<config::Difference>& rows,
                                  const QString& leftTitle) {
    // The rows are kept so that retranslate and export can use them later.
    shown_ = rows;
    shownLeftTitle_ = leftTitle;
    // A new result clears the unread note.
    boardUnread_ = false;
    showDifferences(*table_, *result_, rows, leftTitle);
}

void ConfigWindow::exportDifferences() {
    if (!shown_) {
        context_.message(tr("没有可导出的比较结果，请先比较。"));
        return;
    }
    // As with the file path, an empty CSV box opens a save dialog, and the choice stays in the
    // box.
    if (csvPath_->text().isEmpty())
        csvPath_->setText(QFileDialog::getSaveFileName(this, windowTitle(), {}, csvFilter()));
    const QString path = csvPath_->text();
    if (path.isEmpty()) return;
    // The CSV takes the same left title and file title as the table.
    if (const auto written = files::writeFileWhole(
            path, config::differencesCsv(*shown_, shownLeftTitle_, kFileSide));
        !written.ok()) {
        context_.message(written.message);
        return;
    }
    context_.setStatus(tr("比较结果已导出到 %1。").arg(QFileInfo(path).fileName()));
}

void ConfigWindow::loadTemplate() {
    if (context_.session().busy()) return;
    const QString path = filePath(false);
    if (path.isEmpty()) return;
    auto configuration = readConfiguration(path);
    if (!configuration) return;
    // The configuration is moved into BatchRun; the file name is kept so that retranslate can show
    // it again.
    batch_->setTemplate(std::move(*configuration));
    templateName_ = QFileInfo(path).fileName();
    template_->setText(tr("模板：%1").arg(templateName_));
}

void ConfigWindow::showBatchCounts() {
    batchDone_->setText(tr("完成：%1").arg(batch_->done()));
    batchFailed_->setText(tr("失败：%1").arg(batch_->failed()));
}

}  // namespace vantor::ui
