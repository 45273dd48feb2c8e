#include "records/ui/event_recorder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "board/board_model.h"
#include "config/config_file.h"
#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "records/record_settings.h"
#include "records/records_service.h"
#include "records/ui/reference_choice.h"
#include "records/ui/reference_selector.h"
#include "registers/board_commands.h"
#include "text/qt_string.h"
#include "uikit/text_limit.h"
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
const char* const kNotKept = QT_TRANSLATE_NOOP(
    "vantor::ui::EventRecorder", "这些数据也无法存放到本机文件（%1），请在关闭程序之前再次保存。");
const char* const kLeftOverNotSaved = QT_TRANSLATE_NOOP(
    "vantor::ui::EventRecorder", "有%1条校准记录还没有保存（%2），点击“保存记录”再次保存。");
const char* const kUnsavedUnreadable =
    QT_TRANSLATE_NOOP("vantor::ui::EventRecorder", "未保存的校准记录文件无法读取：%1");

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

// The board's ID as its field shows it: records keep it as that text.
QString boardIdOf(const registers::RegisterImage& image) {
    return QString::fromStdString(
        editor::fieldText(board::parameterOf(board::ParameterId::BoardId), image));
}

// The number a parameter's field shows for the image. Records keep finite numbers only (JSON
// has no other): a value that is none is kept as 0.
double boardNumber(const registers::RegisterImage& image, board::ParameterId id) {
    const double value = editor::fieldValue(board::parameterOf(id), image);
    return std::isfinite(value) ? value : 0.0;
}

bool isCommand(const registers::AcceptedWrite& write, const registers::CommandGroup& group) {
    return write.address == registers::kCommandRegister &&
           std::equal(group.begin(), group.end(), write.after.begin(), write.after.end());
}

// The board's ID before `write` went to it; nothing when the write gave the board an ID and
// what it held before is not known.
std::optional<QString> idBefore(const registers::AcceptedWrite& write,
                                registers::RegisterImage image) {
    const editor::Parameter* id = editor::findByKey("board_id");
    const int end = write.address + static_cast<int>(write.after.size());
    if (write.address >= id->address + editor::encodedSize(id->encoding) || end <= id->address)
        return boardIdOf(image);
    if (write.before.size() != write.after.size()) return std::nullopt;
    for (std::size_t k = 0; k < write.before.size(); ++k)
        image[write.address + static_cast<int>(k)] = write.before[k];
    return boardIdOf(image);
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
    out.decisionRule = run.rule;
    out.testUncertaintyRatio = run.testUncertaintyRatio;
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
        if (!p.measuredMa) point.reason = records::kReasonNotSettled;
        point.budget = p.budget;
        point.decision = p.decision;
        out.points.push_back(point);
    }
    return out;
}

QDateTime nowUtc() {
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
}

}  // namespace

EventRecorder::EventRecorder(WindowContext& context, records::RecordsService& service,
                             QSettings* settings, QString unsavedFile, QObject* parent)
    : QObject(parent),
      context_(context),
      service_(service),
      settings_(settings),
      unsaved_(std::move(unsavedFile)),
      retry_(new QTimer(this)) {
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &EventRecorder::sendWaiting);
    askOperator_ = [this](const QString& remembered) -> std::optional<QString> {
        // As a text input dialog lays it out, with the name box at hand for its limit.
        QDialog dialog(&context_.window());
        dialog.setWindowTitle(tr("校准记录"));
        auto* label = new QLabel(tr("操作员："), &dialog);
        auto* name = new QLineEdit(remembered, &dialog);
        label->setBuddy(name);
        auto* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(name);
        layout->addWidget(buttons);
        // The name is kept in the settings file, which is read back only up to a size.
        limitTextLength(*name, records::kMostSettingChars, context_);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return name->text();
    };
    connect(&context.session(), &session::BenchSession::boardWritten, this,
            &EventRecorder::boardWritten);
    connect(&context.session(), &session::BenchSession::jobEnded, this, &EventRecorder::jobEnded);
    records::UnsavedRecords::Loaded left = unsaved_.load();
    waiting_ = std::move(left.records);
    unreadable_ = left.error;
}

void EventRecorder::describeBoard(const registers::RegisterImage& image) {
    event_.boardId = boardIdOf(image);
    const auto product = context_.session().board().productType() == board::ProductType::Temperature
                             ? verification::Product::Temperature
                             : verification::Product::Pressure;
    // The list's own word, whatever language the window shows: records keep one spelling.
    event_.productType = product == verification::Product::Temperature ? QStringLiteral("温度类型")
                                                                       : QStringLiteral("压力类型");
    event_.range.zero = boardNumber(image, board::ParameterId::OutputRangeZero);
    event_.range.fullScale = boardNumber(image, board::ParameterId::OutputRangeFullScale);
    event_.range.unit = verification::inputUnit(product);
    // As the debugger on the bench answered it.
    event_.debuggerVersion = context_.session().debuggerVersion();
}

