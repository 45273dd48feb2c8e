// vantor-cli: a command-line client for the PX27 debugger, for bench scripts and tests.
#include <QCoreApplication>
#include <iostream>
#include <string>
#include <vector>

#include "cli_options.h"
#include "cli_runner.h"

int main(int argc, char** argv) {
    using namespace vantor::cli;
    // The arguments are read before Qt sees them, byte for byte.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseArguments(args);
    if (!parsed.request) {
        std::cerr << "vantor-cli: " << parsed.error << '\n';
        return kExitUsage;
    }
    // The serial port needs an application object, though no event loop runs.
    QCoreApplication app(argc, argv);
    return runRequest(*parsed.request, std::cout, std::cerr);
}
