#include "records/ui/event_recorder.h"

#include <QComboBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "config/config_file.h"
#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "link/debugger_commands.h"
#include "records/record_settings.h"
#include "records/records_service.h"
#include "registers/board_commands.h"
#include "text/qt_string.h"
#include "verification/plan.h"
#include "verification/ui/verification_window.h"

namespace vantor::ui {
namespace {

// Shown through EventRecorder::tr, in the language of the moment.
const char* const kNothingToSave = QT_TRANSLATE_NOOP(
    "vantor::ui::EventRecorder", "本次校准还没有可保存的内容（校验或写入板卡）。");
const char* const kNoOperator =
    QT_TRANSLATE_NOOP("vantor::ui::EventRecorder", "没有填写操作员，校准记录没有保存。");
const char* const kSaved =
    QT_TRANSLATE_NOOP("vantor::ui::EventRecorder", "校准记录已保存：板卡 %1，%2。");
const char* const kQueued = QT_TRANSLATE_NOOP(
    "vantor::ui::EventRecorder", "校准记录已保存在本机，记录服务器恢复后自动发送：板卡 %1，%2。");
const char* const kWaitingSent =
    QT_TRANSLATE_NOOP("vantor::ui::EventRecorder", "本机等待的%n条校准记录已发送到记录服务器。");
constexpr int kRetryMs = 30000;
const char* const kNotSaved = QT_TRANSLATE_NOOP(
    "vantor::ui::EventRecorder", "校准记录没有保存：%1\n本次校准的数据仍保留，可以再次保存。");

// The text a parameter's bytes stand for, as read all would show them.
QString valueText(const editor::Parameter& p, const std::vector<std::uint8_t>& bytes) {
    if (static_cast<int>(bytes.size()) != editor::encodedSize(p.encoding)) return {};
    registers::RegisterImage image;
    for (std::size_t k = 0; k < bytes.size(); ++k)
        image[p.address + static_cast<int>(k)] = bytes[k];
    return QString::fromStdString(editor::fieldText(p, image));
}

QString bytesText(const std::vector<std::uint8_t>& bytes) {
    QStringList parts;
    for (const std::uint8_t b : bytes) parts << QString::number(b);
    return parts.join(QLatin1Char(' '));
}

// One audit entry per parameter the write covers (a write names one parameter; image bytes
// sent back whole may cover a few).
std::vector<records::AuditEntry> auditEntries(const registers::AcceptedWrite& write,
                                              const QDateTime& at) {
    std::vector<records::AuditEntry> entries;
    const int end = write.address + static_cast<int>(write.after.size());
    for (int address = write.address; address < end;) {
        const editor::Parameter* p = editor::findByAddress(static_cast<std::uint8_t>(address));
        const int width = p ? editor::encodedSize(p->encoding) : 1;
        const auto slice = [&](const std::vector<std::uint8_t>& bytes) {
            const auto from = static_cast<std::size_t>(address - write.address);
            if (bytes.empty() || from + static_cast<std::size_t>(width) > bytes.size())
                return std::vector<std::uint8_t>{};
            return std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(from),
                                             bytes.begin() + static_cast<long>(from) + width);
        };
        const auto before = slice(write.before);
        const auto after = slice(write.after);
        records::AuditEntry entry;
        entry.at = at;
        if (p && !after.empty()) {
            entry.key = text::toQString(p->key.empty() ? p->field : p->key);
            if (entry.key.isEmpty())
                entry.key = QStringLiteral("0x%1").arg(address, 2, 16, QLatin1Char('0'));
            entry.oldValue = valueText(*p, before);
            entry.newValue = valueText(*p, after);
        } else {
            // Bytes the map does not name: the register and its bytes.
            entry.key = QStringLiteral("0x%1").arg(address, 2, 16, QLatin1Char('0'));
            entry.oldValue = bytesText(before);
            entry.newValue = bytesText(after);
        }
        entries.push_back(entry);
        address += std::max(width, 1);
    }
    return entries;
}

QString fieldOf(const registers::RegisterImage& image, std::string_view key) {
    const editor::Parameter* p = editor::findByKey(key);
    return p ? QString::fromStdString(editor::fieldText(*p, image)) : QString();
}

records::RunKind kindOf(verification::RunKind kind) {
    return kind == verification::RunKind::AsLeft ? records::RunKind::AsLeft
                                                 : records::RunKind::AsFound;
}

records::VerificationRun toRecord(const verification::RunResult& run) {
    records::VerificationRun out;
    out.kind = kindOf(run.kind);
    out.started = run.startedUtc;
    out.tolerancePercent = run.tolerancePercent;
    out.passed = run.pass();
    for (const verification::PointResult& p : run.points) {
        records::RunPoint point;
        point.input = p.input;
        point.reference = p.applied;
        point.expectedMa = p.expectedMa;
        // A point that never settled keeps its last reading, and fails.
        point.measuredMa = p.measuredMa.value_or(p.lastReadingMa.value_or(0));
        point.errorMa = p.measuredMa ? p.errorMa : point.measuredMa - p.expectedMa;
        point.errorPercent =
            p.measuredMa ? p.errorPercentSpan : point.errorMa / verification::kSpanMa * 100.0;
        point.passed = p.pass;
        out.points.push_back(point);
    }
    return out;
}

QDateTime nowUtc() {
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
}

}  // namespace

