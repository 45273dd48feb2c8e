/*
 * Connects the raw register page's four buttons to handlers that each run their board work as a
 * session job. The work covers a full read of registers 0..255 into the image and the grid, one
 * raw read whose reply text goes to the data field, and the hand-operated activate and release
 * commands. Board access happens only inside the job, and results reach the widgets through
 * job.onWindow.
 */
#include "registers/ui/raw_register_page.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <optional>

#include "i18n/translated.h"
#include "link/debugger_commands.h"
#include "registers/ui/register_grid.h"
#include "session/board_steps.h"
#include "text/number_text.h"

namespace vantor::ui {
namespace {

constexpr int kFullReadSettleMs = 80;
constexpr int kManualActivateSettleMs = 70;
constexpr int kLastReadAddress = 252;
constexpr int kProgressMaximum = 255;
constexpr int kLargestAddress = 65535;
constexpr int kLargestCount = 255;
const QString kAddressRefused =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "地址超出范围，请输入0到65535之间的十进制数。"));
const QString kCountRefused =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "数量超出范围，请输入0到255之间的十进制数。"));

// The integer value of a field read as a decimal number (leading digits; none gives 0),
// or nothing when it lies outside 0..largest.
std::optional<int> fieldValue(const QLineEdit& field, int largest) {
    // When toInt32 gives nothing, the field is refused just like an out-of-range value.
    const auto value = text::toInt32(text::leadingNumber(field.text().toStdString()));
    if (!value || *value < 0 || *value > largest) return std::nullopt;
    return *value;
}

}  // namespace

RawRegisterPage::RawRegisterPage(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      address_(context.controls().raw.address),
      count_(context.controls().raw.count),
      data_(context.controls().raw.data),
      grid_(context.controls().registerGrid) {
    // The member pointer is captured by value. Because `this` is the connection's context, Qt
    // drops the connection when the page is destroyed.
    const auto onClick = [&](QPushButton* button, void (RawRegisterPage::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    const RawRegisterControls& raw = context.controls().raw;
    onClick(raw.readAll, &RawRegisterPage::readAllRegisters);
    onClick(raw.readOnce, &RawRegisterPage::readOnce);
    onClick(raw.activate, &RawRegisterPage::activateByHand);
    onClick(raw.release, &RawRegisterPage::releaseByHand);
}

void RawRegisterPage::readAllRegisters() {
    context_.session().start([this](session::Job& job) {
        registers::RegisterAccess& regs = job.registers();
        // The board is powered off and activated, with an 80 ms settle, before any register is
        // read.
        session::powerOffAndActivate(job, kFullReadSettleMs);
        // The loop reads these bytes again at a = 240; if a read fails before that, they stay
        // zero.
        for (int i = 240; i <= 243; ++i) regs.image()[i] = 0;
        job.setProgressMaximum(kProgressMaximum);
        // Reads at 0, 4, ..., 252: sixty-four four-byte reads cover registers 0..255, and progress
        // reaches 252 of 255.
        for (int a = 0; a <= kLastReadAddress; a += 4) {
            // The first failed read ends the job: the grid is not refilled, the progress is not
            // reset, and the image keeps the bytes read so far.
            if (!regs.readFour(static_cast<std::uint8_t>(a))) {
                job.showStatus(i18n::messageText(session::kStatusReadFailed));
                return;
            }
            job.setProgress(a);
        }
        // A copy of the image is captured, so the grid shows it as it was at the end of this read.
        job.onWindow([this, image = regs.image()] { fillRegisterGrid(*grid_, image); });
        job.setProgress(0);
    });
}

void RawRegisterPage::readOnce() {
    // While a job is running, the click does nothing and no message is shown.
    if (context_.session().busy()) return;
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
    // Addresses above the register space wrap to their low byte; the field holds the count
    // less one.
    const auto from = static_cast<std::uint8_t>(*address & 0xFF);
    const int bytes = *count + 1;
    context_.session().start([this, from, bytes](session::Job& job) {
        // The reply's shown text goes to the field whether the read succeeded or failed.
        const std::string reply = job.registers().readRaw(from, bytes).shown();
        job.onWindow([this, reply] { data_->setText(QString::fromStdString(reply)); });
    });
}

void RawRegisterPage::activateByHand() {
    context_.session().start([](session::Job& job) {
        // Powers off and settles for 70 ms itself, then sends the manual activate group; none of
        // the replies are checked.
        job.link().send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
        job.wait(kManualActivateSettleMs);
        job.registers().sendCommand(registers::kCmdManualActivate);
    });
}

void RawRegisterPage::releaseByHand() {
    context_.session().start([](session::Job& job) { job.registers().release(); });
}

// The window is the parent, so Qt deletes the page together with the window.
RawRegisterPage* installRawRegisterPage(WindowContext& context) {
    return new RawRegisterPage(context, &context.window());
}

}  // namespace vantor::ui