void EventRecorder::boardOnBench(const QString& board, const registers::RegisterImage& image) {
    if (board != event_.boardId) {
        // Another board: the event of the one before ends, whatever it holds, and is kept.
        if (hasContent()) {
            // Asked for only once the bench is idle: a job may be on its way right now.
            endEvent(operator_.value_or(QString()));
            nameWanted_ = !operator_;
            writeWaiting(std::make_shared<Round>());
        } else {
            event_ = {};
            emit eventEnded();
        }
        describeBoard(image);
    } else if (!hasContent()) {
        describeBoard(image);
    }
}

void EventRecorder::jobEnded() {
    // A DAC calibration's codes are those written while its own job drives the DAC.
    directOutput_ = false;
    // The image is the window's only while no job is on its way; it holds a board once read.
    if (!context_.session().idle() || !context_.session().boardRead()) return;
    const registers::RegisterImage& image = context_.session().image();
    boardOnBench(boardIdOf(image), image);
    if (std::exchange(nameWanted_, false)) nameWaiting();
}

void EventRecorder::nameWaiting() {
    const auto name = operatorName();
    if (!name) {
        context_.message(tr(kNoOperator));
        return;
    }
    for (auto& record : waiting_)
        if (record.operatorName.isEmpty()) record.operatorName = *name;
    keepWaiting();
    writeWaiting(std::make_shared<Round>());
}

void EventRecorder::boardWritten(const registers::AcceptedWrite& write,
                                 const registers::RegisterImage& image) {
    const QDateTime at = nowUtc();
    if (write.address == registers::kCommandRegister) {
        if (isCommand(write, registers::kCmdDacDirect)) directOutput_ = true;
        if (!isCommand(write, registers::kCmdSave)) return;
        boardOnBench(boardIdOf(image), image);
        // What the board keeps from now on: the parameter set of this event.
        const auto made = config::makeConfiguration(config::textsFromImage(image), image,
                                                    config::programVersionText(), at);
        if (made.configuration) {
            event_.parameterSet = QString::fromUtf8(config::toJson(*made.configuration));
        }
        return;
    }
    // A write that gives this board another ID stays with its event; the record then carries
    // the board's new ID.
    if (const auto board = idBefore(write, image)) boardOnBench(*board, image);
    for (auto& entry : auditEntries(write, at)) event_.audit.push_back(std::move(entry));
    const int low = editor::findByKey("dac_code_low")->address;
    const int high = editor::findByKey("dac_code_high")->address;
    // Only a DAC calibration finds codes: a write all writes the fields' codes back.
    if (directOutput_ && (write.address == low || write.address == high))
        event_.dacCodes = records::DacCodes{
            static_cast<int>(boardNumber(image, board::ParameterId::DacCodeLow)),
            static_cast<int>(boardNumber(image, board::ParameterId::DacCodeHigh))};
    describeBoard(image);
}

