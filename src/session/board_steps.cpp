/*
 * Holds the steps that board operations share, each run on the worker inside a job. They cover
 * power-cycling and activating the board, opening it with retries and a presence probe, reading
 * one live value as text, enabling compute, and saving. Each step exchanges through the job's link
 * or register access and reports through the job's status.
 */
#include "session/board_steps.h"

#include "i18n/translated.h"
#include "link/debugger_commands.h"
#include "text/number_text.h"

namespace vantor::session {

namespace {
// The presence read: four bytes from address 0x00 that only prove the board answers.
constexpr std::uint8_t kPresenceAddress = 0x00;
// Only whether this read succeeds matters, not the bytes it returns.
constexpr int kPresenceCount = 4;
}  // namespace

void powerOffAndActivate(Job& job, int settleMs) {
    job.link().send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
    job.wait(settleMs);
    job.registers().activate();
}

bool openBoard(Job& job, const BoardOpening& opening) {
    // Each attempt power-cycles, activates and probes the board. A stop is checked only at the
    // start of an attempt. With zero attempts the no-board message is shown at once.
    for (int attempt = 0; attempt < opening.attempts; ++attempt) {
        if (job.cancelRequested()) return false;
        job.link().send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
        if (opening.progressAfterPowerOff) job.setProgress(*opening.progressAfterPowerOff);
        job.wait(opening.settleMs);
        job.registers().activate();
        job.showStatus(i18n::messageText(kStatusActivate));
        if (opening.settleBeforeProbe) job.wait(kSettleBeforeProbeMs);
        if (job.registers().readRaw(kPresenceAddress, kPresenceCount).ok()) return true;
        // With more than one attempt, the status joins the activate text with the failed attempt's
        // index, counted from 0.
        if (opening.attempts > 1)
            job.showStatus(joinedText(i18n::messageText(kStatusActivate),
                                      literalText(std::to_string(attempt))));
        if (opening.failedAttemptShown) job.onWindow(opening.failedAttemptShown);
        job.setProgress(0);
    }
    job.message(kMessageNoBoard);
    return false;
}

QString readLiveText(Job& job, std::uint8_t address) {
    const auto value = job.registers().readFloat(address);
    if (!value) {
        job.showStatus(i18n::messageText(kStatusReadFailed));
        // On failure the caller gets the fixed failure text in place of a number, and the status
        // says the read failed.
        return kLiveReadFailed;
    }
    job.showStatus(i18n::messageText(kStatusReadOk));
    return QString::fromStdString(text::generalText(*value));
}

void enableCompute(Job& job) {
    job.registers().enableCompute();
    job.showStatus(i18n::messageText(kStatusCalcEnable));
}

link::Reply saveBoard(Job& job) {
    const link::Reply reply = job.registers().save();
    job.showStatus(i18n::messageText(kStatusSave));
    // The save's reply is returned only after the wait.
    job.wait(kAfterSaveMs);
    return reply;
}

}  // namespace vantor::session
