#include "config/ui/config_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "config/ui/batch_run.h"
#include "config/ui/changed_fields.h"
#include "config/ui/comparison_view.h"
#include "config/ui/field_texts.h"
#include "editor/transfer/parameter_transfer.h"

namespace vantor::ui {
namespace {

const QString kJsonFilter = QStringLiteral("配置文件 (*.json)");
const QString kCsvFilter = QStringLiteral("CSV 文件 (*.csv)");

template <class T, class... Args>
T* named(const char* name, Args&&... args) {
    auto* w = new T(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = true) {
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets) layout->addWidget(w);
    if (stretchAtEnd) layout->addStretch(1);
    return layout;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

ConfigWindow::ConfigWindow(WindowContext& context, ReadWriteAll& readWrite, ChangedFields& changed,
                           QWidget& owner)
    : QWidget(&owner, Qt::Tool),
      context_(context),
      changed_(changed),
      batch_(new BatchRun(context, readWrite, this)),
      owner_(owner) {
    setObjectName(QStringLiteral("ConfigWindow"));
    setWindowTitle(QStringLiteral("配置文件"));

    path_ = named<QLineEdit>("Text_config_file");
    path_->setPlaceholderText(QStringLiteral("配置文件路径（*.json）"));
    auto* browse = named<QPushButton>("Command_config_browse", QStringLiteral("浏览…"));
    auto* save = named<QPushButton>("Command_config_save", QStringLiteral("保存字段到文件"));
    auto* load = named<QPushButton>("Command_config_load", QStringLiteral("从文件载入字段"));
    calibration_ = named<QCheckBox>("Check_config_calibration", QStringLiteral("含校准数据"));
    identity_ = named<QCheckBox>("Check_config_id", QStringLiteral("含板卡ID"));
    auto* compareFieldsButton =
        named<QPushButton>("Command_config_compare_fields", QStringLiteral("字段与文件比较"));
    auto* compareBoardButton =
        named<QPushButton>("Command_config_compare_board", QStringLiteral("板卡与文件比较"));
    result_ = named<QLabel>("Label_config_result");
    table_ = named<QTableWidget>("Table_config_diff", 0, 4);
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("类别"), QStringLiteral("参数"), QStringLiteral("板卡/字段"), kFileSide});
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setMinimumHeight(120);
    csvPath_ = named<QLineEdit>("Text_config_csv");
    csvPath_->setPlaceholderText(QStringLiteral("CSV 文件路径（*.csv）"));
    auto* exportButton = named<QPushButton>("Command_config_export", QStringLiteral("导出CSV"));

    auto* batchBox = named<QGroupBox>("Frame_batch", QStringLiteral("批量模板"));
    auto* templateButton = named<QPushButton>("Command_batch_template", QStringLiteral("载入模板"));
    auto* nextButton = named<QPushButton>("Command_batch_next", QStringLiteral("下一块板卡"));
    template_ = named<QLabel>("Label_batch_template", QStringLiteral("模板：未载入"));
    batchDone_ = named<QLabel>("Label_batch_done");
    batchFailed_ = named<QLabel>("Label_batch_failed");
    auto* batchLayout = new QVBoxLayout(batchBox);
    batchLayout->addLayout(row({templateButton, template_}));
    batchLayout->addLayout(row({nextButton, batchDone_, batchFailed_}));

    auto* layout = new QVBoxLayout(this);
    auto* pathRow = row({new QLabel(QStringLiteral("文件：")), path_, browse}, false);
    pathRow->setStretchFactor(path_, 1);
    layout->addLayout(pathRow);
    layout->addLayout(row({save, load, calibration_, identity_}));
    layout->addLayout(row({compareFieldsButton, compareBoardButton, result_}));
    layout->addWidget(table_, 1);
    auto* csvRow = row({new QLabel(QStringLiteral("CSV：")), csvPath_, exportButton}, false);
    csvRow->setStretchFactor(csvPath_, 1);
    layout->addLayout(csvRow);
    layout->addWidget(batchBox);
    showBatchCounts();
    // Small enough to lie within the calibration frame on the smallest screen (1024 × 768).
    resize(600, 440);

