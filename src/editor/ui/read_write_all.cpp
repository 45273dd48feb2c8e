#include "editor/ui/read_write_all.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "editor/parameter_map.h"
#include "editor/ui/board_session.h"
#include "editor/ui/field_access.h"
#include "registers/ui/register_grid.h"

namespace vantor::ui {
namespace {

const QString kStatusReading = QStringLiteral("读取全部数据，请等待。");
const QString kStatusReadFailed = QStringLiteral("读取失败，不能连接变送器！");
const QString kStatusReadDone = QStringLiteral("数据读取更新完毕。");
const QString kCurrentBlank = QStringLiteral("-------");
const QString kZero = QStringLiteral("0");

constexpr int kBlockEnd = 0x90;  // the parameter block is 0x00..0x8F
constexpr int kReadStep = 4;
constexpr int kReadProgressMaximum = 140;
constexpr int kWriteProgressMaximum = 100;
constexpr int kAroundSaveMs = 50;

}  // namespace

ReadWriteAll::ReadWriteAll(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      readAll_(context.find<QPushButton>(QStringLiteral("Command_read_all"))),
      writeAll_(context.find<QPushButton>(QStringLiteral("Command_write_all"))),
      calibrationMode_(context.find<QPushButton>(QStringLiteral("Command_jz_en"))),
      dacCalibration_(context.find<QPushButton>(QStringLiteral("Command_dac_jz"))),
      monitor_(context.find<QTimer>(QStringLiteral("Timer_adc"))),
      currentDisplay_(context.find<QTimer>(QStringLiteral("Timer_amp"))),
      current_(context.find<QLineEdit>(QStringLiteral("Text_AMP"))),
      zeroClear_(context.find<QLineEdit>(QStringLiteral("Text_clear"))),
      progress_(context.find<QProgressBar>(QStringLiteral("ProgressBar"))),
      normalisation_(context.find<QGroupBox>(QStringLiteral("Frame9"))),
      output_(context.find<QGroupBox>(QStringLiteral("Frame12"))) {
    connect(readAll_, &QPushButton::clicked, this, [this] { Command_read_all_Click(); });
    connect(writeAll_, &QPushButton::clicked, this, [this] { Command_write_all_Click(); });
}

void ReadWriteAll::leaveCalibrationMode() {
    monitor_->stop();
    setButtonColour(calibrationMode_, QColor());
    enableTimer(currentDisplay_);
}

void ReadWriteAll::blankCurrentDisplay() {
    current_->setText(kCurrentBlank);
    current_->repaint();
}

void ReadWriteAll::Command_read_all_Click() {
    leaveCalibrationMode();
    blankCurrentDisplay();
    context_.setStatus(kStatusReading);

    int attempt = 0;
    while (!readBlock()) {
        context_.setStatus(kStatusReadFailed + QString::number(attempt));
        if (++attempt >= kAttempts) return;
    }

    fillRegisterGrid(context_);
    progress_->setValue(0);
    fillFields();
    context_.setStatus(kStatusReadDone);
    context_.services().registers.OWI_RELEASE();
    writeAll_->setEnabled(true);
    enableTimer(currentDisplay_);
    output_->setEnabled(false);
}

bool ReadWriteAll::readBlock() {
    powerOffAndActivate(context_);
    progress_->setMaximum(kReadProgressMaximum);
    auto& regs = context_.services().registers;
    for (int a = 0; a < kBlockEnd; a += kReadStep) {
        if (!regs.OWI_READ4(static_cast<std::uint8_t>(a))) return false;
        progress_->setValue(a);
    }
    return true;
}

void ReadWriteAll::fillFields() {
    for (const editor::Parameter* p : editor::readAllFillOrder()) fillFromImage(context_, *p);
}

void ReadWriteAll::Command_write_all_Click() {
    leaveCalibrationMode();
    progress_->setMaximum(kWriteProgressMaximum);

    int attempt = 0;
    while (!openBoardForWrite(context_)) {
        context_.setStatus(kStatusActivate + QString::number(attempt));
        resetButtonColour(dacCalibration_);
        progress_->setValue(0);
        if (++attempt >= kAttempts) {
            context_.message(kMessageNoBoard);
            return;
        }
    }

    zeroClear_->setText(kZero);
    progress_->setValue(0);
    blankCurrentDisplay();
    if (!writeParameters()) {
        output_->setEnabled(false);
        return;
    }
    context_.sleepMs(kAroundSaveMs);
    if (context_.services().registers.OWI_SAVE() != link::kOk) context_.message(kMessageSaveFailed);
    context_.sleepMs(kAroundSaveMs);
    normalisation_->setEnabled(false);
    progress_->setValue(0);
    output_->setEnabled(false);
}

bool ReadWriteAll::writeParameters() {
    for (const auto& step : editor::writeAllOrder()) {
        const WriteResult result = writeParameter(context_, *step.parameter);
        if (result == WriteResult::Failed) context_.message(kMessageWriteFailed);
        if (result != WriteResult::Written) return false;
        if (step.progressAfter) progress_->setValue(*step.progressAfter);
    }
    return true;
}

}  // namespace vantor::ui
