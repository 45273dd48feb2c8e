/*
 * Lets the engineer pick, for the current calibration, a source reference and a current meter from
 * the entries held by ReferenceChoice, and opens the register dialog. fill rebuilds both combo
 * boxes whenever the choice changes or the language does. Only the user's activation of an item
 * calls chooseSource or chooseMeter. Choosing a source also emits sourceChosen with that entry.
 */
#include "records/ui/reference_selector.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "records/ui/reference_choice.h"
#include "records/ui/reference_register_dialog.h"

namespace vantor::ui {

// The name is the trimmed maker and model joined by a space, with empty parts skipped. For
// example, maker " X " with model "Y" gives "X Y", and maker "X" with an empty model gives "X".
// Serial and due date are copied unchanged.
records::ReferenceStandard standardOf(const records::ReferenceEntry& entry) {
    QStringList parts;
    for (const QString& part : {entry.maker.trimmed(), entry.model.trimmed()})
        if (!part.isEmpty()) parts << part;
    return {parts.join(QLatin1Char(' ')), entry.serial, entry.due};
}

ReferenceSelector::ReferenceSelector(WindowContext& context, records::RecordsService& service,
                                     ReferenceChoice& choice, QWidget* parent)
    : QWidget(parent), context_(context), service_(service), choice_(choice) {
    setObjectName(QStringLiteral("Frame_reference_choice"));
    source_ = new QComboBox;
    source_->setObjectName(QStringLiteral("Combo_reference_source"));
    meter_ = new QComboBox;
    meter_->setObjectName(QStringLiteral("Combo_reference_meter"));
    for (QComboBox* box : {source_, meter_})
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    source_->setMinimumContentsLength(12);
    meter_->setMinimumContentsLength(12);
    open_ = new QPushButton;
    open_->setObjectName(QStringLiteral("Command_references"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(sourceLabel_ = new QLabel);
    row->addWidget(source_, 1);
    row->addSpacing(8);
    row->addWidget(meterLabel_ = new QLabel);
    row->addWidget(meter_, 1);
    row->addSpacing(8);
    row->addWidget(open_);
    retranslate();
    fill();

    connect(&choice_, &ReferenceChoice::changed, this, &ReferenceSelector::fill);
    connect(open_, &QPushButton::clicked, this, &ReferenceSelector::openRegister);
    // activated fires only on a user's choice, not on fill's setCurrentIndex. The "none" item's
    // empty data becomes a null id through QUuid::fromString.
    connect(source_, &QComboBox::activated, this, [this](int index) {
        choice_.chooseSource(QUuid::fromString(source_->itemData(index).toString()));
        // sourceChosen is emitted only when the choice then holds a source entry.
        if (const auto chosen = choice_.source()) emit sourceChosen(*chosen);
    });
    connect(meter_, &QComboBox::activated, this, [this](int index) {
        choice_.chooseMeter(QUuid::fromString(meter_->itemData(index).toString()));
    });
}

void ReferenceSelector::retranslate() {
    sourceLabel_->setText(tr("参考源："));
    meterLabel_->setText(tr("电流表："));
    open_->setText(tr("参考标准登记…"));
    const QString none = tr("无");
    // Item 0 is the "none" item; the count check covers boxes that fill has not filled yet.
    for (QComboBox* box : {source_, meter_})
        if (box->count() > 0) box->setItemText(0, none);
    source_->setToolTip(tr("本次校准使用的压力源或电阻标准（来自参考标准登记）"));
    meter_->setToolTip(tr("本次校准使用的电流表（来自参考标准登记）"));
}

void ReferenceSelector::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        fill();
    }
    QWidget::changeEvent(event);
}

void ReferenceSelector::fill() {
    const QDate today = QDate::currentDate();
    // Source boxes take the kinds that ReferenceChoice::isSourceKind accepts; the meter box takes
    // only meter entries.
    const auto fillBox = [&](QComboBox* box, bool sources, const QUuid& chosen) {
        // Signals are blocked so that clearing and refilling the box does not notify listeners of
        // index changes.
        const QSignalBlocker quiet(box);
        box->clear();
        // After clearing, the box rests on "none" unless the chosen id is found below.
        box->addItem(tr("无"), QString());
        for (const records::ReferenceEntry& e : choice_.entries()) {
            const bool fits = sources ? ReferenceChoice::isSourceKind(e.kind)
                                      : e.kind == records::kReferenceMeter;
            if (!fits) continue;
            const records::DueState state = records::dueState(e, today);
            box->addItem(tr("%1 · %2").arg(records::referenceName(e), dueStateText(state)),
                         e.id.toString(QUuid::WithoutBraces));
            // The chosen entry is selected again, so a refill keeps the current choice in view.
            if (e.id == chosen) box->setCurrentIndex(box->count() - 1);
        }
    };
    fillBox(source_, true, choice_.sourceId());
    fillBox(meter_, false, choice_.meterId());
}

void ReferenceSelector::openRegister() {
    // The dialog is created once, parented to the top-level window, and reused; refresh reads the
    // register again each time it is opened.
    if (!dialog_) dialog_ = new ReferenceRegisterDialog(context_, window(), service_, choice_);
    dialog_->show();
    dialog_->raise();
    dialog_->refresh();
}

}  // namespace vantor::ui
