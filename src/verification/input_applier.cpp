#include "verification/input_applier.h"

#include "verification/verification_texts.h"
namespace vantor::verification {

QString runName(RunKind kind) {
    return kind == RunKind::AsFound ? Texts::tr("来料校验") : Texts::tr("出厂校验");
}

QString requestText(const InputRequest& request) {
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
