#include "editor/ui/field_access.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "board/board_model.h"
#include "editor/field_codec.h"
#include "editor/transfer/field_texts.h"
#include "text/qt_string.h"
#include "uikit/list_box.h"

namespace vantor::ui {
namespace {

using editor::Parameter;

using text::toQString;

QComboBox* listBox(WindowContext& context, const Parameter& p) {
    return context.controls().fields.list(p);
}

// A linearisation point beyond the chosen point count: disabled, so the user cannot correct
// what the spread of the standard values left in it.
bool isUnusedPoint(WindowContext& context, const Parameter& p) {
    return p.point >= 0 && !context.controls().fields.field(p)->isEnabled();
}

}  // namespace

QString fieldName(const Parameter& p) {
    return toQString(p.field);
}

std::string textForWrite(WindowContext& context, const Parameter& p) {
    if (p.isConstantZero()) return "0";
    return context.session().board().value(board::idOf(p)).text;
}

namespace {

// Chooses a position of a list without twin; its selection handlers run even when the
// position does not change (a fill is a selection all the same).
void choosePosition(QComboBox& box, int position) {
    if (box.currentIndex() == position)
        emit box.currentIndexChanged(position);
    else
        box.setCurrentIndex(position);
}

// A twin that keeps its text changes nothing, so typed text would stay in the box.
void showChosenItem(QComboBox* box) {
    if (box && holdsTypedText(*box)) box->setEditText(box->itemText(box->currentIndex()));
}

}  // namespace

void fillFromImage(WindowContext& context, const Parameter& p,
                   const registers::RegisterImage& image) {
    // The model first: the field's handlers then find the value the field is about to show.
    context.session().board().fill(board::idOf(p), image);
    QComboBox* box = listBox(context, p);
    if (!p.isListWithoutTwin()) {
        context.controls().fields.textBox(p)->setText(toQString(editor::fieldText(p, image)));
    } else {
        const int stored = image[p.address];
        choosePosition(*box, stored < box->count() ? stored : -1);
    }
    showChosenItem(box);
}

void setFieldText(WindowContext& context, const Parameter& p, const std::string& text) {
    if (p.isConstantZero()) return;
    QComboBox* box = listBox(context, p);
    if (!p.isListWithoutTwin()) {
        context.controls().fields.textBox(p)->setText(QString::fromStdString(text));
    } else {
        bool ok = false;
        const int position = QString::fromStdString(text).toInt(&ok);
        choosePosition(*box, ok && position >= 0 && position < box->count() ? position : -1);
    }
    showChosenItem(box);
}

QWidget* focusTarget(WindowContext& context, const Parameter& p) {
    if (p.isConstantZero()) return nullptr;
    const ParameterFields& fields = context.controls().fields;
    return p.list.empty() ? fields.field(p) : fields.list(p);
}

PlannedWrite planWrite(WindowContext& context, const Parameter& p,
                       const std::optional<std::string>& text) {
    if (const QComboBox* box = listBox(context, p); box && holdsTypedText(*box))
        return {&p,
                PlannedWrite::Kind::Refused,
                {},
                editor::refusalMessage(
                    p, editor::refuseTypedListText(p, box->currentText().toStdString()))};
    auto plan =
        editor::planWrite(p, text ? *text : textForWrite(context, p), context.session().image());
    if (plan.kind == PlannedWrite::Kind::Refused && isUnusedPoint(context, p))
        return {&p, PlannedWrite::Kind::ImageBytes, {}, {}};
    return plan;
}

void focusRefusedField(session::Job& job, WindowContext& context, const Parameter& p) {
    job.onWindow([&context, &p] {
        if (QWidget* focus = focusTarget(context, p)) focus->setFocus(Qt::OtherFocusReason);
    });
}

void enableTimer(QTimer* timer) {
    if (!timer->isActive() && timer->interval() > 0) timer->start();
}

}  // namespace vantor::ui
