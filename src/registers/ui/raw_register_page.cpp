#include "registers/ui/raw_register_page.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <optional>

#include "registers/ui/register_grid.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

constexpr int kPowerOffTimeoutMs = 800;
constexpr int kFullReadSettleMs = 80;
constexpr int kManualActivateSettleMs = 70;
constexpr int kLastReadAddress = 252;
constexpr int kProgressMaximum = 255;
constexpr int kLargestAddress = 65535;
constexpr int kLargestCount = 255;
const QString kAddressRefused = QStringLiteral("地址超出范围，请输入0到65535之间的十进制数。");
const QString kCountRefused = QStringLiteral("数量超出范围，请输入0到255之间的十进制数。");

// The integer value of a field read as a decimal number (leading digits; none gives 0),
// or nothing when it lies outside 0..largest.
std::optional<int> fieldValue(const QLineEdit& field, int largest) {
    const auto value = text::toInt32(text::leadingNumber(field.text().toStdString()));
    if (!value || *value < 0 || *value > largest) return std::nullopt;
    return *value;
}

}  // namespace

RawRegisterPage::RawRegisterPage(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      address_(context.find<QLineEdit>(QStringLiteral("Text_ad"))),
      count_(context.find<QLineEdit>(QStringLiteral("Text_num"))),
      data_(context.find<QLineEdit>(QStringLiteral("Text_data"))),
      progress_(context.find<QProgressBar>(QStringLiteral("ProgressBar"))),
      grid_(context.find<QTableWidget>(QStringLiteral("MSFlexGrid2"))) {
    const auto onClick = [&](const char* name, void (RawRegisterPage::*handler)()) {
        connect(context.find<QPushButton>(QLatin1String(name)), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    onClick("Command_rd_ram_all", &RawRegisterPage::Command_rd_ram_all_Click);
    onClick("Command_rd", &RawRegisterPage::Command_rd_Click);
    onClick("Command_jh", &RawRegisterPage::Command_jh_Click);
    onClick("Command_js", &RawRegisterPage::Command_js_Click);
}

void RawRegisterPage::Command_rd_ram_all_Click() {
    registers::RegisterAccess& regs = context_.services().registers;
    regs.link().PC_COMMAND("POWER_OFF!", kPowerOffTimeoutMs);
    context_.sleepMs(kFullReadSettleMs);
    regs.OWI_ACTIVATE();
    for (int i = 240; i <= 243; ++i) regs.image()[i] = 0;
    progress_->setMaximum(kProgressMaximum);
    for (int a = 0; a <= kLastReadAddress; a += 4) {
        if (!regs.OWI_READ4(static_cast<std::uint8_t>(a))) {
            context_.setStatus(QString::fromStdString(registers::kStatusReadFailed));
            return;
        }
        progress_->setValue(a);
    }
    fillRegisterGrid(*grid_, regs.image());
    progress_->setValue(0);
}

void RawRegisterPage::Command_rd_Click() {
    const auto address = fieldValue(*address_, kLargestAddress);
    if (!address) {
        context_.message(kAddressRefused);
        return;
    }
    const auto count = fieldValue(*count_, kLargestCount);
    if (!count) {
        context_.message(kCountRefused);
        return;
    }
    // Addresses above the register space wrap to their low byte.
    const std::string reply = context_.services().registers.KTX_RD(*address & 0xFF, *count);
    data_->setText(QString::fromStdString(reply));
}

void RawRegisterPage::Command_jh_Click() {
    registers::RegisterAccess& regs = context_.services().registers;
    regs.link().PC_COMMAND("POWER_OFF!", kPowerOffTimeoutMs);
    context_.sleepMs(kManualActivateSettleMs);
    regs.writeCommand(registers::kCmdManualActivate);
}

void RawRegisterPage::Command_js_Click() {
    context_.services().registers.OWI_RELEASE();
}

RawRegisterPage* installRawRegisterPage(WindowContext& context) {
    return new RawRegisterPage(context, &context.window());
}

}  // namespace vantor::ui
