/*
 * Asks the engineer to apply each point's input through a non-modal dialog and answers the run
 * once. request removes any open dialog and builds a fresh one. The callback is shared between the
 * OK handler and the finished handler through one pointer: whichever runs first takes it, and the
 * other finds it empty. withdraw removes the dialog silently when the run ends first, and the
 * destructor does the same.
 */
#include "verification/ui/input_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "text/number_text.h"
#include "verification/verification_texts.h"

namespace vantor::ui {

using verification::Texts;

DialogInputApplier::~DialogInputApplier() {
    withdraw();
}

void DialogInputApplier::request(const verification::InputRequest& request,
                                 std::function<void(const verification::InputAnswer&)> answered) {
    // An open dialog from an earlier request is removed without answering before the new one
    // appears.
    withdraw();
    auto* dialog = new QDialog(&parent_);
    dialog->setObjectName(QStringLiteral("Dialog_verify_input"));
    dialog->setWindowTitle(verification::runName(request.kind));
    // The dialog deletes itself once closed, and dialog_ is a QPointer, which clears itself when
    // that happens.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* prompt = new QLabel(Texts::tr("%1。").arg(verification::requestText(request)));
    prompt->setObjectName(QStringLiteral("Label_verify_apply"));
    prompt->setWordWrap(true);
    auto* reading = new QLineEdit;
    reading->setObjectName(QStringLiteral("Text_verify_reading"));
    reading->setPlaceholderText(
        Texts::tr("标准器实际读数（%1，可不填）").arg(verification::inputUnit(request.product)));
    auto* note = new QLabel;
    auto* ok = new QPushButton(Texts::tr("确定"));
    ok->setObjectName(QStringLiteral("Command_verify_apply_ok"));
    ok->setDefault(true);
    auto* stop = new QPushButton(Texts::tr("停止"));
    stop->setObjectName(QStringLiteral("Command_verify_apply_stop"));

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(prompt);
    auto* readingRow = new QHBoxLayout;
    readingRow->addWidget(new QLabel(Texts::tr("实际读数：")));
    readingRow->addWidget(reading, 1);
    layout->addLayout(readingRow);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(stop);
    layout->addLayout(buttons);

    // Answered once: by a button, or as a stop when the dialog closes otherwise.
    auto answer = std::make_shared<std::function<void(const verification::InputAnswer&)>>(
        std::move(answered));
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, reading, note, answer] {
        std::optional<double> value;
        // An empty field is allowed and leaves the reading empty, so the nominal value counts as
        // applied. Text that is not a number keeps the dialog open and shows a note instead.
        if (!reading->text().trimmed().isEmpty()) {
            value = text::strictNumber(reading->text().trimmed().toStdString());
            if (!value) {
                note->setText(Texts::tr("实际读数不是有效的数字。"));
                return;
            }
        }
        // The callback is taken before close(). Closing a visible QDialog emits finished, and that
        // handler would otherwise answer with a stop first.
        auto f = std::exchange(*answer, {});
        dialog->close();
        if (f) f({true, value});
    });
    QObject::connect(stop, &QPushButton::clicked, dialog, &QDialog::close);
    QObject::connect(dialog, &QDialog::finished, dialog, [answer] {
        if (auto f = std::exchange(*answer, {})) f({false, std::nullopt});
    });
    dialog_ = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void DialogInputApplier::withdraw() {
    // The run has ended already: the dialog goes without answering.
    if (!dialog_) return;
    QDialog* dialog = dialog_;
    dialog_.clear();
    // Disconnecting the dialog's signals first means no handler can answer after the run has
    // ended.
    dialog->disconnect();
    dialog->hide();
    dialog->deleteLater();
}

}  // namespace vantor::ui
