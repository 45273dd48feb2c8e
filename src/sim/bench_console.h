#pragma once
#include <array>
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

// The options that take a value, by name without the dashes (the others: --wire-timing, --help).
inline constexpr std::array<std::string_view, 12> kBenchValueOptions = {
    "ports",   "port",         "board-file", "type",          "input",    "fault",
    "late-ms", "split-gap-ms", "stray",      "turnaround-ms", "split-at", "seed"};
// Sets the option named `option` ("--port") from its value; false with a message when the value
// is bad or the option is not one of kBenchValueOptions. A repeated option: the last value holds
// (--fault: each sets its own fault's rate).
bool setBenchOption(BenchOptions& options, const std::string& option, const std::string& value,
                    std::string& error);
// Whether the options go together; false with a message when not.
bool checkBenchOptions(const BenchOptions& options, std::string& error);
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
