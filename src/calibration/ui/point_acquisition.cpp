#include "calibration/ui/point_acquisition.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "board/board_model.h"
#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "editor/ui/field_access.h"
#include "i18n/translated.h"
#include "session/board_steps.h"

namespace vantor::ui {
namespace {

const QString kMessageNotInCalibrationMode =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", " 请先点击校准使能，再开始采集。"));
const QString kMessageNoNormalisedValue =
    QStringLiteral(QT_TRANSLATE_NOOP("Messages", "归一化值不是有效数字，本次采集没有写入板卡。"));
const QString kZero = QStringLiteral("0");

constexpr int kRefusalBeeps = 3;
constexpr int kRefusalBeepHz = 4000;
constexpr int kRefusalBeepMs = 20;
constexpr int kBetweenBeepsMs = 100;
// Lets the board recompute before the monitor reads again.
constexpr int kRecomputeMs = 300;

}  // namespace

PointAcquisition::PointAcquisition(WindowContext& context, QObject* parent)
    : QObject(parent), context_(context), zeroClear_(context.controls().advanced.zeroClear) {
    static_assert(calibration::kPointCount == kLinearisationPoints);
    for (int i = 0; i < calibration::kPointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const PointControls& point = context.controls().calibration.points[k];
        standard_[k] = point.standard;
        acquired_[k] = point.acquired;
        // Mouse movement without a button held reaches the field only with tracking on.
        standard_[k]->setMouseTracking(true);
        standard_[k]->installEventFilter(this);
        connect(point.acquire, &QPushButton::clicked, this, [this, i] { acquirePoint(i); });
    }
}

void PointAcquisition::refuseOutsideCalibrationMode() {
    // The beeps keep their pace without holding the window.
    context_.session().start([](session::Job& job) {
        for (int beep = 0; beep < kRefusalBeeps; ++beep) {
            if (beep > 0) job.wait(kBetweenBeepsMs);
            job.beep(kRefusalBeepHz, kRefusalBeepMs);
        }
        job.message(kMessageNotInCalibrationMode);
    });
}

void PointAcquisition::acquirePoint(int i) {
    auto& session = context_.session();
    if (session.busy()) return;
    if (!session.monitorRunning()) {
        refuseOutsideCalibrationMode();
        return;
    }
    // The live text must fit the point's register: after a failed live read the monitor shows
    // "ERR", and a value typed in beyond single precision would reach the board as infinity.
    // The normalised value is checked by the rules of the acquired values (both singles).
    const std::string field = editor::acquiredValueField(i);
    const board::ParameterValue& shown = session.board().value(board::ParameterId::NormalisedValue);
    const QString live = QString::fromStdString(shown.text);
    if (!shown.valid()) {
        context_.message(
            shown.error == editor::FieldError::NotANumber
                ? kMessageNoNormalisedValue
                : QString::fromStdString(editor::refusal(*editor::findByField(field), shown.text,
                                                         shown.error, shown.reason)
                                             .message));
        return;
    }
    const auto value = static_cast<float>(shown.number);
    if (const auto same = pointCapturing(value, i)) {
        context_.message(i18n::Messages::tr(
                             "采集%1读到的值%2与第%3点的采集值相同，两点相同会使线性化除以零，本次"
                             "采集没有写入板卡。请把输入设为第%1点的标准值，等读数稳定后再采集；若"
                             "第%3点还是旧值，请先重新采集第%3点。")
                             .arg(QString::number(i + 1), live, QString::number(*same + 1)));
        return;
    }
    acquired_[static_cast<std::size_t>(i)]->setText(live);
    const std::uint8_t point = editor::registerOf(field);
    session.start([this, value, point](session::Job& job) {
        auto& regs = job.registers();
        if (!regs.writeFloat(value, point).accepted()) return;
        job.onWindow([this] { zeroClear_->setText(kZero); });
        if (!regs.writeFloat(0.0f, editor::registerOf("Text_clear")).accepted()) return;
        session::enableCompute(job);
        // The next live reading comes a full interval later, from the recomputed board.
        job.onWindow([this] { context_.session().setMonitorRunning(false); });
        job.wait(kRecomputeMs);
        job.onWindow([this] { context_.session().setMonitorRunning(true); });
    });
}

std::optional<int> PointAcquisition::pointCapturing(float value, int except) {
    const board::BoardModel& board = context_.session().board();
    for (int j = 0; j < calibration::kPointCount; ++j) {
        QLineEdit* field = acquired_[static_cast<std::size_t>(j)];
        // A point beyond the point count is disabled, and the board does not use it.
        if (j == except || !field->isEnabledTo(field->parentWidget())) continue;
        const board::ParameterValue& stored = board.value(board::acquiredValueId(j));
        if (stored.valid() && static_cast<float>(stored.number) == value) return j;
    }
    return std::nullopt;
}

void PointAcquisition::showResistance(int i) {
    const board::BoardModel& board = context_.session().board();
    // The product type's code is its position in the list.
    const auto tip = calibration::resistanceTooltip(board.value(board::standardValueId(i)).text,
                                                    static_cast<int>(board.productType()));
    if (tip) standard_[static_cast<std::size_t>(i)]->setToolTip(QString::fromStdString(*tip));
}

bool PointAcquisition::eventFilter(QObject* watched, QEvent* event) {
    // Entering the field counts as a movement over it, as does a hover event.
    const auto type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter || type == QEvent::HoverMove) {
        for (int i = 0; i < calibration::kPointCount; ++i)
            if (watched == standard_[static_cast<std::size_t>(i)]) showResistance(i);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantor::ui
