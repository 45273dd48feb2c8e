/*
 * Runs the board side of read all, write all and the hardware-parameter apply. readParameterBlock
 * fills the job's register image, retrying the whole block, and finishReadAll releases the board
 * once the caller has taken the values. Writes are planned before any job step (planWrite,
 * planWriteAll, planApplyHardware), so a bad text is found as a refusal plan. performWrite sends
 * one plan, and writeParameterSet and applyHardwareParameters open the board and run the plans in
 * order, stopping at the first refusal or failure, before they save or start computing.
 */
#include "editor/transfer/parameter_transfer.h"

#include <cassert>

#include "editor/transfer/field_texts.h"
#include "i18n/translated.h"
#include "link/debugger_commands.h"
#include "session/board_steps.h"
#include "text/number_text.h"

namespace vantor::editor {
namespace {

// 0x90 bytes at kReadStep bytes per read make 36 reads, at addresses 0x00, 0x04 … 0x8C.
constexpr int kBlockEnd = 0x90;  // the parameter block is 0x00..0x8F
constexpr int kReadStep = 4;
// Progress is set to the address just read, and the last one is 0x8C = 140, so the bar ends
// exactly full.
constexpr int kReadProgressMaximum = 140;
constexpr int kWriteProgressMaximum = 100;
// Used as a pause both before and after the save command in write all.
constexpr int kAroundSaveMs = 50;

// One attempt: power cycle, activate, the 36 reads.
bool readBlock(session::Job& job) {
    // Each attempt starts with a power cycle, so a retry begins at 0x00 on a freshly activated
    // board, never midway.
    session::powerOffAndActivate(job, session::kSettleAfterPowerOffMs);
    job.setProgressMaximum(kReadProgressMaximum);
    auto& regs = job.registers();
    for (int a = 0; a < kBlockEnd; a += kReadStep) {
        // A stop and a failed read both end the attempt with false; the caller tells them apart by
        // asking cancelRequested again.
        if (job.cancelRequested() || !regs.readFour(static_cast<std::uint8_t>(a))) return false;
        job.setProgress(a);
    }
    return true;
}

}  // namespace

ReadOutcome readParameterBlock(session::Job& job) {
    // Counts failed attempts from 0, and the status shows the count before it is raised: the first
    // failure shows "0", and the kBoardAttempts-th failure returns Failed.
    int attempt = 0;
    while (!readBlock(job)) {
        // A stop never retries: the board is released, the status is shown and progress is reset
        // to 0.
        if (job.cancelRequested()) {
            job.registers().release();
            job.showStatus(i18n::messageText(kStatusReadAllStopped));
            job.setProgress(0);
            return ReadOutcome::Stopped;
        }
        job.showStatus(joinedText(i18n::messageText(session::kStatusReadFailed),
                                  literalText(std::to_string(attempt))));
        if (++attempt >= session::kBoardAttempts) return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

void finishReadAll(session::Job& job) {
    job.showStatus(i18n::messageText(kStatusReadAllDone));
    // The release comes after the status, once the caller has already copied the values out of the
    // image.
    job.registers().release();
}

PlannedWrite planWrite(const Parameter& p, std::string_view text,
                       const registers::RegisterImage& image) {
    auto encoded = encodeForWrite(p, text, image);
    // The refusal message is built now, while the text is at hand, so performWrite can show it
    // later with nothing more than the plan.
    if (encoded.value) return {&p, PlannedWrite::Kind::Value, std::move(*encoded.value), {}};
    return {&p, PlannedWrite::Kind::Refused, {}, refusalMessage(p, encoded)};
}

WriteResult performWrite(session::Job& job, const PlannedWrite& plan) {
    const Parameter& p = *plan.parameter;
    auto& regs = job.registers();
    // This default stays only when no case assigns a reply, and then the write counts as Failed.
    link::Reply reply = link::Reply::failed(link::Failure::Unsendable);
    switch (plan.kind) {
        case PlannedWrite::Kind::Refused:
            // A refusal sends nothing; its prepared message is shown through the job.
            job.message(plan.refusal);
            return WriteResult::Refused;
        case PlannedWrite::Kind::ImageBytes:
            // The same register and width as its typed write, which would round a float to 7
            // digits first.
            reply = regs.writeImageBytes(p.address, encodedSize(p.encoding));
            break;
        case PlannedWrite::Kind::Value: {
            const auto& v = plan.value;
            switch (v.op) {
                case WriteOp::Char:
                    reply = regs.writeByte(static_cast<std::uint8_t>(v.integer), p.address);
                    break;
                case WriteOp::Int:
                    reply = regs.writeWord(v.integer, p.address);
                    break;
                case WriteOp::Long:
                    reply = regs.writeLong(v.integer, p.address);
                    break;
                case WriteOp::Float:
                    reply = regs.writeFloat(v.real, p.address);
                    break;
            }
            break;
        }
    }
    // Only a reply the link accepts counts as Written; any other answer is Failed.
    return reply.accepted() ? WriteResult::Written : WriteResult::Failed;
}

const char* writeAllOwnText(const Parameter& p) {
    // Text_clear is the only field that write all gives its own text ("0"); every other parameter
    // gets nullptr.
    return p.field == "Text_clear" ? "0" : nullptr;
}

std::map<const Parameter*, std::string> textsAfterWriteAllAndApply(const TextOfParameter& written) {
    std::map<const Parameter*, std::string> texts;
    // For each kept parameter, the text is Text_clear's "0" or else the holder's text for that
    // parameter.
    for (const Parameter* p : keptParameters()) {
        const char* own = writeAllOwnText(*p);
        texts[p] = own ? std::string(own) : written(*p);
    }
    return texts;
}

std::optional<QString> zeroOutputSpanRefusal(const TextOfParameter& textOf) {
    // The map must name both fields, because the lookups are dereferenced without a check.
    const Parameter& zero = *findByField("Text_iul");
    const Parameter& fullScale = *findByField("Text_iuh");
    // Floats need nothing of the image.
    const registers::RegisterImage none{};
    const auto low = encodeForWrite(zero, textOf(zero), none);
    const auto high = encodeForWrite(fullScale, textOf(fullScale), none);
    // The two values are compared after encoding to single precision, so "4" and "4.000" count as
    // equal. Either text failing to encode gives nothing here, because its own write refuses it.
    if (!low.value || !high.value || low.value->real != high.value->real) return std::nullopt;
    return zeroOutputSpanMessage(zero, fullScale, text::generalText(low.value->real));
}

std::vector<PlannedWrite> planWriteAll(const TextOfParameter& textOf,
                                       const registers::RegisterImage& image) {
    std::vector<PlannedWrite> writes;
    for (const auto& step : writeAllOrder()) {
        const Parameter& p = *step.parameter;
        const char* own = writeAllOwnText(p);
        // The text is chosen in this order: write all's own text, then "0" for the words that are
        // never shown, then the holder's text. There is one plan per step, so writes[i] matches
        // writeAllOrder()[i].
        writes.push_back(planWrite(p,
                                   own                  ? std::string(own)
                                   : p.isConstantZero() ? "0"
                                                        : textOf(p),
                                   image));
    }
    return writes;
}

WriteAllOutcome writeParameterSet(session::Job& job, std::span<const PlannedWrite> writes,
                                  const WriteAllHooks& hooks) {
    const auto order = writeAllOrder();
    // The plans must come from planWriteAll: progressAfter is read from order at the same index as
    // each write.
    assert(writes.size() == order.size());
    job.setProgressMaximum(kWriteProgressMaximum);
    session::BoardOpening opening;
    opening.settleBeforeProbe = true;
    opening.failedAttemptShown = hooks.failedAttemptShown;
    if (!session::openBoard(job, opening)) {
        // Only a stop while opening gets the stopped status here.
        if (job.cancelRequested()) job.showStatus(i18n::messageText(kStatusWriteAllStopped));
        return WriteAllOutcome::NotOpened;
    }
    if (hooks.opened) job.onWindow(hooks.opened);
    job.setProgress(0);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        // A stop is checked before each write only, so a stop after the last write still lets the
        // save run.
        if (job.cancelRequested()) {
            // Nothing is saved: powered off and on, the board takes its saved parameters again.
            job.link().send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
            job.showStatus(i18n::messageText(kStatusWriteAllStopped));
            return WriteAllOutcome::Stopped;
        }
        switch (performWrite(job, writes[i])) {
            case WriteResult::Written:
                break;
            case WriteResult::Refused:
                // performWrite has already shown the refusal's message; the hook runs after it.
                if (hooks.refused) hooks.refused(*writes[i].parameter);
                return WriteAllOutcome::Refused;
            case WriteResult::Failed:
                job.message(session::kMessageWriteFailed);
                return WriteAllOutcome::Failed;
        }
        // Progress moves only after the steps whose progressAfter is set.
        if (order[i].progressAfter) job.setProgress(*order[i].progressAfter);
    }
    // Every value is on the board: from here the save follows, whatever is asked.
    job.wait(kAroundSaveMs);
    const bool saved = session::saveBoard(job).accepted();
    // A refused save is still followed by the second pause and the progress reset.
    if (!saved) job.message(session::kMessageSaveFailed);
    job.wait(kAroundSaveMs);
    job.setProgress(0);
    return saved ? WriteAllOutcome::Saved : WriteAllOutcome::SaveRefused;
}

std::vector<PlannedWrite> planApplyHardware(const TextOfParameter& textOf,
                                            const registers::RegisterImage& image) {
    std::vector<PlannedWrite> writes;
    for (const Parameter* p : applyHardwareOrder())
        writes.push_back(planWrite(*p, textOf(*p), image));
    return writes;
}

ApplyOutcome applyHardwareParameters(session::Job& job, std::span<const PlannedWrite> writes,
                                     bool calibrationMode, const ApplyHooks& hooks) {
    session::BoardOpening opening;
    // Apply makes a single opening attempt, and it then runs with no stop check and no progress
    // updates.
    opening.attempts = 1;
    opening.settleBeforeProbe = true;
    opening.failedAttemptShown = hooks.failedAttemptShown;
    if (!session::openBoard(job, opening)) return ApplyOutcome::NotOpened;
    for (const PlannedWrite& write : writes) {
        switch (performWrite(job, write)) {
            case WriteResult::Written:
                continue;
            case WriteResult::Refused:
                if (hooks.refused) hooks.refused(*write.parameter);
                return ApplyOutcome::Refused;
            case WriteResult::Failed:
                job.message(session::kMessageWriteFailed);
                return ApplyOutcome::Failed;
        }
    }
    // In calibration mode the written values are used for computing and are not saved to the
    // board.
    if (calibrationMode) {
        session::enableCompute(job);
        return ApplyOutcome::Computing;
    }
    if (session::saveBoard(job).accepted()) return ApplyOutcome::Saved;
    job.message(session::kMessageSaveFailed);
    return ApplyOutcome::SaveRefused;
}

}  // namespace vantor::editor
