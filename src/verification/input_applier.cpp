/*
 * Builds the operator's prompt for a point and answers input requests in two ways. The simulated
 * applier sets the board's input and answers at once. The prompter applier answers with the yes/no
 * reply. Neither answer carries a typed reading, so the nominal input stands as the applied value.
 */
#include "verification/input_applier.h"

#include "verification/verification_texts.h"
namespace vantor::verification {

TranslatableText runNameText(RunKind kind) {
    return kind == RunKind::AsFound ? runText(QT_TRANSLATE_NOOP("Verification", "来料校验"))
                                    : runText(QT_TRANSLATE_NOOP("Verification", "出厂校验"));
}

QString runName(RunKind kind) {
    return i18n::translated(runNameText(kind));
}

QString requestText(const InputRequest& request) {
    // The index counts from 0, so the first of five points reads as 1/5.
    return Texts::tr("%1 第%2/%3点：请施加 %4")
        .arg(runName(request.kind))
        .arg(request.index + 1)
        .arg(request.count)
        .arg(inputText(request.point, request.product));
}

void SimulatedInputApplier::request(const InputRequest& request,
                                    std::function<void(const InputAnswer&)> answered) {
    setInput_(request.point.input);
    answered({true, std::nullopt});
}

void PrompterInputApplier::request(const InputRequest& request,
                                   std::function<void(const InputAnswer&)> answered) {
    const QString question =
        Texts::tr("%1。施加好后选“是”开始测量，选“否”停止校验。").arg(requestText(request));
    answered({prompter_.ask(question.toStdString()), std::nullopt});
}

}  // namespace vantor::verification
