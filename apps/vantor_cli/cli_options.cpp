#include "cli_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "text/number_text.h"

namespace vantor::cli {

namespace {

// Register addresses of read, 0..255; the error message in fillCommand writes the range out.
constexpr int kMaxAddress = 255;
// Bytes of one read, 1..256.
constexpr int kMaxReadCount = 256;
// Catalogue port numbers accepted by --port, inclusive.
constexpr int kFirstPort = 1;
constexpr int kLastPort = 255;
// Upper bound of --within; its error message and the usage text repeat 36500.
constexpr int kMostDueDays = 36500;  // a hundred years

// One simple command: the first word it answers to, the exact number of words it takes after it,
// and the synopsis quoted in its error message.
struct CommandSpec {
    std::string_view name;
    Command command;
    int arguments;
    std::string_view synopsis;
};

// Only the commands with fixed arguments; config, records and pt100 have subcommands and are
// handled in fillCommand before this table is searched.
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

// Counts with the plural: quantity(1, "argument") is "1 argument", quantity(0, "argument") is "0
// arguments".
std::string quantity(int n, std::string_view what) {
    return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// Latin-1 maps every byte to one character and back, so texts and paths pass the parser
// unchanged whatever their encoding.
QString fromBytes(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Only "--name" and "-h" are options; "-" alone, "-40" or "-x" are arguments. The parser would
// read a word of one dash as short options, so such a word reaches it behind a mark that
// toBytes() takes off again; the words keep their order. So that the mark is never mistaken,
// every argument or value that starts with it gets one more.
constexpr QChar kArgumentMark = QChar(0x01);

// Examples: "-40" and "-x" get the mark in front; "-" alone (one byte) and "-h" stay as they are,
// so the parser still sees help; "--port" is returned as is. A word that already starts with the
// mark gets a second one, which toBytes takes off again.
QString forParser(const std::string& arg) {
    QString word = fromBytes(arg);
    // "--" alone also comes here unchanged, so the parser still ends the options there.
    if (arg.starts_with("--")) {
        // "--name=VALUE": the value is marked in place.
        if (const qsizetype eq = word.indexOf(QLatin1Char('='));
            eq > 0 && word.mid(eq + 1).startsWith(kArgumentMark))
            word.insert(eq + 1, kArgumentMark);
        return word;
    }
    const bool singleDash = arg.size() > 1 && arg[0] == '-' && arg != "-h";
    return singleDash || word.startsWith(kArgumentMark) ? kArgumentMark + word : word;
}

// Takes off one mark only, so a word that was given two marks gets back the one it started with. A
// separate value word such as "-x" after "--out" was marked by forParser and loses the mark here.
std::string toBytes(QString text) {
    if (text.startsWith(kArgumentMark)) text.remove(0, 1);
    return text.toLatin1().toStdString();
}

// Bounds are inclusive; an empty value stays empty. The check keeps the value within int for the
// bounds used in this file.
std::optional<int> inRange(const std::optional<long>& value, long low, long high) {
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<int>(*value);
}

// Decimal only, for port numbers and time-outs.
std::optional<long> parseDecimal(const std::string& text) {
    // from_chars takes a leading '-', which the value < 0 test rejects; "+5", " 5" and "5ms" fail
    // on the sign or on ptr != end, and a number too big for long fails on ec.
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

// Fills the command and its arguments from the positional words.
ParseResult fillCommand(CliRequest request, const std::vector<std::string>& words) {
    // Never empty: parseArguments rejects a command line without positional words first.
    const std::string& name = words.front();
    const std::vector<std::string> args(words.begin() + 1, words.end());

    if (name == "config") {
        const std::string sub = args.empty() ? std::string() : args[0];
        // The words after the subcommand: "config write a.json" has one.
        const std::size_t files = args.empty() ? 0 : args.size() - 1;
        if (sub == "read" && files == 0) {
            request.command = Command::ConfigRead;
        } else if (sub == "read") {
            return fail("config read takes no file argument: name the file with --out FILE");
        } else if ((sub == "write" || sub == "diff") && files == 1) {
            request.command = sub == "write" ? Command::ConfigWrite : Command::ConfigDiff;
            request.file = args[1];
            // A file given as an empty word ("") is refused here, not when the file is opened.
            if (request.file.empty()) return fail("config " + sub + " needs a file name");
        } else if (sub == "write" || sub == "diff") {
            return fail("config " + sub + " takes 1 argument: config " + sub + " FILE");
        } else {
            return fail(
                "config takes read, write or diff: config read --out FILE, config write FILE, "
                "config diff FILE");
        }
        return {request, {}};
    }

    if (name == "records") {
        const std::string sub = args.empty() ? std::string() : args[0];
        // Checked before the other subcommands because it alone takes a word, and it has its own
        // message.
        if (sub == "certificate") {
            if (args.size() != 2)
                return fail(
                    "records certificate takes 1 argument: records certificate ID --out FILE.pdf "
                    "(the record's id as records list shows it)");
            request.command = Command::RecordsCertificate;
            request.recordId = args[1];
            return {request, {}};
        }
        // These subcommands take no further word; their filters come from options, which
        // parseArguments checks.
        if (sub == "list" && args.size() == 1) {
            request.command = Command::RecordsList;
        } else if (sub == "export" && args.size() == 1) {
            request.command = Command::RecordsExport;
        } else if (sub == "sync" && args.size() == 1) {
            request.command = Command::RecordsSync;
        } else if (sub == "verify" && args.size() == 1) {
            request.command = Command::RecordsVerify;
        } else if (sub == "due" && args.size() == 1) {
            request.command = Command::RecordsDue;
        } else {
            return fail(
                "records takes list, export or sync, verify, due, or certificate ID: records list "
                "[--board ID] [--since DATE] [--format csv|json], records export --out FILE, "
                "records sync, records verify, records due [--within DAYS] [--format csv|json], "
                "records certificate ID --out FILE.pdf");
        }
        return {request, {}};
    }

    if (name == "pt100") {
        if (args.size() != 2 || (args[0] != "t2r" && args[0] != "r2t"))
            return fail("pt100 takes a direction and a value: pt100 t2r VALUE or pt100 r2t VALUE");
        // Only the form is checked here; the number stays text in request.text for the command to
        // convert.
        if (!text::strictNumber(args[1])) return fail("pt100: '" + args[1] + "' is not a number");
        request.command = args[0] == "t2r" ? Command::PtToR : Command::PtToT;
        request.text = args[1];
        return {request, {}};
    }

    const CommandSpec* entry = nullptr;
    // Names in kCommands are distinct, so at most one entry matches.
    for (const auto& candidate : kCommands)
        if (candidate.name == name) entry = &candidate;
    if (entry == nullptr) return fail("unknown command '" + name + "' (try --help)");
    // The count must be exact: "read 5" gives "read takes 2 arguments: read ADDR COUNT".
    if (static_cast<int>(args.size()) != entry->arguments) {
        std::string message = std::string(entry->name) + " takes " +
                              quantity(entry->arguments, "argument") + ": " +
                              std::string(entry->synopsis);
        // Only one-argument commands get the hint, because a text with blanks arrives as several
        // words.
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
            // parseInteger takes decimal or 0x hex: "0xff" is 255 and passes, "0x100" is 256 and
            // fails; a count of 0 fails the 1..256 bound.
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
        // The commands left take no arguments, and their count was checked above.
        default:
            break;
    }
    return {request, {}};
}

}  // namespace

// True for the commands that exchange with the debugger; compose, pt100, ports, help and the
// records commands run without opening a port.
bool CliRequest::needsPort() const {
    switch (command) {
        case Command::Send:
        case Command::Read:
        case Command::Activate:
        case Command::Release:
        case Command::ConfigRead:
        case Command::ConfigWrite:
        case Command::ConfigDiff:
            return true;
        default:
            return false;
    }
}

// "2026-05-04" gives that day's midnight in UTC. The length test keeps the date branch to the bare
// ten-character date; any other text is read as a date and time.
std::optional<long long> parseSince(const std::string& text) {
    const QString value = fromBytes(text);
    const QDate date = QDate::fromString(value, Qt::ISODate);
    if (date.isValid() && value.size() == 10) return date.startOfDay(Qt::UTC).toMSecsSinceEpoch();
    // A time must say its offset: a bare local time would mean another instant on each station.
    const QDateTime time = QDateTime::fromString(value, Qt::ISODateWithMs);
    // A time without Z or an offset parses with a local time spec, and is refused.
    if (!time.isValid() || time.timeSpec() == Qt::LocalTime) return std::nullopt;
    return time.toMSecsSinceEpoch();
}

// "0x" alone leaves no digits and fails; a negative number fails in either base, because
// from_chars accepts the '-'.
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

// The help request and the messages for missing, unknown and doubled options come before the
// parser's own error text. The option values are converted next, then the positional words, and
// last the checks that need the command.
ParseResult parseArguments(const std::vector<std::string>& args) {
    // The texts of the options are in usageText().
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption port(QStringLiteral("port"), {}, QStringLiteral("N"));
    const QCommandLineOption ports(QStringLiteral("ports"), {}, QStringLiteral("DIR"));
    const QCommandLineOption device(QStringLiteral("device"), {}, QStringLiteral("PATH"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), {}, QStringLiteral("MS"));
    const QCommandLineOption out(QStringLiteral("out"), {}, QStringLiteral("FILE"));
    const QCommandLineOption withCalibration(QStringLiteral("with-calibration"));
    const QCommandLineOption withId(QStringLiteral("with-id"));
    const QCommandLineOption records(QStringLiteral("records"), {}, QStringLiteral("URL"));
    const QCommandLineOption board(QStringLiteral("board"), {}, QStringLiteral("ID"));
    const QCommandLineOption since(QStringLiteral("since"), {}, QStringLiteral("DATE"));
    const QCommandLineOption resultOption(QStringLiteral("result"), {}, QStringLiteral("RESULT"));
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("FORMAT"));
    const QCommandLineOption lang(QStringLiteral("lang"), {}, QStringLiteral("LANG"));
    const QCommandLineOption within(QStringLiteral("within"), {}, QStringLiteral("DAYS"));
    // Every option, with the flags, for the missing-value check; the duplicate check below leaves
    // out help, withCalibration and withId.
    const QList<QCommandLineOption> options = {
        help,    port,  ports, device,       timeout, out,  withCalibration, withId,
        records, board, since, resultOption, format,  lang, within};
    QCommandLineParser parser;
    parser.addOptions(options);
    // The parser skips the first element as the program name, so one is put in front.
    QStringList commandLine = {QStringLiteral("vantor-cli")};
    for (const std::string& arg : args) commandLine << forParser(arg);
    // A failed parse does not return yet, so that the more specific messages below can be given
    // first.
    const bool parsed = parser.parse(commandLine);

    CliRequest request;
    // Help wins over every other error on the same command line, even an unknown option.
    if (parser.isSet(help)) {
        request.command = Command::Help;
        return {request, {}};
    }
    // Only the last word can be an option whose value is missing: it was found once more than
    // it has values.
    for (const auto& option : options) {
        const QString name = option.names().constLast();
        if (!option.valueName().isEmpty() &&
            parser.optionNames().count(name) > parser.values(option).size())
            return fail("--" + toBytes(name) + " needs a value");
    }
    if (!parser.unknownOptionNames().isEmpty())
        return fail("unknown option --" + toBytes(parser.unknownOptionNames().front()) +
                    " (try --help)");
    if (!parsed) return fail(toBytes(parser.errorText()));

    // Options that take a value may appear once; the flags may appear more than once.
    for (const auto& option : {port, ports, device, timeout, out, records, board, since,
                               resultOption, format, lang, within})
        if (parser.values(option).size() > 1)
            return fail("--" + toBytes(option.names().front()) + " given twice");
    // The value without the mark forParser may have added, or nothing when the option is absent.
    const auto valueOf = [&](const QCommandLineOption& option) -> std::optional<std::string> {
        if (!parser.isSet(option)) return std::nullopt;
        return toBytes(parser.value(option));
    };
    if (const auto value = valueOf(port)) {
        // Decimal only, unlike the addresses of read: "--port 0x10" fails.
        request.portNumber = inRange(parseDecimal(*value), kFirstPort, kLastPort);
        if (!request.portNumber) return fail("--port '" + *value + "' must be 1..255");
    }
    if (const auto value = valueOf(ports)) {
        if (value->empty()) return fail("--ports needs a folder");
        request.portsDir = *value;
    }
    if (const auto value = valueOf(device)) {
        if (value->empty()) return fail("--device needs a path");
        request.device = *value;
    }
    if (const auto value = valueOf(timeout)) {
        // Any whole number of milliseconds from 0 to the largest 32-bit int; a value parseDecimal
        // refuses, such as "-5", gives the same message.
        request.timeoutMs =
            inRange(parseDecimal(*value), 0, std::numeric_limits<std::int32_t>::max());
        if (!request.timeoutMs)
            return fail("--timeout '" + *value + "' must be a whole number of milliseconds");
    }

    if (const auto value = valueOf(out)) {
        if (value->empty()) return fail("--out needs a file name");
        request.file = *value;
    }
    if (const auto value = valueOf(records)) {
        if (value->empty()) return fail("--records needs a URL or a file");
        request.records = *value;
    }
    if (const auto value = valueOf(board)) {
        if (value->empty()) return fail("--board needs a board ID");
        request.board = *value;
    }
    if (const auto value = valueOf(since)) {
        request.sinceMs = parseSince(*value);
        if (!request.sinceMs)
            return fail("--since '" + *value +
                        "' must be a date (2026-05-04) or a time with its offset "
                        "(2026-05-04T08:00:00Z)");
    }
    if (const auto value = valueOf(resultOption)) {
        // Kept as the text given; only these three words pass.
        if (*value != "pass" && *value != "fail" && *value != "not_verified")
            return fail("--result must be pass, fail or not_verified");
        request.result = *value;
    }
    if (const auto value = valueOf(format)) {
        if (*value == "csv")
            request.format = RecordsFormat::Csv;
        else if (*value == "json")
            request.format = RecordsFormat::Json;
        else
            return fail("--format must be csv or json");
    }
    if (const auto value = valueOf(within)) {
        const auto days = inRange(parseDecimal(*value), 0, kMostDueDays);
        if (!days)
            return fail("--within '" + *value + "' must be a whole number of days (0..36500)");
        request.withinDays = *days;
    }
    request.withCalibration = parser.isSet(withCalibration);
    request.withId = parser.isSet(withId);

    // Checked for every command, also those that need no port.
    if (request.portNumber && request.device)
        return fail("use either --port or --device, not both");
    std::vector<std::string> positional;
    for (const QString& word : parser.positionalArguments()) positional.push_back(toBytes(word));
    if (positional.empty()) return fail("no command given (try --help)");
    // fillCommand works on a copy of the request with the options already filled in, so anything
    // set after this line has to go into result.request.
    ParseResult result = fillCommand(request, positional);
    if (!result.request) return result;
    const Command command = result.request->command;
    // These checks come after fillCommand because they need the command it chose.
    if (result.request->timeoutMs && command != Command::Send)
        return fail(
            "--timeout applies to send only; the other commands use the program's own "
            "time-outs");
    // Refused whenever --out is set, even when its value is empty, since parser.isSet does not
    // look at the value.
    if (parser.isSet(out) && command != Command::ConfigRead && command != Command::RecordsExport &&
        command != Command::RecordsCertificate)
        return fail("--out applies to config read, records export and records certificate only");
    if (command == Command::ConfigRead && !parser.isSet(out))
        return fail("config read needs --out FILE");
    if (command == Command::RecordsExport && !parser.isSet(out))
        return fail("records export needs --out FILE");
    if (command == Command::RecordsCertificate && !parser.isSet(out))
        return fail("records certificate needs --out FILE.pdf");
    // Set on result.request: request was copied into fillCommand and is no longer returned.
    if (const auto value = valueOf(lang)) {
        if (command != Command::RecordsCertificate)
            return fail("--lang applies to records certificate only");
        if (*value != "zh" && *value != "en")
            return fail("--lang '" + *value + "' must be zh or en");
        result.request->englishCertificate = *value == "en";
    }
    const bool recordsCommand =
        command == Command::RecordsList || command == Command::RecordsExport ||
        command == Command::RecordsSync || command == Command::RecordsCertificate ||
        command == Command::RecordsVerify || command == Command::RecordsDue;
    if (parser.isSet(records) && !recordsCommand)
        return fail("--records applies to the records commands only");
    // --board, --since and --result filter the records and apply to records list and records
    // export only.
    for (const auto& option : {board, since, resultOption})
        if (parser.isSet(option) && command != Command::RecordsList &&
            command != Command::RecordsExport)
            return fail("--" + toBytes(option.names().front()) +
                        " applies to records list and records export only");
    // records due may have --format but no filters.
    if (parser.isSet(format) && command != Command::RecordsList && command != Command::RecordsDue)
        return fail("--format applies to records list only, and to records due");
    if (parser.isSet(within) && command != Command::RecordsDue)
        return fail("--within applies to records due only");
    // Both flags only choose which classes config write takes from the file.
    for (const auto& option : {withCalibration, withId})
        if (parser.isSet(option) && command != Command::ConfigWrite)
            return fail("--" + toBytes(option.names().front()) + " applies to config write only");
    return result;
}

// The only help text: the QCommandLineOption objects above are given no descriptions. The ranges
// written here (0..255, 1..256, 1..255, 0..36500) are the constants at the top of this file.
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
  config read --out FILE
                     reads the board's whole parameter block, as the window's read all does,
                     into the configuration file FILE (JSON; written whole or not at all)
  config write FILE [--with-calibration] [--with-id]
                     writes the configuration file FILE to the board as the window's write all
                     does, saves it and reads it back. Only the configuration class is taken
                     from the file; the calibration class with --with-calibration, the board ID
                     with --with-id; the rest keeps the board's values. Write all never writes
                     the reference voltage code and writes the zero-clear value as 0. Exits 1
                     with the differences when the board does not hold the values written
  config diff FILE   reads the board and prints the parameters whose values differ from FILE
                     (every class); nothing when they are equal
  records list [--board ID] [--since DATE] [--result R] [--format csv|json]
                     lists the calibration records, newest first: one line per record, or
                     CSV (one line per point) or JSON (every field); needs no port
  records export --out FILE [--board ID] [--since DATE] [--result R]
                     writes the records as CSV (one line per point) to FILE
  records sync       sends the records waiting in the local outbox to the PostgreSQL server
                     of --records
  records verify     walks the tamper-evident chain of the records: names each record changed
                     since it was written and each gap left by records removed; one line
                     when the chain is intact
  records due [--within DAYS] [--format csv|json]
                     lists the boards due for calibration within DAYS days (default 30) or
                     overdue, by due date: board, product type, last passing calibration,
                     due date, days left (negative when overdue). The interval is 12 months,
                     or records/calibrationIntervalMonths/<product type> in the settings file
                     (~/.config/Vantor/vantor.conf); a board that never passed is due today
  records certificate ID --out FILE.pdf [--lang zh|en]
                     writes the calibration certificate of the record ID (its id as records
                     list shows it) as a PDF file (A4, Chinese or with --lang en English): the
                     record's data, each run's points and result, a plot of the errors and the
                     audit trail. Needs no display

Options:
  --port N           use port N (1..255) of the catalogue; port 1 when neither --port nor
                     --device is given
  --ports DIR        folder of comN links that pin port numbers (default: $VANTOR_PORTS_DIR)
  --device PATH      use the serial device PATH directly
  --timeout MS       reply time-out of send (default 500 ms)
  --out FILE         config read, records export, records certificate: the file to write
  --lang LANG        records certificate: zh (Chinese, the default) or en (English)
  --with-calibration config write: also take the calibration class from the file
  --with-id          config write: also take the board ID from the file
  --records URL      records: postgresql://user@host:port/database (password from
                     PGPASSWORD or ~/.pgpass, or the URL), sqlite://PATH or a file path;
                     default the local file records.sqlite in the user's data folder
                     (~/.local/share/Vantor/vantor). Records the server cannot take wait in
                     the local file and are sent by the next command that reaches it
  --board ID         records: only this board's records
  --since DATE       records: recorded on or after DATE (2026-05-04, the day's start in UTC)
                     or a time with its offset (2026-05-04T08:00:00+08:00)
  --result RESULT    records: only passed (pass), failed (fail) or configured but never
                     verified (not_verified) records
  --format FORMAT    records list, records due: csv or json instead of the table
  --within DAYS      records due: boards due within DAYS days (0..36500; default 30)
  -h, --help         this text
  --                 ends the options (for a TEXT that starts with "--")

Status messages of the link go to standard error, replies to standard output.
Exit status: 0 success (config diff: the board equals the file), 1 the debugger answered
"Err" or refused (config write: the board does not hold what was written; config diff: they
differ; records verify: records were changed or removed), 2 bad command line, 3 the port is not in the catalogue or cannot be opened, 4 the
board could not be read or written, or a configuration file could not be read, written or
was refused (nothing is sent to the debugger for a refused file), 5 the records store could
not be opened, read or written (a server out of reach; records sync: records still waiting;
records verify: the chain could not be read),
the export file or the certificate could not be written, or the store has no record of that
id (records certificate).
)";
}

}  // namespace vantor::cli