void EventRecorder::addRun(const verification::RunResult& run) {
    // A run that did not measure every point is no result.
    if (run.end != verification::RunEnd::Completed) return;
    const registers::RegisterImage& image = context_.session().image();
    boardOnBench(boardIdOf(image), image);
    describeBoard(image);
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

void EventRecorder::endEvent(const QString& name) {
    const records::RecordSettings remembered = records::loadRecordSettings(settings_);
    records::CalibrationRecord record = records::newRecord();
    const QUuid id = record.id;
    const QDateTime recorded = record.recorded;
    const int offset = record.utcOffsetSeconds;
    record = event_;
    record.id = id;
    record.recorded = recorded;
    record.utcOffsetSeconds = offset;
    record.operatorName = name;
    record.station = records::stationName(remembered);
    record.reference = remembered.reference;
    // Readers of the free-text reference see the register's source the runs were made with.
    for (const records::ReferenceEntry& used : record.references)
        if (ReferenceChoice::isSourceKind(used.kind)) {
            record.reference = standardOf(used);
            break;
        }
    record.programVersion = config::programVersionText();
    // The certificate's data: the station's prefix (the store numbers the record), the
    // conditions entered for the session, and the method: the runs of this window are manual.
    record.certificateNumber =
        records::CertificateNumber{records::certificatePrefix(remembered), 0};
    record.environment = remembered.environment;
    record.method = {records::kMethodManual, config::programVersionText()};
    waiting_.push_back(record);
    keepWaiting();

    // The next event, of the same board until another comes.
    records::CalibrationRecord next;
    next.boardId = event_.boardId;
    next.productType = event_.productType;
    next.range = event_.range;
    next.debuggerVersion = event_.debuggerVersion;
    event_ = next;
    emit eventEnded();
}

bool EventRecorder::save() {
    const bool unnamed =
        std::any_of(waiting_.begin(), waiting_.end(),
                    [](const records::CalibrationRecord& r) { return r.operatorName.isEmpty(); });
    if (!hasContent() && waiting_.empty()) {
        context_.message(tr(kNothingToSave));
        return false;
    }
    if (hasContent() || unnamed) {
        const auto name = operatorName();
        if (!name) {
            context_.message(tr(kNoOperator));
            return false;
        }
        if (hasContent()) endEvent(*name);
        for (auto& record : waiting_)
            if (record.operatorName.isEmpty()) record.operatorName = *name;
        keepWaiting();
    }
    return writeWaiting(std::make_shared<Round>());
}

void EventRecorder::saveLeftOver() {
    if (!unreadable_.isEmpty()) context_.message(tr(kUnsavedUnreadable).arg(unreadable_));
    unreadable_.clear();
    auto round = std::make_shared<Round>();
    round->quiet = true;
    writeWaiting(round);
}

bool EventRecorder::writeWaiting(const std::shared_ptr<Round>& round) {
    bool any = false;
    for (const records::CalibrationRecord& record : waiting_) {
        // A record still to be named waits for the next save, which asks.
        if (record.operatorName.isEmpty() || onTheirWay_.contains(record.id)) continue;
        onTheirWay_.insert(record.id);
        service_.write(record, this, [this, record, round](const records::WriteResult& result) {
            written(record, result, round);
        });
        any = true;
    }
    return any;
}

void EventRecorder::written(const records::CalibrationRecord& record,
                            const records::WriteResult& result,
                            const std::shared_ptr<Round>& round) {
    onTheirWay_.remove(record.id);
    if (result.outcome == records::WriteOutcome::Failed) {
        // It stays waiting, on disk; one account of a round's refusals is enough.
        const QString notKept = keepWaiting();
        if (std::exchange(round->failureTold, true)) return;
        if (round->quiet) {
            context_.setStatus(
                tr(kLeftOverNotSaved).arg(static_cast<int>(waiting_.size())).arg(result.message));
            return;
        }
        QString text = tr(kNotSaved).arg(result.message);
        if (!notKept.isEmpty()) text += QLatin1Char('\n') + tr(kNotKept).arg(notKept);
        context_.message(text);
        return;
    }
    std::erase_if(waiting_, [&](const records::CalibrationRecord& r) { return r.id == record.id; });
    keepWaiting();
    QString verdict = tr("未校验");
    if (record.result() != records::Result::NotVerified)
        verdict = record.passed() ? tr("合格") : tr("不合格");
    if (result.outcome == records::WriteOutcome::Stored) {
        context_.confirm(tr(kSaved).arg(record.boardId, verdict));
    } else {
        context_.confirm(tr(kQueued).arg(record.boardId, verdict));
        retry_->start();
    }
    emit recordSaved(record, result.outcome);
}

QString EventRecorder::keepWaiting() {
    return unsaved_.store(waiting_);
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
        context_.confirm(tr(kWaitingSent, nullptr, sent));
}

void EventRecorder::useReferences(const std::vector<records::ReferenceEntry>& entries) {
    for (const records::ReferenceEntry& entry : entries) {
        const auto copy =
            std::find_if(event_.references.begin(), event_.references.end(),
                         [&](const records::ReferenceEntry& kept) { return kept.id == entry.id; });
        if (copy == event_.references.end()) {
            event_.references.push_back(entry);
            continue;
        }
        const QString reason = copy->overrideReason;
        *copy = entry;
        if (copy->overrideReason.isEmpty()) copy->overrideReason = reason;
    }
}

void EventRecorder::overrideReference(const records::ReferenceEntry& entry, const QString& reason) {
    records::ReferenceEntry used = entry;
    used.overrideReason = reason;
    useReferences({used});
    records::AuditEntry audit;
    audit.key = QStringLiteral("reference.override");
    audit.oldValue = entry.serial;
    audit.newValue = reason;
    audit.at = nowUtc();
    event_.audit.push_back(audit);
}

QString EventRecorder::overrideReasonOf(const QUuid& id) const {
    for (const records::ReferenceEntry& kept : event_.references)
        if (kept.id == id) return kept.overrideReason;
    return {};
}

EventRecorder* installEventRecorder(WindowContext& context, records::RecordsService& service,
                                    QSettings* settings, const QString& unsavedFile,
                                    VerificationWindow* checks) {
    auto* recorder = new EventRecorder(context, service, settings, unsavedFile, &context.window());
    if (checks) {
        QObject::connect(checks, &VerificationWindow::runFinished, recorder,
                         &EventRecorder::addRun);
        QObject::connect(checks, &VerificationWindow::saveRecordRequested, recorder,
                         &EventRecorder::save);
        // The window lists the runs of the event on its way, and no other board's.
        QObject::connect(recorder, &EventRecorder::eventEnded, checks,
                         &VerificationWindow::startEvent);
    }
    recorder->saveLeftOver();
    return recorder;
}

}  // namespace vantor::ui