EventRecorder::EventRecorder(WindowContext& context, records::RecordsService& service,
                             QSettings* settings, QObject* parent)
    : QObject(parent),
      context_(context),
      service_(service),
      settings_(settings),
      retry_(new QTimer(this)) {
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &EventRecorder::sendWaiting);
    askOperator_ = [this](const QString& remembered) -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(
            &context_.window(), tr("校准记录"), tr("操作员："), QLineEdit::Normal, remembered, &ok);
        if (!ok) return std::nullopt;
        return name;
    };
    connect(&context.session(), &session::BenchSession::boardWritten, this,
            &EventRecorder::boardWritten);
    connect(&context.session(), &session::BenchSession::jobEnded, this, &EventRecorder::jobEnded);
}

void EventRecorder::describeBoard(const registers::RegisterImage& image) {
    event_.boardId = fieldOf(image, "board_id");
    const auto* type = context_.find<QComboBox>(QStringLiteral("ComboBox_type"));
    const auto product = type->currentIndex() == 1 ? verification::Product::Temperature
                                                   : verification::Product::Pressure;
    // The list's own word, whatever language the window shows: records keep one spelling.
    event_.productType = product == verification::Product::Temperature ? QStringLiteral("温度类型")
                                                                       : QStringLiteral("压力类型");
    event_.range.zero = fieldOf(image, "output_range_zero").toDouble();
    event_.range.fullScale = fieldOf(image, "output_range_full_scale").toDouble();
    event_.range.unit = verification::inputUnit(product);
    // The program works only with the debugger that answers this version.
    event_.debuggerVersion = QString::fromStdString(link::kSupportedVersion);
}

void EventRecorder::jobEnded() {
    // The image is the window's only while no job is on its way; it holds a board once read.
    if (!context_.session().idle() || !context_.session().boardRead()) return;
    const QString board = fieldOf(context_.session().image(), "board_id");
    // Another board on the bench ends the event of the one before.
    if (hasContent() && board != event_.boardId) save();
    if (!hasContent()) describeBoard(context_.session().image());
}

void EventRecorder::boardWritten(const registers::AcceptedWrite& write,
                                 const registers::RegisterImage& image) {
    const QDateTime at = nowUtc();
    if (write.address == registers::kCommandRegister) {
        const registers::CommandGroup saved = registers::kCmdSave;
        if (!std::equal(saved.begin(), saved.end(), write.after.begin(), write.after.end())) return;
        // What the board keeps from now on: the parameter set of this event.
        const auto made = config::makeConfiguration(config::textsFromImage(image), image,
                                                    config::programVersionText(), at);
        if (made.configuration) {
            event_.parameterSet = QString::fromUtf8(config::toJson(*made.configuration));
        }
        return;
    }
    for (auto& entry : auditEntries(write, at)) event_.audit.push_back(std::move(entry));
    const int low = editor::findByKey("dac_code_low")->address;
    const int high = editor::findByKey("dac_code_high")->address;
    if (write.address == low || write.address == high)
        event_.dacCodes = records::DacCodes{fieldOf(image, "dac_code_low").toInt(),
                                            fieldOf(image, "dac_code_high").toInt()};
    describeBoard(image);
}

