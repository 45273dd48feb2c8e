/*
 * Drives one board at a time through a chain of bench-session jobs. next starts read all. When
 * that job leaves the session idle, stepEnded loads the template into the fields and starts write
 * all. When the write ends, written chooses between applying the hardware parameters and reading
 * back, and verify compares the read-back block with the expected texts. step_ records where the
 * chain is, and wentThrough_ records whether ReadWriteAll reported the current read or write as
 * complete. Each board ends in verify's success or in fail, and both return to Idle.
 */
#include "config/ui/batch_run.h"

#include <QStringList>
#include <memory>

#include "config/comparison.h"
#include "config/ui/field_texts.h"
#include "editor/parameter_map.h"
#include "editor/transfer/field_texts.h"
#include "editor/transfer/parameter_transfer.h"
#include "editor/ui/field_access.h"
#include "editor/ui/read_write_all.h"

namespace vantor::ui {
namespace {

// Only configuration parameters are loaded from the template and checked on read back.
constexpr config::ClassSelection kConfigurationOnly{true, false, false};

}  // namespace

BatchRun::BatchRun(WindowContext& context, ReadWriteAll& readWrite, QObject* parent)
    : QObject(parent), context_(context), readWrite_(readWrite) {
    connect(&readWrite, &ReadWriteAll::fieldsFilledFromBoard, this, [this] {
        // Counted only during its own step, so a read or write from elsewhere does not count.
        if (step_ == Step::Reading) wentThrough_ = true;
    });
    connect(&readWrite, &ReadWriteAll::fieldsWrittenToBoard, this, [this] {
        if (step_ == Step::Writing) wentThrough_ = true;
    });
    // Connected before anything waits for the session to be idle, so the next step's job is on
    // its way before such a wait looks: the whole board runs as one click.
    connect(&context.session(), &session::BenchSession::jobEnded, this, [this] {
        // Applying and Verifying end through their own job callbacks. jobEnded may arrive while
        // the session is still busy, and only the one that leaves it idle ends the step.
        if ((step_ == Step::Reading || step_ == Step::Writing) && !context_.session().busy())
            stepEnded();
    });
}

void BatchRun::setTemplate(config::BoardConfiguration configuration) {
    template_ = std::move(configuration);
}

void BatchRun::next() {
    // Nothing starts without a template, during a board, or while the session is busy.
    if (!template_ || running() || context_.session().busy()) return;
    step_ = Step::Reading;
    wentThrough_ = false;
    readWrite_.readAll();
    // A session still idle right after readAll means no job started, and the board fails.
    if (!context_.session().busy()) fail(tr("读取板卡没有开始"));
}

void BatchRun::stepEnded() {
    // The job ended without ReadWriteAll's completion signal, so the step did not go through.
    if (!wentThrough_) {
        fail(step_ == Step::Reading ? tr("读取板卡没有完成") : tr("写入板卡没有完成"));
        return;
    }
    if (step_ == Step::Writing) {
        written();
        return;
    }
    // What the board must hold afterwards: what write all and the hardware parameters take from
    // the fields, write all's own values where it writes one.
    const registers::RegisterImage before = context_.session().image();
    putIntoFields(context_, template_->texts, kConfigurationOnly);
    const config::ParameterTexts fields = currentFieldTexts(context_);
    // Taken from the fields after loading, so it holds what write all and apply will actually put
    // on the board.
    expected_ = editor::textsAfterWriteAllAndApply(
        [&](const editor::Parameter& p) { return fields.at(&p); });
    applied_.clear();
    // The hardware writes are planned in applyHardwareOrder only where the fields differ in what
    // only apply writes; otherwise applied_ stays empty and written goes straight to read back.
    if (config::differsWhereOnlyApplyWrites(config::textsFromImage(before), fields, before))
        for (const editor::Parameter* p : editor::applyHardwareOrder())
            applied_.push_back(planWrite(context_, *p));
    step_ = Step::Writing;
    wentThrough_ = false;
    readWrite_.writeAll();
    if (!context_.session().busy()) fail(tr("写入板卡没有开始"));
}

void BatchRun::written() {
    if (applied_.empty())
        readBack();
    else
        applyHardware();
}

void BatchRun::applyHardware() {
    step_ = Step::Applying;
    // Starts as NotOpened, so anything but Saved from the job leads to fail.
    auto outcome = std::make_shared<editor::ApplyOutcome>(editor::ApplyOutcome::NotOpened);
    // Write all ended calibration mode: the board saves them.
    const bool started = context_.session().start(
        [writes = applied_, outcome](session::Job& job) {
            *outcome = editor::applyHardwareParameters(job, writes, false);
        },
        [this, outcome] {
            if (*outcome == editor::ApplyOutcome::Saved)
                readBack();
            else
                fail(tr("应用参数没有完成"));
        });
    if (!started) fail(tr("应用参数没有开始"));
}

void BatchRun::readBack() {
    step_ = Step::Verifying;
    // Filled only when the block is read; still empty at the end, the board fails.
    auto readBack = std::make_shared<std::optional<registers::RegisterImage>>();
    const bool started = context_.session().start(
        [readBack](session::Job& job) {
            if (editor::readParameterBlock(job) != editor::ReadOutcome::Read) return;
            *readBack = job.registers().image();
            editor::finishReadAll(job);
        },
        [this, readBack] {
            if (*readBack)
                verify(**readBack);
            else
                fail(tr("回读板卡没有完成"));
        });
    if (!started) fail(tr("回读板卡没有开始"));
}

void BatchRun::verify(const registers::RegisterImage& board) {
    // Each configuration parameter whose read-back text differs is named in the failure message.
    const auto rows =
        config::differences(expected_, config::textsFromImage(board), board, kConfigurationOnly);
    if (!rows.empty()) {
        QStringList names;
        for (const auto& d : rows) names << editor::shownName(*d.parameter);
        fail(tr("回读的参数与模板不同：%1").arg(names.join(tr("、"))));
        return;
    }
    // Back to Idle so next can take another board; done_ counts verified boards.
    step_ = Step::Idle;
    ++done_;
    context_.setStatus(tr("批量模板：板卡已写入并核对无误（完成 %1 块）。").arg(done_));
    emit countsChanged();
}

void BatchRun::fail(const QString& what) {
    // Every failure also returns to Idle, so the run can go on with the next board.
    step_ = Step::Idle;
    ++failed_;
    context_.message(tr("批量模板：这块板卡失败——%1。").arg(what));
    emit countsChanged();
}

}  // namespace vantor::ui
