/*
 * Wires the service page's console: a click on the send button takes the typed command, runs it as
 * an operation of the bench session, and puts the debugger's reply into the reply box on the
 * window's thread.
 */
#include "service/console_frame.h"

#include <QLineEdit>
#include <QPushButton>

#include "link/debugger_commands.h"

namespace vantor::ui {

ConsoleFrame::ConsoleFrame(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      send_(context.controls().service.consoleCommand),
      receive_(context.controls().service.consoleReply) {
    connect(context.controls().service.consoleSend, &QPushButton::clicked, this,
            [this] { sendCommand(); });
}

void ConsoleFrame::sendCommand() {
    // A click while an operation is on its way is dropped here, before the reply box is cleared,
    // so the reply on show is kept.
    if (context_.session().busy()) return;
    // The empty box stays on screen while the window waits for the reply.
    receive_->clear();
    // The text is read on the window's thread, because the work below runs on the worker.
    const std::string command = send_->text().toStdString();
    context_.session().start([this, command](session::Job& job) {
        const std::string reply = job.link().send(command, link::kConsoleTimeoutMs).shown();
        job.onWindow([this, reply] { receive_->setText(QString::fromStdString(reply)); });
    });
}

ConsoleFrame* installConsoleFrame(WindowContext& context) {
    return new ConsoleFrame(context, &context.window());
}

}  // namespace vantor::ui
