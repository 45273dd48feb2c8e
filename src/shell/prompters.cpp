/*
 * Two ways to put the core's messages, questions and beeps before someone: modal boxes on the
 * window for a user, or one JSON object a line for a script. Both pass each text through
 * shownMessage first, and the boxes take the window's title as their caption.
 */
#include "shell/prompters.h"

#include <QApplication>
#include <QJsonDocument>
#include <QMessageBox>

#include "shell/translated_texts.h"

namespace vantor::shell {

void JsonLines::write(const QJsonObject& object) {
    out_ << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << '\n';
    out_.flush();
}

void MessageBoxPrompter::message(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, window_.windowTitle(), shownMessage(text), QMessageBox::Ok,
                    &window_);
    box.exec();
}

// No is the default button, so pressing Enter on the box answers No.
bool MessageBoxPrompter::ask(const std::string& question) {
    return QMessageBox::question(&window_, window_.windowTitle(), shownMessage(question),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompter::beep(int, int) {
    // The platform offers no tone of a chosen pitch; the system's own beep stands in.
    QApplication::beep();
}

void JsonPrompter::message(const std::string& text) {
    out_.write({{QStringLiteral("event"), QStringLiteral("message")},
                {QStringLiteral("text"), shownMessage(text)}});
}

// Never blocks or waits: the answer stored by setAnswer goes out in the same line as the question
// and is returned as the reply.
bool JsonPrompter::ask(const std::string& question) {
    out_.write(
        {{QStringLiteral("event"), QStringLiteral("question")},
         {QStringLiteral("text"), shownMessage(question)},
         {QStringLiteral("answer"), answer_ ? QStringLiteral("yes") : QStringLiteral("no")}});
    return answer_;
}

void JsonPrompter::beep(int hz, int ms) {
    out_.write({{QStringLiteral("event"), QStringLiteral("beep")},
                {QStringLiteral("hz"), hz},
                {QStringLiteral("ms"), ms}});
}

}  // namespace vantor::shell
