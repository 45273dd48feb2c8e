#pragma once
#include <optional>
#include <string>
#include <vector>

// The command line of vantor-cli: one command with its arguments and the port options.
namespace vantor::cli {

enum class Command {
    Help,
    Send,                // send TEXT
    Compose,             // compose TEXT
    Read,                // read ADDR COUNT
    Activate,            // activate
    Release,             // release
    PtToR,               // pt100 t2r VALUE
    PtToT,               // pt100 r2t VALUE
    Ports,               // ports
    ConfigRead,          // config read --out FILE
    ConfigWrite,         // config write FILE [--with-calibration] [--with-id]
    ConfigDiff,          // config diff FILE
    RecordsList,         // records list [--board ID] [--since DATE] [--result R] [--format F]
    RecordsExport,       // records export --out FILE [--board ID] [--since DATE] [--result R]
    RecordsSync,         // records sync
    RecordsCertificate,  // records certificate ID --out FILE
    RecordsVerify,       // records verify
    RecordsDue,          // records due [--within DAYS] [--format F]
};

enum class RecordsFormat { Table, Csv, Json };

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the debugger answered "Err" or refused
inline constexpr int kExitUsage = 2;   // the command line is wrong
inline constexpr int kExitNoPort = 3;  // the port is not in the catalogue or does not open
// The board could not be read or written, or a configuration file could not be read, written
// or was refused.
inline constexpr int kExitBoardOrFile = 4;
// The records store could not be opened, read or written (a server out of reach included), the
// export file or certificate could not be written, or the certificate's record id is not one of
// the store's.
inline constexpr int kExitRecords = 5;

inline constexpr int kDefaultPortNumber = 1;
inline constexpr int kDefaultDueWithinDays = 30;
inline constexpr int kDefaultSendTimeoutMs = 500;

struct CliRequest {
    Command command = Command::Help;
    std::string text;              // send and compose: the command text; pt100: the value text
    int address = 0;               // read: 0..255
    int count = 0;                 // read: 1..256 bytes
    std::string file;              // config: the configuration file (config read: the --out file)
    bool withCalibration = false;  // config write: the calibration class is taken too
    bool withId = false;           // config write: the board ID is taken too
    std::string recordId;          // records certificate: the record's id as given
    bool englishCertificate = false;     // records certificate: --lang en
    std::optional<std::string> records;  // --records: a postgresql:// URL, sqlite:// or a path
    std::optional<std::string> board;    // records: the board ID filter
    std::optional<long long> sinceMs;    // records: recorded at or after (ms since the epoch)
    std::optional<std::string> result;   // records: the result filter (pass, fail, not_verified)
    RecordsFormat format = RecordsFormat::Table;
    int withinDays = kDefaultDueWithinDays;  // records due: due within this many days
    std::optional<int> portNumber;
    std::optional<std::string> portsDir;
    std::optional<std::string> device;
    std::optional<int> timeoutMs;

    // Whether the command talks to the debugger.
    bool needsPort() const;
};

struct ParseResult {
    std::optional<CliRequest> request;
    std::string error;  // set when request is empty
};

// Parses the arguments after the program name. Only "--" options and "-h" are options, so a
// negative value ("pt100 t2r -40") stays an argument; "--" ends the options.
ParseResult parseArguments(const std::vector<std::string>& args);

// A --since text: a date (its start in UTC) or an ISO 8601 time with its offset or "Z".
std::optional<long long> parseSince(const std::string& text);

// An address or count: decimal, or hexadecimal after "0x". Nothing else is accepted.
std::optional<long> parseInteger(const std::string& text);

std::string usageText();

}  // namespace vantor::cli
