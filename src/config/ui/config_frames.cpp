/*
 * Wires the configuration tools onto the main window. installConfigFrames creates the
 * changed-field tracker, the configuration window and the close question, all parented to the main
 * window, and connects the configuration button to opening the window. CloseQuestion filters the
 * window's close events and asks its question only after a board read and while edits are unsaved.
 */
#include "config/ui/config_frames.h"

#include <QEvent>
#include <QPushButton>

#include "config/ui/changed_fields.h"
#include "config/ui/config_window.h"

namespace vantor::ui {

CloseQuestion::CloseQuestion(WindowContext& context, ChangedFields& changed, QObject* parent)
    : QObject(parent),
      window_(context.window()),
      session_(context.session()),
      prompter_(context.services().prompter),
      changed_(changed) {
    // Installed after the bench's own watcher, so it runs first: a "no" keeps the bench open.
    context.window().installEventFilter(this);
}

bool CloseQuestion::confirm() {
    // A yes is kept in confirmed_, so later close events pass without asking. Before the board has
    // been read there is nothing to lose, so no question is asked.
    if (confirmed_ || !session_.boardRead() || !changed_.unsavedEdits()) return true;
    confirmed_ = prompter_.ask(tr(kQuestionSource).toStdString());
    return confirmed_;
}

bool CloseQuestion::eventFilter(QObject* watched, QEvent* event) {
    // Only the watched window's close is stopped. Ignoring the event and returning true keeps it
    // from the window and from the filters behind this one.
    if (watched == &window_ && event->type() == QEvent::Close && !confirm()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

ConfigFrames installConfigFrames(WindowContext& context, ReadWriteAll& readWrite) {
    QWidget* owner = &context.window();
    // The tracker is built first because the window and the question both keep a reference to it.
    auto* changed = new ChangedFields(context, readWrite, owner);
    auto* window = new ConfigWindow(context, readWrite, *changed, *owner);
    auto* question = new CloseQuestion(context, *changed, owner);
    QObject::connect(context.controls().buttons.config, &QPushButton::clicked, window,
                     &ConfigWindow::open);
    return {changed, window, question};
}

}  // namespace vantor::ui
