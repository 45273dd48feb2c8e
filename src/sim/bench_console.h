#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/pty_host.h"

// The px27-sim program's settings and its line commands, kept apart from main() so both can be
// tested without a process.
namespace vantor::sim {

struct BenchOptions {
    std::string portsDir;
    int portNumber = 0;
    std::string boardFile;
    SensorKind sensor = SensorKind::Pressure;
    std::optional<double> input;
    FaultSettings faults;
    WireTiming wire;
    unsigned seed = 1;
    bool help = false;
};

// Parses the command line (without the program name). nullopt with a message on bad input.
std::optional<BenchOptions> parseBenchOptions(const std::vector<std::string>& args,
                                              std::string& error);
std::string benchHelpText();

// "mode=... dac=... loop_ma=... input=... ..." on one line.
std::string formatStatus(const BenchStatus& status);

// Carries out one line typed on standard input against a running host.
class BenchConsole {
  public:
    explicit BenchConsole(PtyHost& host) : host_(host) {}

    struct Reply {
        std::string text;   // one line to print ("ok", "error: ...", the status, ...)
        bool quit = false;  // the program should end
    };
    Reply execute(std::string_view line);

  private:
    PtyHost& host_;
};

}  // namespace vantor::sim