void EventRecorder::addRun(const verification::RunResult& run) {
    // A run that did not measure every point is no result.
    if (run.end != verification::RunEnd::Completed) return;
    describeBoard(context_.session().image());
    event_.runs.push_back(toRecord(run));
}

std::optional<QString> EventRecorder::operatorName() {
    if (operator_) return operator_;
    records::RecordSettings remembered = records::loadRecordSettings(settings_);
    const auto given = askOperator_ ? askOperator_(remembered.operatorName) : std::nullopt;
    if (!given || given->trimmed().isEmpty()) return std::nullopt;
    operator_ = given->trimmed();
    remembered.operatorName = *operator_;
    records::saveRecordSettings(settings_, remembered);
    return operator_;
}

bool EventRecorder::save() {
    if (!hasContent()) {
        context_.message(tr(kNothingToSave));
        return false;
    }
    const auto name = operatorName();
    if (!name) {
        context_.message(tr(kNoOperator));
        return false;
    }
    const records::RecordSettings remembered = records::loadRecordSettings(settings_);
    records::CalibrationRecord record = records::newRecord();
    const QUuid id = record.id;
    const QDateTime recorded = record.recorded;
    const int offset = record.utcOffsetSeconds;
    record = event_;
    record.id = id;
    record.recorded = recorded;
    record.utcOffsetSeconds = offset;
    record.operatorName = *name;
    record.station = records::stationName(remembered);
    record.reference = remembered.reference;
    record.programVersion = config::programVersionText();
    event_ = {};
    describeBoard(context_.session().image());

    service_.write(record, this, [this, record](const records::WriteResult& result) {
        const QString verdict = record.passed() ? tr("合格") : tr("不合格");
        switch (result.outcome) {
            case records::WriteOutcome::Stored:
                context_.setStatus(tr(kSaved).arg(record.boardId, verdict));
                break;
            case records::WriteOutcome::Queued:
                context_.setStatus(tr(kQueued).arg(record.boardId, verdict));
                retry_->start();
                break;
            case records::WriteOutcome::Failed: {
                // Back into the event, before what came since, so that it can be saved again.
                records::CalibrationRecord kept = record;
                kept.runs.insert(kept.runs.end(), event_.runs.begin(), event_.runs.end());
                kept.audit.insert(kept.audit.end(), event_.audit.begin(), event_.audit.end());
                if (event_.dacCodes) kept.dacCodes = event_.dacCodes;
                if (!event_.parameterSet.isEmpty()) kept.parameterSet = event_.parameterSet;
                event_ = kept;
                context_.message(tr(kNotSaved).arg(result.message));
                return;
            }
        }
        emit recordSaved(record, result.outcome);
    });
    return true;
}

void EventRecorder::sendWaiting() {
    service_.sync(this, [this](const records::SyncResult& r) { waitingSent(r); });
}

void EventRecorder::waitingSent(const records::SyncResult& result) {
    if (result.pending > 0 || !result.error.isEmpty()) {
        retry_->start();
        return;
    }
    retry_->stop();
    if (const int sent = result.sent + result.alreadyStored; sent > 0)
        context_.setStatus(tr(kWaitingSent, nullptr, sent));
}

EventRecorder* installEventRecorder(WindowContext& context, records::RecordsService& service,
                                    QSettings* settings) {
    auto* recorder = new EventRecorder(context, service, settings, &context.window());
    if (auto* checks = context.window().findChild<VerificationWindow*>()) {
        QObject::connect(checks, &VerificationWindow::runFinished, recorder,
                         &EventRecorder::addRun);
        QObject::connect(checks, &VerificationWindow::saveRecordRequested, recorder,
                         &EventRecorder::save);
    }
    return recorder;
}

}  // namespace vantor::ui
