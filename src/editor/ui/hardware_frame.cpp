#include "editor/ui/hardware_frame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "editor/parameter_map.h"
#include "editor/ui/board_session.h"
#include "editor/ui/field_access.h"

namespace vantor::ui {
namespace {

const QString kMessageReadFirst = QStringLiteral("请先读取数据，在进行写入操作。");

}  // namespace

HardwareFrame::HardwareFrame(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      lists_{context.find<QComboBox>(QStringLiteral("ComboBox_pga")),
             context.find<QComboBox>(QStringLiteral("ComboBox_odr")),
             context.find<QComboBox>(QStringLiteral("ComboBox_si")),
             context.find<QComboBox>(QStringLiteral("ComboBox_vref"))},
      apply_(context.find<QPushButton>(QStringLiteral("Command_yjcs_en"))),
      calibrationMode_(context.find<QPushButton>(QStringLiteral("Command_jz_en"))),
      dacCalibration_(context.find<QPushButton>(QStringLiteral("Command_dac_jz"))),
      monitor_(context.find<QTimer>(QStringLiteral("Timer_adc"))),
      outputLow_(context.find<QLineEdit>(QStringLiteral("Text_iul"))),
      outputHigh_(context.find<QLineEdit>(QStringLiteral("Text_iuh"))) {
    connect(apply_, &QPushButton::clicked, this, [this] { Command_yjcs_en_Click(); });
    connect(context.find<QPushButton>(QStringLiteral("Command_iulhb")), &QPushButton::clicked, this,
            [this] { Command_iulhb_Click(); });
}

bool HardwareFrame::anyListEmpty() const {
    for (const QComboBox* list : lists_)
        if (list->currentText().isEmpty()) return true;
    return false;
}

void HardwareFrame::Command_yjcs_en_Click() {
    if (anyListEmpty()) {
        context_.message(kMessageReadFirst);
        return;
    }
    monitor_->stop();
    apply_->setEnabled(false);

    if (!openBoardForWrite(context_)) {
        context_.message(kMessageNoBoard);
        resetButtonColour(dacCalibration_);
        context_.find<QProgressBar>(QStringLiteral("ProgressBar"))->setValue(0);
        apply_->setEnabled(true);
        return;
    }
    for (const editor::Parameter* p : editor::applyHardwareOrder()) {
        const WriteResult result = writeParameter(context_, *p);
        if (result == WriteResult::Written) continue;
        if (result == WriteResult::Failed) context_.message(kMessageWriteFailed);
        apply_->setEnabled(true);
        return;
    }
    auto& regs = context_.services().registers;
    if (isGreen(calibrationMode_)) {
        regs.OWI_CALC_EN();
        monitor_->start();
    } else {
        if (regs.OWI_SAVE() != link::kOk) context_.message(kMessageSaveFailed);
    }
    apply_->setEnabled(true);
}

void HardwareFrame::Command_iulhb_Click() {
    const QString low = outputLow_->text();
    outputLow_->setText(outputHigh_->text());
    outputHigh_->setText(low);
}

}  // namespace vantor::ui