    connect(browse, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, QStringLiteral("配置文件"), path_->text(), kJsonFilter);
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
    connect(nextButton, &QPushButton::clicked, this, [this] {
        if (batch_->hasTemplate())
            batch_->next();
        else
            context_.message(QStringLiteral("请先载入模板。"));
    });
    connect(batch_, &BatchRun::countsChanged, this, &ConfigWindow::showBatchCounts);
}

void ConfigWindow::open() {
    if (!placed_) {
        // Over the calibration frame, at its top right: the step fields on the left, the
        // parameters a file holds, stay in view.
        placed_ = true;
        const auto* calibration = context_.find<QWidget>(QStringLiteral("Frame7"));
        const QPoint topRight = calibration->mapToGlobal(QPoint(calibration->width(), 0));
        const QSize frame = frameGeometry().size() - geometry().size() + size();
        const int ownerLeft = owner_.mapToGlobal(QPoint(0, 0)).x();
        move(std::max(ownerLeft, topRight.x() - frame.width()), topRight.y());
    }
    show();
    raise();
    activateWindow();
}

QString ConfigWindow::filePath(bool forSaving) {
    if (path_->text().isEmpty()) {
        const QString picked =
            forSaving ? QFileDialog::getSaveFileName(this, windowTitle(), {}, kJsonFilter)
                      : QFileDialog::getOpenFileName(this, windowTitle(), {}, kJsonFilter);
        path_->setText(picked);
    }
    return path_->text();
}

std::optional<config::BoardConfiguration> ConfigWindow::readConfiguration(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        context_.message(QStringLiteral("无法读取文件：%1").arg(path));
        return std::nullopt;
    }
    config::ParsedConfiguration parsed = config::parseConfiguration(file.readAll());
    if (!parsed.configuration) {
        context_.message(parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.configuration);
}

void ConfigWindow::saveFields() {
    if (context_.session().busy()) return;
    const QString path = filePath(true);
    if (path.isEmpty()) return;
    const config::MadeConfiguration made =
        config::makeConfiguration(fieldTextsForFile(context_), context_.session().image(),
                                  config::programVersionText(), QDateTime::currentDateTimeUtc());
    if (!made.configuration) {
        context_.message(made.error);
        return;
    }
    if (!writeFile(path, config::toJson(*made.configuration))) {
        context_.message(QStringLiteral("无法写入文件：%1").arg(path));
        return;
    }
    changed_.savedToFile();
    context_.setStatus(QStringLiteral("字段已保存到配置文件 %1。").arg(QFileInfo(path).fileName()));
}

void ConfigWindow::loadFields() {
    if (context_.session().busy()) return;
    const QString path = filePath(false);
    if (path.isEmpty()) return;
    const auto configuration = readConfiguration(path);
    if (!configuration) return;
    const config::ClassSelection selection{true, calibration_->isChecked(), identity_->isChecked()};
    putIntoFields(context_, configuration->texts, selection);
    changed_.refresh();
    QString what = QStringLiteral("配置");
    if (selection.calibration) what += QStringLiteral("、校准数据");
    if (selection.identity) what += QStringLiteral("、板卡ID");
    context_.setStatus(QStringLiteral("已从配置文件 %1 载入%2（尚未写入板卡）。")
                           .arg(QFileInfo(path).fileName(), what));
}

void ConfigWindow::compareFields() {
    if (context_.session().busy()) return;
    const QString path = filePath(false);
    if (path.isEmpty()) return;
    const auto configuration = readConfiguration(path);
    if (!configuration) return;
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
    auto board = std::make_shared<std::optional<registers::RegisterImage>>();
    context_.session().start(
        [board](session::Job& job) {
            if (editor::readParameterBlock(job) != editor::ReadOutcome::Read) return;
            *board = job.registers().image();
            editor::finishReadAll(job);
        },
        [this, board, file = *configuration] {
            if (!*board) {
                shown_.reset();
                table_->setRowCount(0);
                result_->setText(QStringLiteral("板卡读取没有完成"));
                return;
            }
            showComparison(
                config::differences(config::textsFromImage(**board), file.texts, **board),
                kBoardSide);
        });
}

void ConfigWindow::showComparison(const std::vector<config::Difference>& rows,
                                  const QString& leftTitle) {
    shown_ = rows;
    shownLeftTitle_ = leftTitle;
    showDifferences(*table_, *result_, rows, leftTitle);
}

void ConfigWindow::exportDifferences() {
    if (!shown_) {
        context_.message(QStringLiteral("没有可导出的比较结果，请先比较。"));
        return;
    }
    if (csvPath_->text().isEmpty())
        csvPath_->setText(QFileDialog::getSaveFileName(this, windowTitle(), {}, kCsvFilter));
    const QString path = csvPath_->text();
    if (path.isEmpty()) return;
    if (!writeFile(path, config::differencesCsv(*shown_, shownLeftTitle_, kFileSide))) {
        context_.message(QStringLiteral("无法写入文件：%1").arg(path));
        return;
    }
    context_.setStatus(QStringLiteral("比较结果已导出到 %1。").arg(QFileInfo(path).fileName()));
}

void ConfigWindow::loadTemplate() {
    if (context_.session().busy()) return;
    const QString path = filePath(false);
    if (path.isEmpty()) return;
    auto configuration = readConfiguration(path);
    if (!configuration) return;
    batch_->setTemplate(std::move(*configuration));
    template_->setText(QStringLiteral("模板：%1").arg(QFileInfo(path).fileName()));
}

void ConfigWindow::showBatchCounts() {
    batchDone_->setText(QStringLiteral("完成：%1").arg(batch_->done()));
    batchFailed_->setText(QStringLiteral("失败：%1").arg(batch_->failed()));
}

}  // namespace vantor::ui
