/*
 * Parses the simulator's command-line options into BenchOptions and runs the one-line commands
 * typed on its standard input against the host. Options arrive one at a time through
 * setBenchOption, and checkBenchOptions then checks the pairs that need each other. execute splits
 * a command line into a word and arguments, acts on the host, and returns a one-line Reply; the
 * quit flag is set for quit and exit. Both paths share the same number, range and fault parsers,
 * so an option and its command accept the same value forms.
 */
#include "sim/bench_console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace vantor::sim {
namespace {

// Strips one leading '+' first, because from_chars rejects it; "+2.5" gives 2.5. A lone "+"
// becomes empty and fails. Trailing text fails too ("1.5x"). A value from_chars reads as infinity
// or NaN ("inf") is refused by the isfinite check.
std::optional<double> number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The whole text must be a decimal integer within low..high inclusive. A value too large for int
// makes from_chars report an error, so it fails like any other bad text.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

std::optional<SensorKind> sensorNamed(std::string_view name) {
    if (name == "pressure") return SensorKind::Pressure;
    if (name == "temperature") return SensorKind::Temperature;
    return std::nullopt;
}

// Every kind other than Temperature is printed as pressure.
const char* sensorName(SensorKind kind) {
    return kind == SensorKind::Temperature ? "temperature" : "pressure";
}

// "late=0.05" into the settings; false with a message when it is not a fault and a rate.
bool applyFault(std::string_view entry, FaultSettings& faults, std::string& error) {
    // Without '=', the whole entry goes to faultFromName and the rate stays empty, so the entry
    // fails. "late=0.05" sets late to 0.05, while "late=1.5" is refused because the rate range is
    // 0 to 1 inclusive.
    const auto eq = entry.find('=');
    const auto fault = faultFromName(entry.substr(0, eq));
    const auto rate = eq == std::string_view::npos ? std::nullopt : number(entry.substr(eq + 1));
    if (!fault || !rate || *rate < 0 || *rate > 1) {
        error =
            "fault wants NAME=RATE with RATE 0..1 and NAME one of noreply, late, checksum, "
            "stray, split, silent, unplug (got \"" +
            std::string(entry) + "\")";
        return false;
    }
    faults.setRate(*fault, *rate);
    return true;
}

// "3" or "3,7" into split positions.
std::optional<std::vector<int>> splitPositions(std::string_view text) {
    // Each comma-separated part must be 1..10000. "3,7" gives {3,7}, and "3," gives {3} because
    // the loop stops once the text is used up. ",3" and "3,,7" fail on an empty part, and an empty
    // text fails at the final check.
    std::vector<int> out;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto part = wholeNumber(text.substr(0, comma), 1, 10000);
        if (!part) return std::nullopt;
        out.push_back(*part);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::string join(const std::vector<int>& v) {
    std::string out;
    // A comma goes before every number but the first: {3,7} becomes "3,7".
    for (int x : v) out += (out.empty() ? "" : ",") + std::to_string(x);
    return out;
}

}  // namespace

std::string benchHelpText() {
    return R"(usage: px27-sim [options]
Serves a simulated PX27 debugger with a transmitter board on a pseudo-terminal. The first line
on standard output is the device path.

options:
  --ports DIR           put a link DIR/comN to the device (needs --port)
  --port N              the link's port number, 1..255
  --board-file FILE     keep the board's saved registers in FILE (hex text; made on first save)
  --type KIND           the sensor on the board: pressure (default) or temperature
  --input VALUE         input signal: percent of span (pressure) or degrees C (temperature)
  --fault NAME=RATE     inject a fault with a rate 0..1 (repeatable); NAME is one of
                        noreply, late, checksum, stray, split, silent, unplug
  --late-ms N           delay of a late reply (default 600)
  --split-at N[,N...]   byte positions where a split reply is cut (default 3)
  --split-gap-ms N      pause between the chunks of a split reply (default 20)
  --stray TEXT          characters sent ahead of a frame by the stray fault (default ##)
  --wire-timing         pace bytes as at 38400 baud in both directions
  --turnaround-ms N     pause before each reply
  --seed N              seed of the fault generator (default 1)
  --help                this text

commands on standard input (one per line, each answered with one line):
  input VALUE           set the input signal
  fault NAME=RATE ...   set fault rates; "fault none" clears them all
  late-ms N | split-at N[,N...] | split-gap-ms N | turnaround-ms N
  wire-timing on|off
  type pressure|temperature     change the sensor on the board
  factory pressure|temperature  put the factory registers back (working and saved)
  board connect|disconnect      plug the board's cable in or out
  power-cycle           switch the board off and on (reloads its saved registers)
  unplug                pull the adapter: the device hangs up
  replug                a new device under the same link; prints "device PATH"
  status                mode, DAC code, loop current, input, faults
  help | quit
Ends on quit, end of input, SIGINT or SIGTERM.
)";
}

// Returns false with error set when the value is unusable. For --fault the message comes from
// applyFault, and an unknown option gets its own message.
bool setBenchOption(BenchOptions& o, const std::string& option, const std::string& value,
                    std::string& error) {
    const auto bad = [&] {
        error = option + ": bad value \"" + value + "\"";
        return false;
    };
    // These three take any non-empty text. The nested conditional picks which string member
    // receives it.
    if (option == "--ports" || option == "--board-file" || option == "--stray") {
        if (value.empty()) return bad();
        (option == "--ports"   ? o.portsDir
         : option == "--stray" ? o.faults.strayText
                               : o.boardFile) = value;
    } else if (option == "--port") {
        const auto n = wholeNumber(value, 1, 255);
        if (!n) return bad();
        o.portNumber = *n;
    } else if (option == "--type") {
        const auto kind = sensorNamed(value);
        if (!kind) return bad();
        o.sensor = *kind;
    } else if (option == "--input") {
        o.input = number(value);
        if (!o.input) return bad();
    } else if (option == "--fault") {
        return applyFault(value, o.faults, error);
    } else if (option == "--late-ms" || option == "--split-gap-ms" || option == "--turnaround-ms") {
        // Time options share one range of 0 to 600000 ms, and 0 is allowed.
        const auto n = wholeNumber(value, 0, 600000);
        if (!n) return bad();
        if (option == "--late-ms") o.faults.lateMs = *n;
        if (option == "--split-gap-ms") o.faults.splitGapMs = *n;
        if (option == "--turnaround-ms") o.wire.turnaroundMs = *n;
    } else if (option == "--split-at") {
        const auto at = splitPositions(value);
        if (!at) return bad();
        o.faults.splitAt = *at;
    } else if (option == "--seed") {
        unsigned seed = 0;
        // Parsed as unsigned, so a minus sign, trailing text or a value past the unsigned range
        // fails.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size()) return bad();
        o.seed = seed;
    } else {
        error = "unknown option " + option + " (see --help)";
        return false;
    }
    return true;
}

bool checkBenchOptions(const BenchOptions& o, std::string& error) {
    // portNumber 0 means no --port was given, since setBenchOption only stores 1..255. The link
    // options are valid only as a pair.
    if (!o.portsDir.empty() && o.portNumber == 0) {
        error = "--ports needs --port N";
        return false;
    }
    if (o.portsDir.empty() && o.portNumber != 0) {
        error = "--port needs --ports DIR";
        return false;
    }
    return true;
}

std::string formatStatus(const BenchStatus& s) {
    // snprintf cuts output longer than the buffer, for example a long fault list or device path,
    // instead of overflowing.
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "mode=%s dac=%d loop_ma=%.4f input=%g sensor=%s plugged=%s board=%s faults=%s "
                  "device=%s",
                  boardModeName(s.mode), s.dacCode, s.loopMa, s.input, sensorName(s.sensor),
                  s.plugged ? "yes" : "no", s.boardConnected ? "connected" : "disconnected",
                  s.faults.c_str(), s.devicePath.empty() ? "-" : s.devicePath.c_str());
    return buf;
}

