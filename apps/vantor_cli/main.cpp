// vantor-cli: a command-line client for the PX27 debugger, for bench scripts and tests.
#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli_options.h"
#include "cli_runner.h"
#include "i18n/language.h"

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt GUI looks for a Wayland socket in the runtime folder as it starts, and says so when the
// environment names none (a service, a container): not the user's business here.
void quietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    if (qtHandler != nullptr) qtHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantor::cli;
    // The arguments are read before Qt sees them, byte for byte.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseArguments(args);
    if (!parsed.request) {
        std::cerr << "vantor-cli: " << parsed.error << '\n';
        return kExitUsage;
    }
    if (parsed.request->command == Command::RecordsCertificate) {
        // The certificate is laid out and drawn with Qt GUI (fonts, the PDF writer): a
        // QGuiApplication on the offscreen platform, so that no display is needed. It sees no
        // other argument: the command line is read already.
        char platformOption[] = "-platform";
        char platform[] = "offscreen";
        int guiArgc = 3;
        char* guiArgv[] = {argv[0], platformOption, platform, nullptr};
        qtHandler = qInstallMessageHandler(quietRuntimeFolder);
        QGuiApplication app(guiArgc, guiArgv);
        // The certificate's words follow the language installed (Chinese unless --lang en).
        if (parsed.request->englishCertificate)
            vantor::i18n::installLanguage(vantor::i18n::Language::English);
        return runRequest(*parsed.request, std::cout, std::cerr);
    }
    // The serial port needs an application object, though no event loop runs.
    QCoreApplication app(argc, argv);
    return runRequest(*parsed.request, std::cout, std::cerr);
}
