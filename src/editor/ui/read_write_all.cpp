#include "editor/ui/read_write_all.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "editor/parameter_map.h"
#include "editor/ui/field_access.h"
#include "link/debugger_commands.h"
#include "registers/ui/register_grid.h"
#include "session/board_steps.h"

namespace vantor::ui {
namespace {

const QString kStatusReading = QStringLiteral("读取全部数据，请等待。");
const QString kStatusReadDone = QStringLiteral("数据读取更新完毕。");
const QString kStatusReadStopped = QStringLiteral("全部读取已停止，字段保持原样。");
const QString kStatusWriteStopped =
    QStringLiteral("校准全写已停止：板卡已重新上电，保存的参数没有改变。");
const QString kCurrentBlank = QStringLiteral("-------");
const QString kZero = QStringLiteral("0");
const char* const kZeroClearField = "Text_clear";

constexpr int kBlockEnd = 0x90;  // the parameter block is 0x00..0x8F
constexpr int kReadStep = 4;
constexpr int kReadProgressMaximum = 140;
constexpr int kWriteProgressMaximum = 100;
constexpr int kAroundSaveMs = 50;

using session::Job;

}  // namespace

ReadWriteAll::ReadWriteAll(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      writeAll_(context.find<QPushButton>(QStringLiteral("Command_write_all"))),
      dacCalibration_(context.find<QPushButton>(QStringLiteral("Command_dac_jz"))),
      currentDisplay_(context.find<QTimer>(QStringLiteral("Timer_amp"))),
      current_(context.find<QLineEdit>(QStringLiteral("Text_AMP"))),
      zeroClear_(context.find<QLineEdit>(QString::fromLatin1(kZeroClearField))),
      normalisation_(context.find<QGroupBox>(QStringLiteral("Frame9"))),
      output_(context.find<QGroupBox>(QStringLiteral("Frame12"))) {
    connect(context.find<QPushButton>(QStringLiteral("Command_read_all")), &QPushButton::clicked,
            this, [this] { readAll(); });
    connect(writeAll_, &QPushButton::clicked, this, [this] { writeAll(); });
    // Write all opens once a read all has filled the fields.
    connect(&context.session(), &session::BenchSession::boardReadChanged, this,
            [this](bool read) { context_.setControlEnabled(writeAll_, read); });
}

void ReadWriteAll::leaveCalibrationMode() {
    auto& session = context_.session();
    session.setMonitorRunning(false);
    session.setCalibrationMode(false);
    enableTimer(currentDisplay_);
}

void ReadWriteAll::blankCurrentDisplay(Job& job) {
    job.onWindow([this] { current_->setText(kCurrentBlank); });
}

void ReadWriteAll::readAll() {
    if (context_.session().busy()) return;
    leaveCalibrationMode();
    current_->setText(kCurrentBlank);
    context_.setStatus(kStatusReading);
    context_.session().start([this](Job& job) {
        int attempt = 0;
        while (!readBlock(job)) {
            if (job.cancelRequested()) {
                job.registers().release();
                job.showStatus(kStatusReadStopped);
                job.setProgress(0);
                return;
            }
            job.showStatus(session::kStatusReadFailed + QString::number(attempt));
            if (++attempt >= session::kBoardAttempts) return;
        }
        // The window fills from a copy: the image stays the job's until it ends.
        const registers::RegisterImage image = job.registers().image();
        job.onWindow([this, image] { fillRegisterGrid(context_, image); });
        job.setProgress(0);
        job.onWindow([this, image] { fillFields(image); });
        job.showStatus(kStatusReadDone);
        job.registers().release();
        job.onWindow([this] {
            context_.session().setBoardRead(true);
            enableTimer(currentDisplay_);
            output_->setEnabled(false);
        });
    });
}

bool ReadWriteAll::readBlock(Job& job) {
    session::powerOffAndActivate(job, session::kSettleAfterPowerOffMs);
    job.setProgressMaximum(kReadProgressMaximum);
    auto& regs = job.registers();
    for (int a = 0; a < kBlockEnd; a += kReadStep) {
        if (job.cancelRequested() || !regs.readFour(static_cast<std::uint8_t>(a))) return false;
        job.setProgress(a);
    }
    return true;
}

void ReadWriteAll::fillFields(const registers::RegisterImage& image) {
    for (const editor::Parameter* p : editor::readAllFillOrder())
        fillFromImage(context_, *p, image);
}

void ReadWriteAll::writeAll() {
    if (context_.session().busy()) return;
    leaveCalibrationMode();
    // Every value as it stands now; the zero-clear value is written as 0 whatever it shows.
    std::vector<PlannedWrite> writes;
    std::vector<std::optional<int>> progressAfter;
    for (const auto& step : editor::writeAllOrder()) {
        const bool zeroClear = step.parameter->field == kZeroClearField;
        writes.push_back(planWrite(context_, *step.parameter,
                                   zeroClear ? std::optional<std::string>("0") : std::nullopt));
        progressAfter.push_back(step.progressAfter);
    }
    context_.session().start([this, writes, progressAfter](Job& job) {
        job.setProgressMaximum(kWriteProgressMaximum);
        session::BoardOpening opening;
        opening.settleBeforeProbe = true;
        opening.failedAttemptShown = [this] { setButtonColour(dacCalibration_, QColor()); };
        if (!session::openBoard(job, opening)) {
            if (job.cancelRequested()) job.showStatus(kStatusWriteStopped);
            return;
        }
        job.onWindow([this] { zeroClear_->setText(kZero); });
        job.setProgress(0);
        blankCurrentDisplay(job);
        const auto stopped = [&] {
            // Nothing is saved: powered off and on, the board takes its saved parameters again.
            job.link().send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
            job.showStatus(kStatusWriteStopped);
        };
        for (std::size_t i = 0; i < writes.size(); ++i) {
            if (job.cancelRequested()) return stopped();
            const WriteResult result = performWrite(job, writes[i]);
            if (result == WriteResult::Failed) job.message(session::kMessageWriteFailed);
            if (result != WriteResult::Written) {
                job.onWindow([this] { output_->setEnabled(false); });
                return;
            }
            if (progressAfter[i]) job.setProgress(*progressAfter[i]);
        }
        // Every value is on the board: from here the save follows, whatever is asked.
        job.wait(kAroundSaveMs);
        if (!session::saveBoard(job).accepted()) job.message(session::kMessageSaveFailed);
        job.wait(kAroundSaveMs);
        job.onWindow([this] {
            normalisation_->setEnabled(false);
            output_->setEnabled(false);
        });
        job.setProgress(0);
    });
}

}  // namespace vantor::ui