// The first whitespace-separated word is the command and the rest are arguments. arg is the first
// argument, or empty when there is none. Commands that take one value check args.size()
// themselves, so extra words are refused.
BenchConsole::Reply BenchConsole::execute(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word;
    in >> word;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    const std::string arg = args.empty() ? std::string() : args[0];
    auto error = [](const std::string& text) { return Reply{"error: " + text}; };
    const Reply ok{"ok"};

    if (word.empty()) return error("empty line (try help)");
    // The true flag tells the caller to stop reading commands.
    if (word == "quit" || word == "exit") return {"bye", true};
    if (word == "help")
        return {
            "commands: input fault late-ms split-at split-gap-ms turnaround-ms "
            "wire-timing type factory board power-cycle unplug replug status "
            "quit (see --help)"};
    if (word == "status") return {formatStatus(host_.status())};
    if (word == "unplug") {
        host_.unplug();
        return ok;
    }
    if (word == "replug") {
        std::string message;
        if (!host_.replug(message)) return error(message);
        // Prints the new device path so a client can reopen it.
        return {"device " + host_.devicePath()};
    }
    if (word == "power-cycle") {
        host_.powerCycleBoard();
        return ok;
    }
    if (word == "input") {
        const auto v = number(arg);
        // With no argument, arg is empty and number fails, so both cases give the same message.
        if (args.size() != 1 || !v) return error("input wants one number");
        host_.setInput(*v);
        return ok;
    }
    if (word == "type" || word == "factory") {
        const auto kind = sensorNamed(arg);
        if (args.size() != 1 || !kind) return error(word + " wants pressure or temperature");
        // type swaps the sensor, while factory also resets the working and saved registers to that
        // kind's defaults.
        if (word == "type")
            host_.setSensorKind(*kind);
        else
            host_.restoreFactoryBoard(*kind);
        return ok;
    }
    if (word == "board") {
        if (args.size() != 1 || (arg != "connect" && arg != "disconnect"))
            return error("board wants connect or disconnect");
        host_.setBoardConnected(arg == "connect");
        return ok;
    }
    if (word == "wire-timing") {
        if (args.size() != 1 || (arg != "on" && arg != "off"))
            return error("wire-timing wants on or off");
        // Wire and fault fields are changed in place through the host's debugger access.
        host_.withDebugger([&](Debugger& d) { d.wire().paced = arg == "on"; });
        return ok;
    }
    if (word == "fault") {
        if (args.empty()) return error("fault wants NAME=RATE or none");
        if (args.size() == 1 && arg == "none") {
            host_.clearFaults();
            return ok;
        }
        // All or nothing: a bad entry changes no rate.
        FaultSettings faults;
        // Starts from the current settings, so faults not named keep their rates. Working on a
        // copy means a failing entry returns before setFaultSettings, leaving the device
        // unchanged. The reply describes the full resulting settings.
        host_.withDebugger([&](Debugger& d) { faults = d.faults(); });
        std::string message;
        for (const auto& entry : args)
            if (!applyFault(entry, faults, message)) return error(message);
        host_.setFaultSettings(faults);
        return {faults.describe()};
    }
    if (word == "late-ms" || word == "split-gap-ms" || word == "turnaround-ms") {
        // Same bounds as the matching command-line options.
        const auto n = wholeNumber(arg, 0, 600000);
        if (args.size() != 1 || !n) return error(word + " wants a whole number of ms");
        host_.withDebugger([&](Debugger& d) {
            if (word == "late-ms") d.faults().lateMs = *n;
            if (word == "split-gap-ms") d.faults().splitGapMs = *n;
            if (word == "turnaround-ms") d.wire().turnaroundMs = *n;
        });
        return ok;
    }
    if (word == "split-at") {
        const auto at = splitPositions(arg);
        if (args.size() != 1 || !at) return error("split-at wants N or N,N,... (1 and up)");
        host_.withDebugger([&](Debugger& d) { d.faults().splitAt = *at; });
        // Echoes the parsed positions, so "3," is answered as "split-at 3".
        return {"split-at " + join(*at)};
    }
    // Reached only when no command word matched; empty lines were answered at the top.
    return error("unknown command \"" + word + "\" (try help)");
}

}  // namespace vantor::sim
