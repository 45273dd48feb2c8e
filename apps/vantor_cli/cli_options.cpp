#include "cli_options.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "text/number_text.h"

namespace vantor::cli {

namespace {

constexpr int kMaxAddress = 255;
constexpr int kMaxReadCount = 256;
constexpr int kFirstPort = 1;
constexpr int kLastPort = 255;

struct CommandSpec {
    std::string_view name;
    Command command;
    int arguments;
    std::string_view synopsis;
};

constexpr std::array<CommandSpec, 6> kCommands = {{
    {"send", Command::Send, 1, "send TEXT"},
    {"compose", Command::Compose, 1, "compose TEXT"},
    {"read", Command::Read, 2, "read ADDR COUNT"},
    {"activate", Command::Activate, 0, "activate"},
    {"release", Command::Release, 0, "release"},
    {"ports", Command::Ports, 0, "ports"},
}};

ParseResult fail(std::string message) {
    return {std::nullopt, std::move(message)};
}

std::string quantity(int n, std::string_view what) {
    return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// Splits "--name=value" into its parts; value is empty (nullopt) for "--name".
std::pair<std::string, std::optional<std::string>> splitOption(const std::string& arg) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

std::optional<int> inRange(const std::optional<long>& value, long low, long high) {
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<int>(*value);
}

// Decimal only, for port numbers and time-outs.
std::optional<long> parseDecimal(const std::string& text) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

// Fills the command and its arguments from the positional words.
ParseResult fillCommand(CliRequest request, const std::vector<std::string>& words) {
    const std::string& name = words.front();
    const std::vector<std::string> args(words.begin() + 1, words.end());

    if (name == "pt100") {
        if (args.size() != 2 || (args[0] != "t2r" && args[0] != "r2t"))
            return fail("pt100 takes a direction and a value: pt100 t2r VALUE or pt100 r2t VALUE");
        if (!text::strictNumber(args[1])) return fail("pt100: '" + args[1] + "' is not a number");
        request.command = args[0] == "t2r" ? Command::PtToR : Command::PtToT;
        request.text = args[1];
        return {request, {}};
    }

    const CommandSpec* entry = nullptr;
    for (const auto& candidate : kCommands)
        if (candidate.name == name) entry = &candidate;
    if (entry == nullptr) return fail("unknown command '" + name + "' (try --help)");
    if (static_cast<int>(args.size()) != entry->arguments) {
        std::string message = std::string(entry->name) + " takes " +
                              quantity(entry->arguments, "argument") + ": " +
                              std::string(entry->synopsis);
        if (entry->arguments == 1) message += " (quote a text that holds blanks)";
        return fail(message);
    }
    request.command = entry->command;

    switch (entry->command) {
        case Command::Send:
        case Command::Compose:
            request.text = args[0];
            break;
        case Command::Read: {
            const auto address = inRange(parseInteger(args[0]), 0, kMaxAddress);
            if (!address)
                return fail("read: address '" + args[0] + "' must be 0..255 (decimal or 0x hex)");
            const auto count = inRange(parseInteger(args[1]), 1, kMaxReadCount);
            if (!count)
                return fail("read: count '" + args[1] + "' must be 1..256 (decimal or 0x hex)");
            request.address = *address;
            request.count = *count;
            break;
        }
        default:
            break;
    }
    return {request, {}};
}

}  // namespace

bool CliRequest::needsPort() const {
    switch (command) {
        case Command::Send:
        case Command::Read:
        case Command::Activate:
        case Command::Release:
            return true;
        default:
            return false;
    }
}

std::optional<long> parseInteger(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    if (digits.empty()) return std::nullopt;
    long value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

ParseResult parseArguments(const std::vector<std::string>& args) {
    CliRequest request;
    std::vector<std::string> words;
    bool optionsEnded = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !arg.starts_with("-") || arg == "-" ||
            (!arg.starts_with("--") && arg != "-h")) {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            request.command = Command::Help;
            return {request, {}};
        }
        auto [name, value] = splitOption(arg);
        if (name != "--port" && name != "--ports" && name != "--device" && name != "--timeout")
            return fail("unknown option " + name + " (try --help)");
        if (!value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            value = args[++i];
        }
        if (name == "--port") {
            if (request.portNumber) return fail("--port given twice");
            request.portNumber = inRange(parseDecimal(*value), kFirstPort, kLastPort);
            if (!request.portNumber) return fail("--port '" + *value + "' must be 1..255");
        } else if (name == "--ports") {
            if (request.portsDir) return fail("--ports given twice");
            if (value->empty()) return fail("--ports needs a folder");
            request.portsDir = *value;
        } else if (name == "--device") {
            if (request.device) return fail("--device given twice");
            if (value->empty()) return fail("--device needs a path");
            request.device = *value;
        } else {
            if (request.timeoutMs) return fail("--timeout given twice");
            request.timeoutMs =
                inRange(parseDecimal(*value), 0, std::numeric_limits<std::int32_t>::max());
            if (!request.timeoutMs)
                return fail("--timeout '" + *value + "' must be a whole number of milliseconds");
        }
    }

    if (request.portNumber && request.device)
        return fail("use either --port or --device, not both");
    if (words.empty()) return fail("no command given (try --help)");
    ParseResult result = fillCommand(request, words);
    if (result.request && result.request->timeoutMs && result.request->command != Command::Send)
        return fail(
            "--timeout applies to send only; the other commands use the program's own "
            "time-outs");
    return result;
}

std::string usageText() {
    return R"(usage: vantor-cli [options] COMMAND [ARGS]

Talks to a PX27 debugger (or the simulated one, px27-sim) over a serial port.

Commands:
  send TEXT          one exchange with TEXT as the command, as the console does; prints the
                     reply ("Err" when the exchange failed)
  compose TEXT       prints the wire command for a dash-form TEXT ("OWIR-0C-03" ->
                     "OWIRA=12N=3"); needs no port
  read ADDR COUNT    one-wire read of COUNT bytes (1..256) from register ADDR (0..255);
                     numbers in decimal or 0x hex. The board answers only while activated:
                     run "activate" first, "release" when done. The link's reply
                     scrambling cannot carry replies of more than about six bytes: those
                     end in "Err"; the program itself reads four bytes at a time
  activate           "POWER_OFF!", a 100 ms wait, then the activate group to register 0xFF
  release            the release group to register 0xFF (the board runs normally again)
  pt100 t2r VALUE    PT100 resistance in ohms for VALUE degrees C (0 outside -200..850)
  pt100 r2t VALUE    PT100 temperature in degrees C for VALUE ohms (a marker below 18.52)
  ports              lists the port catalogue, one "COMn = device" line per port

Options:
  --port N           use port N (1..255) of the catalogue; port 1 when neither --port nor
                     --device is given
  --ports DIR        folder of comN links that pin port numbers (default: $VANTOR_PORTS_DIR)
  --device PATH      use the serial device PATH directly
  --timeout MS       reply time-out of send (default 500 ms)
  -h, --help         this text
  --                 ends the options (for a TEXT that starts with "--")

Status messages of the link go to standard error, replies to standard output.
Exit status: 0 success, 1 the debugger answered "Err" or refused, 2 bad command line,
3 the port is not in the catalogue or cannot be opened.
)";
}

}  // namespace vantor::cli
