#include "editor/ui/field_checks.h"

#include <QLineEdit>

#include "board/board_model.h"
#include "editor/field_codec.h"
#include "editor/transfer/parameter_transfer.h"
#include "editor/ui/field_access.h"

namespace vantor::ui {

FieldChecks::FieldChecks(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      id_(context.controls().product.id),
      filter_(context.controls().advanced.filter) {
    connect(id_, &QLineEdit::textChanged, this, [this] { checkId(); });
    connect(filter_, &QLineEdit::textChanged, this, [this] { checkFilterCoefficient(); });
}

// Each check runs in its field's own change handler, on the new text the board model holds;
// the model's value cannot tell a leading number beyond the range from text that is none.
void FieldChecks::checkId() {
    if (editor::idInRange(context_.session().board().value(board::ParameterId::BoardId).text))
        return;
    context_.message(QString::fromStdString(editor::kIdOutOfRangeMessage));
    id_->setText(QString::fromStdString(editor::kIdResetText));
}

void FieldChecks::checkFilterCoefficient() {
    const auto& filter = context_.session().board().value(board::ParameterId::FilterCoefficient);
    if (editor::filterCoefficientInRange(filter.text)) return;
    context_.message(QString::fromStdString(editor::kFilterOutOfRangeMessage));
    filter_->setText(QString::fromStdString(editor::kFilterResetText));
}

bool refuseZeroOutputSpan(WindowContext& context) {
    const auto refusal = editor::zeroOutputSpanRefusal(
        [&context](const editor::Parameter& p) { return textForWrite(context, p); });
    if (!refusal) return false;
    context.message(*refusal);
    context.controls().outputRange.low->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace vantor::ui
