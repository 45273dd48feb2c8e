/*
 * Connects the editor's list fields to their handlers. Each list gets an exact-text match for
 * typed text, and each list with a hidden twin is kept in step with it both ways. A twin change
 * sets the list's position from the board model's code, which fires listChanged in turn. fromTwin_
 * keeps that echo from writing "-1" over a twin whose code the list cannot show. It is saved and
 * restored, so nested changes keep the outer value.
 */
#include "editor/ui/list_fields.h"

#include <QComboBox>
#include <QLineEdit>

#include "board/board_model.h"
#include "editor/parameter_map.h"

namespace vantor::ui {
namespace {

// The limit enable list is found by this objectName while the lists are walked.
const std::string_view kLimitEnableList = "ComboBox_xfe";
constexpr int kProductTypeAddress = 0x00;

}  // namespace

ListFields::ListFields(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      limitLow_(context.controls().advanced.limitLow),
      limitHigh_(context.controls().advanced.limitHigh) {
    const ParameterFields& fields = context.controls().fields;
    QComboBox* limitEnable = nullptr;
    for (const auto& l : editor::listFields()) {
        auto* list = fields.list(l);
        connect(list, &QComboBox::editTextChanged, this,
                [list](const QString& text) { textTyped(list, text); });
        if (l.name == kLimitEnableList) limitEnable = list;
        if (l.twin.empty()) continue;
        // The twin's parameter id comes from looking up the twin's own field name; each Pair is
        // copied into the lambdas below.
        pairs_.push_back({list, fields.twin(l), board::idOf(*editor::findByField(l.twin))});
    }
    for (const Pair& pair : pairs_) {
        connect(pair.twin, &QLineEdit::textChanged, this, [this, pair] { twinChanged(pair); });
        connect(pair.list, &QComboBox::currentIndexChanged, this,
                [this, pair](int position) { listChanged(pair, position); });
        // Only lists in pairs_ are checked, so the limit enable gets its handler only when it has
        // a twin.
        if (pair.list == limitEnable)
            connect(pair.list, &QComboBox::currentIndexChanged, this,
                    [this](int position) { limitEnableChanged(position); });
    }
    connect(context.controls().product.type, &QComboBox::currentIndexChanged, this,
            [this](int position) { productTypeChanged(position); });
}

void ListFields::twinChanged(const Pair& pair) {
    const bool outer = fromTwin_;
    fromTwin_ = true;
    // The board model already holds the twin's new text.
    const auto code = context_.session().board().listCode(pair.id);
    // Example: code 7 on a list of 5 items gives -1, so the list shows nothing; fromTwin_ is true,
    // so listChanged leaves the twin's "7".
    pair.list->setCurrentIndex(code && *code < pair.list->count() ? *code : -1);
    fromTwin_ = outer;
}

void ListFields::textTyped(QComboBox* list, const QString& text) {
    const int position = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Text naming the item already chosen changes nothing; unmatched text (-1) keeps the old
    // position.
    if (position >= 0 && position != list->currentIndex()) list->setCurrentIndex(position);
}

void ListFields::listChanged(const Pair& pair, int position) {
    if (position < 0 && fromTwin_) return;  // the twin keeps a code the list cannot show
    pair.twin->setText(QString::number(position));
}

void ListFields::limitEnableChanged(int position) {
    // Position 0 disables both limits; any other position, including -1 for no item, enables them.
    const bool enabled = position != 0;
    limitLow_->setEnabled(enabled);
    limitHigh_->setEnabled(enabled);
}

void ListFields::productTypeChanged(int position) {
    // No item (-1) stores nothing; otherwise the position itself is the byte stored at image
    // address 0.
    if (position >= 0)
        context_.session().storeInImage(kProductTypeAddress, static_cast<std::uint8_t>(position));
}

}  // namespace vantor::ui
