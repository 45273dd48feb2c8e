/*
 * Opens the board for the editor's block operations through the window's services: power off, a
 * settle wait, activation, and for writes a presence read.
 */
#include "editor/ui/board_session.h"

namespace vantor::ui {

void powerOffAndActivate(WindowContext& context) {
    auto& services = context.services();
    services.link.PC_COMMAND("POWER_OFF!", kPowerOffTimeoutMs);
    context.sleepMs(kSettleMs);
    services.registers.OWI_ACTIVATE();
}

bool openBoardForWrite(WindowContext& context) {
    powerOffAndActivate(context);
    context.setStatus(kStatusActivate);
    context.sleepMs(kSettleMs);
    // Only a reply equal to link::kErr counts as no board; the bytes that are read are ignored.
    return context.services().registers.KTX_RD(0x00, 3) != link::kErr;
}

}  // namespace vantor::ui
