#include "editor/ui/field_access.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "editor/field_codec.h"

namespace vantor::ui {
namespace {

using editor::Parameter;

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool isListWithoutTwin(const Parameter& p) {
    return !p.list.empty() && p.list == p.field;
}

QComboBox* listBox(WindowContext& context, const Parameter& p) {
    return p.list.empty() ? nullptr : context.find<QComboBox>(qs(p.list));
}

// A list box shows its chosen item's text, or nothing while no item is chosen; anything else
// was typed in and is not an item.
bool holdsTypedText(const QComboBox& box) {
    return box.currentText() != box.itemText(box.currentIndex());
}

// A linearisation point beyond the chosen point count: disabled, so the user cannot correct
// what the spread of the standard values left in it.
bool isUnusedPoint(WindowContext& context, const Parameter& p) {
    return p.point >= 0 && !context.find<QWidget>(fieldName(p))->isEnabled();
}

// Writes the image's bytes of the parameter back unchanged, on the same register and with the
// same width as its typed write (which would round a float to 7 digits first).
std::string writeBackImage(registers::RegisterAccess& regs, const Parameter& p) {
    const QString address = QStringLiteral("%1").arg(p.address, 2, 16, QLatin1Char('0')).toUpper();
    return regs.OWI_WRITE(address.toStdString(), editor::encodedSize(p.encoding) - 1);
}

WriteResult refuse(WindowContext& context, const Parameter& p, const std::string& message) {
    context.message(QString::fromStdString(message));
    if (QWidget* target = focusTarget(context, p)) target->setFocus(Qt::OtherFocusReason);
    return WriteResult::Refused;
}

}  // namespace

QString fieldName(const Parameter& p) {
    return qs(p.field);
}

std::string textForWrite(WindowContext& context, const Parameter& p) {
    if (p.isConstantZero()) return "0";
    if (!isListWithoutTwin(p)) return context.find<QLineEdit>(fieldName(p))->text().toStdString();
    const auto* box = context.find<QComboBox>(fieldName(p));
    if (box->currentIndex() >= 0) return std::to_string(box->currentIndex());
    const int stored = context.services().registers.image()[p.address];
    return stored >= box->count() ? std::to_string(stored) : "-1";
}

void fillFromImage(WindowContext& context, const Parameter& p) {
    const auto& image = context.services().registers.image();
    QComboBox* box = listBox(context, p);
    if (!isListWithoutTwin(p)) {
        context.find<QLineEdit>(fieldName(p))->setText(qs(editor::fieldText(p, image)));
    } else {
        const int stored = image[p.address];
        const int position = stored < box->count() ? stored : -1;
        if (box->currentIndex() == position)
            emit box->currentIndexChanged(position);  // the fill is a selection all the same
        else
            box->setCurrentIndex(position);
    }
    // A twin that keeps its text changes nothing, so typed text would stay in the box.
    if (box && holdsTypedText(*box)) box->setEditText(box->itemText(box->currentIndex()));
}

QWidget* focusTarget(WindowContext& context, const Parameter& p) {
    if (p.isConstantZero()) return nullptr;
    return context.find<QWidget>(qs(p.list.empty() ? p.field : p.list));
}

WriteResult writeParameter(WindowContext& context, const Parameter& p) {
    auto& regs = context.services().registers;
    if (const QComboBox* box = listBox(context, p); box && holdsTypedText(*box))
        return refuse(context, p,
                      editor::refuseTypedListText(p, box->currentText().toStdString()).message);
    const std::string text = textForWrite(context, p);
    const auto encoded = editor::encodeForWrite(p, text, regs.image());
    if (!encoded.value) {
        if (isUnusedPoint(context, p))
            return writeBackImage(regs, p) == link::kOk ? WriteResult::Written
                                                        : WriteResult::Failed;
        return refuse(context, p, encoded.message);
    }
    const auto& v = *encoded.value;
    std::string reply;
    switch (v.op) {
        case editor::WriteOp::Char:
            reply = regs.wr_char(static_cast<std::uint8_t>(v.integer), p.address);
            break;
        case editor::WriteOp::Int:
            reply = regs.wr_int(v.integer, p.address);
            break;
        case editor::WriteOp::Long:
            reply = regs.wr_long(v.integer, p.address);
            break;
        case editor::WriteOp::Float:
            reply = regs.wr_float(v.real, p.address);
            break;
    }
    return reply == link::kOk ? WriteResult::Written : WriteResult::Failed;
}

void enableTimer(QTimer* timer) {
    if (!timer->isActive() && timer->interval() > 0) timer->start();
}

void resetButtonColour(QPushButton* button) {
    setButtonColour(button, QColor());
    button->repaint();
}

}  // namespace vantor::ui
