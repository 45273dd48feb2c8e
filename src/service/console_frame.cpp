#include "service/console_frame.h"

#include <QLineEdit>
#include <QPushButton>

namespace vantor::ui {
namespace {
constexpr int kConsoleTimeoutMs = 500;
}

ConsoleFrame::ConsoleFrame(WindowContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      send_(context.find<QLineEdit>(QStringLiteral("Text_d_send"))),
      receive_(context.find<QLineEdit>(QStringLiteral("Text_d_recv"))) {
    connect(context.find<QPushButton>(QStringLiteral("Command_D_SEND")), &QPushButton::clicked,
            this, [this] { Command_D_SEND_Click(); });
}

void ConsoleFrame::Command_D_SEND_Click() {
    // The empty box stays on screen while the window waits for the reply.
    receive_->clear();
    receive_->repaint();
    const std::string reply =
        context_.services().link.Comm_Send(send_->text().toStdString(), kConsoleTimeoutMs);
    receive_->setText(QString::fromStdString(reply));
}

ConsoleFrame* installConsoleFrame(WindowContext& context) {
    return new ConsoleFrame(context, &context.window());
}

}  // namespace vantor::ui
