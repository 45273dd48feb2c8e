#include "editor/ui/field_checks.h"

#include <QLineEdit>

#include "editor/field_codec.h"

namespace vantor::ui {

FieldChecks::FieldChecks(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      id_(context.find<QLineEdit>(QStringLiteral("Text_id"))),
      filter_(context.find<QLineEdit>(QStringLiteral("Text_lvbo"))) {
    connect(id_, &QLineEdit::textChanged, this, [this] { checkId(); });
    connect(filter_, &QLineEdit::textChanged, this, [this] { checkFilterCoefficient(); });
}

void FieldChecks::checkId() {
    if (editor::idInRange(id_->text().toStdString())) return;
    context_.message(QString::fromStdString(editor::kIdOutOfRangeMessage));
    id_->setText(QString::fromStdString(editor::kIdResetText));
}

void FieldChecks::checkFilterCoefficient() {
    if (editor::filterCoefficientInRange(filter_->text().toStdString())) return;
    context_.message(QString::fromStdString(editor::kFilterOutOfRangeMessage));
    filter_->setText(QString::fromStdString(editor::kFilterResetText));
}

}  // namespace vantor::ui
