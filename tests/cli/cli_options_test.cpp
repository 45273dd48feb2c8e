/*
 * Tests parseArguments, which turns a list of argument words into either a CliRequest or an error
 * text, and isReadReply, which checks a read reply against the expected byte count. Each test runs
 * a table of cases in a loop and traces the argument list, so a failure names its row. Tables of
 * accepted lines compare each field of the request. Tables of refused lines check that no request
 * comes back and that a given piece appears in the error. Options may stand before or after the
 * command, alone or joined with "=", and a bare "--" makes the words after it plain arguments.
 */
#include "cli_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace vantor::cli {
namespace {

using Args = std::vector<std::string>;

// One accepted command line and the request it must give. Each default is what the request must
// hold when the matching option is absent, so the designated-initializer rows name only what
// differs. The positional rows fill fields in declaration order (args, command, text, address,
// count, port, portsDir, device, timeoutMs), so reordering the fields would silently shift those
// rows.
struct AcceptedCase {
    Args args;
    Command command = Command::Help;
    std::string text = {};
    // Taken as hex after "0x" or "0X" and as decimal otherwise, so "0x0C" and "12" both give 12,
    // and "0xff" gives 255.
    int address = 0;
    // Up to 256 bytes are accepted, one more than the largest address.
    int count = 0;
    // An optional, so a line without --port stays distinct from any number; values 1..255 are
    // accepted.
    std::optional<int> port = {};
    std::optional<std::string> portsDir = {};
    std::optional<std::string> device = {};
    // Zero is accepted here ("--timeout 0"), unlike --port, where 0 is refused.
    std::optional<int> timeoutMs = {};
    std::string file = {};
    bool withCalibration = false;
    bool withId = false;
};

TEST(CliArguments, AcceptedCommandLinesGiveTheirRequest) {
    // The help rows show that --help or -h wins over anything else on the line: "--port 0" alone
    // is refused as out of range, yet "--port 0 --help" still gives Help.
    const std::vector<AcceptedCase> cases = {
        {{"send", "VER"}, Command::Send, "VER"},
        {{"send", ""}, Command::Send, ""},  // an empty command is sent as such
        {{"send", "W_A_DSL=4.000"}, Command::Send, "W_A_DSL=4.000"},
        {{"send", "-x"}, Command::Send, "-x"},
        {{"--", "send", "--odd"}, Command::Send, "--odd"},
        {{"send", "--", "--port"}, Command::Send, "--port"},
        {{"send", "-"}, Command::Send, "-"},
        {{"send", "\xff\xc3("}, Command::Send, "\xff\xc3("},  // bytes, whatever the encoding
        {{"compose", "OWIR-C-03"}, Command::Compose, "OWIR-C-03"},
        {{"read", "0x0C", "4"}, Command::Read, "", 12, 4},
        {{"read", "12", "0X4"}, Command::Read, "", 12, 4},
        {{"read", "0", "1"}, Command::Read, "", 0, 1},
        {{"read", "0xff", "256"}, Command::Read, "", 255, 256},
        {{"activate"}, Command::Activate, ""},
        {{"release"}, Command::Release, ""},
        {{"pt100", "t2r", "-40"}, Command::PtToR, "-40"},
        {{"pt100", "r2t", "100.01"}, Command::PtToT, "100.01"},
        {{"ports"}, Command::Ports, ""},
        {{"send", "VER", "--help"}, Command::Help, ""},
        {{"-h"}, Command::Help, ""},
        {{"--port", "0", "--help"}, Command::Help, ""},  // help whatever else is wrong
        {{"--port", "3", "send", "VER"}, Command::Send, "VER", 0, 0, 3},
        {{"send", "VER", "--port=255"}, Command::Send, "VER", 0, 0, 255},
        {{"--ports", "/tmp/p", "ports"}, Command::Ports, "", 0, 0, {}, "/tmp/p"},
        {{"--device=/dev/pts/4", "read", "1", "2"}, Command::Read, "", 1, 2, {}, {}, "/dev/pts/4"},
        {{"--timeout", "0", "send", "VER"}, Command::Send, "VER", 0, 0, {}, {}, {}, 0},
        {{"send", "VER", "--timeout=1200"}, Command::Send, "VER", 0, 0, {}, {}, {}, 1200},
        {.args = {"config", "read", "--out", "board.json"},
         .command = Command::ConfigRead,
         .file = "board.json"},
        {.args = {"--out=/tmp/a b.json", "--port", "2", "config", "read"},
         .command = Command::ConfigRead,
         .port = 2,
         .file = "/tmp/a b.json"},
        {.args = {"config", "write", "board.json"},
         .command = Command::ConfigWrite,
         .file = "board.json"},
        {.args = {"config", "write", "-", "--with-calibration"},
         .command = Command::ConfigWrite,
         .file = "-",
         .withCalibration = true},
        {.args = {"--with-id", "config", "write", "\xe6\x9d\xbf.json", "--with-calibration"},
         .command = Command::ConfigWrite,
         .file = "\xe6\x9d\xbf.json",
         .withCalibration = true,
         .withId = true},
        {.args = {"--device", "/dev/pts/3", "config", "diff", "--", "--odd.json"},
         .command = Command::ConfigDiff,
         .device = "/dev/pts/3",
         .file = "--odd.json"},
        {.args = {"config", "diff", "--help"}, .command = Command::Help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult result = parseArguments(c.args);
        // ASSERT ends the whole test at the first refused row, because the dereference below needs
        // a request; the parser's error text is printed with the failure.
        ASSERT_TRUE(result.request) << result.error;
        const CliRequest& r = *result.request;
        EXPECT_EQ(r.command, c.command);
        // Help rows carry nothing else to compare, so their remaining fields are left unchecked.
        if (c.command == Command::Help) continue;
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.address, c.address);
        EXPECT_EQ(r.count, c.count);
        // An absent --port must leave portNumber empty, not 0, since the expected value is an
        // empty optional.
        EXPECT_EQ(r.portNumber, c.port);
        EXPECT_EQ(r.portsDir, c.portsDir);
        EXPECT_EQ(r.device, c.device);
        EXPECT_EQ(r.timeoutMs, c.timeoutMs);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.withCalibration, c.withCalibration);
        EXPECT_EQ(r.withId, c.withId);
    }
}

// Words of one dash and words that start with byte 1 (what the parser is handed in front of
// such words) come back as given, as arguments and as values, separate or after "=".
TEST(CliArguments, WordsOfOneDashAndOfByteOneComeBackAsGiven) {
    // Both text and file are checked in each row, so a word meant for one field must not show up
    // in the other; for example, "config read --out -a.json" must leave text empty.
    const struct {
        Args args;
        std::string text;  // send: the command text
        std::string file;  // config read: the --out file
    } cases[] = {
        {{"send", "\x01-x"}, "\x01-x", ""},
        {{"send", "\x01"}, "\x01", ""},
        {{"send", "\x01\x01"}, "\x01\x01", ""},
        {{"config", "read", "--out", "-a.json"}, "", "-a.json"},
        {{"config", "read", "--out", "\x01a.json"}, "", "\x01a.json"},
        {{"config", "read", "--out=\x01a.json"}, "", "\x01a.json"},
        {{"config", "read", "--out=-"}, "", "-"},
    };
    // Same pattern as above: trace the row, require a request, compare both fields.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult result = parseArguments(c.args);
        ASSERT_TRUE(result.request) << result.error;
        EXPECT_EQ(result.request->text, c.text);
        EXPECT_EQ(result.request->file, c.file);
    }
}

// The message only needs to appear somewhere in the error, so a row like "address '-1'" passes
// whatever range text follows the quoted word.
struct RefusedCase {
    Args args;
    std::string message;  // a part of the error text
};

TEST(CliArguments, BadCommandLinesAreRefusedWithAReason) {
    // Notable rows: "--port --" takes "--" as the option's value, not as the end of options, so it
    // fails the range check; "99999999999" is larger than a 32-bit int holds and must be refused;
    // "--with-ID" shows that option names are matched with their case.
    const std::vector<RefusedCase> cases = {
        {{}, "no command given"},
        {{"--port", "2"}, "no command given"},
        {{"sned", "VER"}, "unknown command 'sned'"},
        {{"send"}, "send takes 1 argument"},
        {{"send", "VER", "extra"}, "quote a text that holds blanks"},
        {{"compose"}, "compose takes 1 argument"},
        {{"read", "12"}, "read takes 2 arguments"},
        {{"activate", "now"}, "activate takes 0 arguments"},
        {{"read", "256", "4"}, "address '256' must be 0..255"},
        {{"read", "0x100", "4"}, "address '0x100' must be 0..255"},
        {{"read", "-1", "4"}, "address '-1'"},
        {{"read", "12z", "4"}, "address '12z'"},
        {{"read", "0x", "4"}, "address '0x'"},
        {{"read", "", "4"}, "address ''"},
        {{"read", "12", "0"}, "count '0' must be 1..256"},
        {{"read", "12", "257"}, "count '257'"},
        {{"read", "12", "four"}, "count 'four'"},
        {{"pt100", "t2r"}, "pt100 takes a direction and a value"},
        {{"pt100", "c2f", "10"}, "pt100 takes a direction and a value"},
        {{"pt100", "r2t", "abc"}, "'abc' is not a number"},
        {{"pt100", "t2r", "12abc"}, "'12abc' is not a number"},
        {{"--port", "0", "send", "VER"}, "--port '0' must be 1..255"},
        {{"--port", "256", "send", "VER"}, "--port '256'"},
        {{"--port", "0x3", "send", "VER"}, "--port '0x3'"},
        {{"--port", "1", "--port", "2", "send", "VER"}, "--port given twice"},
        {{"send", "VER", "--port"}, "--port needs a value"},
        {{"--port", "--", "send", "VER"}, "--port '--' must be 1..255"},
        {{"--device=/dev/pts/1", "--device", "/dev/pts/2", "ports"}, "--device given twice"},
        {{"--ports=", "ports"}, "--ports needs a folder"},
        {{"--device", "", "send", "VER"}, "--device needs a path"},
        {{"--port", "2", "--device", "/dev/pts/1", "send", "VER"}, "either --port or --device"},
        {{"--timeout", "-5", "send", "VER"}, "--timeout '-5'"},
        {{"--timeout", "2s", "send", "VER"}, "--timeout '2s'"},
        {{"--timeout", "99999999999", "send", "VER"}, "--timeout '99999999999'"},
        {{"--timeout", "100", "read", "1", "4"}, "--timeout applies to send only"},
        {{"--verbose", "send", "VER"}, "unknown option --verbose"},
        {{"config"}, "config takes read, write or diff"},
        {{"config", "copy", "a.json"}, "config takes read, write or diff"},
        {{"config", "read"}, "config read needs --out FILE"},
        {{"config", "read", "a.json"}, "config read takes no file argument"},
        {{"config", "read", "--out"}, "--out needs a value"},
        {{"config", "read", "--out="}, "--out needs a file name"},
        {{"config", "read", "--out", "a", "--out", "b"}, "--out given twice"},
        {{"config", "write"}, "config write takes 1 argument: config write FILE"},
        {{"config", "write", "a.json", "b.json"}, "config write takes 1 argument"},
        {{"config", "write", ""}, "config write needs a file name"},
        {{"config", "diff"}, "config diff takes 1 argument: config diff FILE"},
        {{"config", "write", "a.json", "--out", "b.json"},
         "--out applies to config read, records export and records certificate only"},
        {{"send", "VER", "--out", "b.json"},
         "--out applies to config read, records export and records certificate only"},
        {{"config", "diff", "a.json", "--with-calibration"},
         "--with-calibration applies to config write only"},
        {{"config", "read", "--out", "a.json", "--with-id"}, "--with-id applies to config write"},
        {{"--timeout", "100", "config", "diff", "a.json"}, "--timeout applies to send only"},
        {{"config", "write", "a.json", "--with-ID"}, "unknown option --with-ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult result = parseArguments(c.args);
        // EXPECT, not ASSERT, so every row is still checked after one fails.
        EXPECT_FALSE(result.request);
        // find returns npos when the piece is absent, which fails this row and prints the whole
        // error.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(CliArguments, RecordsCommandLinesGiveTheirFilterAndStore) {
    // Records requests use their own fields; records and board are optional so that "not given"
    // stays distinct from an empty text, and format defaults to Table.
    struct Case {
        Args args;
        Command command;
        std::optional<std::string> records = {};
        std::optional<std::string> board = {};
        // Milliseconds on the same scale as kMay4. A bare day with no time, as in "--since
        // 2026-05-04", maps to exactly kMay4.
        std::optional<long long> sinceMs = {};
        std::optional<std::string> result = {};
        RecordsFormat format = RecordsFormat::Table;
        std::string file = {};
        std::string recordId = {};
    };
    constexpr long long kMay4 = 1777852800000;  // 2026-05-04T00:00:00Z
    // The "--since" row with offset +08:00 shows the conversion: 08:00:00.5 at +08:00 is
    // 00:00:00.5 UTC the same day, which is kMay4 + 500 ms. The certificate rows show that "--"
    // lets a record ID start with a dash.
    const std::vector<Case> cases = {
        {.args = {"records", "list"}, .command = Command::RecordsList},
        {.args = {"records", "list", "--board", "B-7", "--format", "json"},
         .command = Command::RecordsList,
         .board = "B-7",
         .format = RecordsFormat::Json},
        {.args = {"--records", "postgresql://cal@db/records", "records", "list", "--since",
                  "2026-05-04", "--result", "fail", "--format=csv"},
         .command = Command::RecordsList,
         .records = "postgresql://cal@db/records",
         .sinceMs = kMay4,
         .result = "fail",
         .format = RecordsFormat::Csv},
        {.args = {"records", "list", "--since", "2026-05-04T08:00:00.5+08:00", "--result", "pass"},
         .command = Command::RecordsList,
         .sinceMs = kMay4 + 500,
         .result = "pass"},
        {.args = {"records", "export", "--out", "left.csv", "--result", "not_verified"},
         .command = Command::RecordsExport,
         .result = "not_verified",
         .file = "left.csv"},
        {.args = {"records", "export", "--out", "all.csv", "--records", "r.sqlite"},
         .command = Command::RecordsExport,
         .records = "r.sqlite",
         .file = "all.csv"},
        {.args = {"records", "sync", "--records", "postgresql://db/r"},
         .command = Command::RecordsSync,
         .records = "postgresql://db/r"},
        {.args = {"records", "certificate", "--out", "c.pdf", "--records", "r.sqlite", "--",
                  "-not-an-id"},
         .command = Command::RecordsCertificate,
         .records = "r.sqlite",
         .file = "c.pdf",
         .recordId = "-not-an-id"},
        {.args = {"records", "certificate", "0f8e2c1a-0000-4000-8000-000000000001", "--out=c.pdf"},
         .command = Command::RecordsCertificate,
         .file = "c.pdf",
         .recordId = "0f8e2c1a-0000-4000-8000-000000000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseResult result = parseArguments(c.args);
        ASSERT_TRUE(result.request) << result.error;
        const CliRequest& r = *result.request;
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.records, c.records);
        EXPECT_EQ(r.board, c.board);
        EXPECT_EQ(r.sinceMs, c.sinceMs);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.format, c.format);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.recordId, c.recordId);
        // No records command talks to the debugger, so each accepted row must report that it needs
        // no port.
        EXPECT_FALSE(r.needsPort());
    }
    // Refused records lines, checked in the same way as the refused table above: no request, and
    // the message found in the error.
    for (const auto& [args, message] : std::vector<std::pair<Args, std::string>>{
             {{"records"}, "records takes list, export or sync"},
             {{"records", "list", "extra"}, "records takes list, export or sync"},
             {{"records", "list", "--format", "xml"}, "--format must be csv or json"},
             {{"records", "export", "--out", "a.csv", "--format", "csv"},
              "--format applies to records list only"},
             {{"records", "list", "--result", "ok"}, "--result must be pass, fail or not_verified"},
             {{"records", "list", "--since", "2026-13-01"}, "--since '2026-13-01'"},
             {{"records", "list", "--board="}, "--board needs a board ID"},
             {{"records", "list", "--records", "a", "--records", "b"}, "--records given twice"},
             {{"ports", "--board", "B-7"}, "--board applies to records list and records export"},
             {{"records", "list", "--out", "a.csv"},
              "--out applies to config read, records export and records certificate only"},
             {{"records", "certificate", "--out", "a.pdf"}, "records certificate takes 1 argument"},
             {{"records", "certificate", "a", "b", "--out", "a.pdf"},
              "records certificate takes 1 argument"},
             {{"records", "certificate", "a"}, "records certificate needs --out FILE.pdf"},
             {{"records", "certificate", "a", "--out", "a.pdf", "--format", "json"},
              "--format applies to records list only"},
             {{"records", "certificate", "a", "--out", "a.pdf", "--since", "2026-05-04"},
              "--since applies to records list and records export only"},
         }) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ParseResult result = parseArguments(args);
        EXPECT_FALSE(result.request);
        EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
    }
}

TEST(CliArguments, OnlyTheDebuggerCommandsNeedAPort) {
    // Commands that exchange with the debugger or the board (send, read, activate, release and the
    // three config commands) need a port. compose, pt100, ports and help work without one.
    const std::vector<std::pair<Args, bool>> cases = {
        {{"send", "VER"}, true},
        {{"read", "1", "1"}, true},
        {{"activate"}, true},
        {{"release"}, true},
        {{"compose", "VER"}, false},
        {{"pt100", "t2r", "1"}, false},
        {{"ports"}, false},
        {{"--help"}, false},
        {{"config", "read", "--out", "a"}, true},
        {{"config", "write", "a"}, true},
        {{"config", "diff", "a"}, true},
    };
    for (const auto& [args, needed] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const auto result = parseArguments(args);
        ASSERT_TRUE(result.request) << result.error;
        // This is asked of the parsed request, so it depends only on the command, not on whether a
        // port option was given.
        EXPECT_EQ(result.request->needsPort(), needed);
    }
}

// isReadReply accepts only exactly count decimal numbers, each 0..255, separated by single blanks,
// with no blank at either end. "0 12 255 7" passes for count 4 but fails for 3; a double blank, a
// trailing blank, 256, -1 and "7x" all fail.
TEST(CliReadReply, ExactlyCountBytesSeparatedBySingleBlanks) {
    // Each tuple holds the reply, the expected count, and whether the reply must be accepted.
    const std::vector<std::tuple<std::string, int, bool>> cases = {
        {"0 12 255 7", 4, true},   {"7", 1, true},
        {"0 12 255 7", 3, false},  {"0 12 255", 4, false},
        {"Err", 4, false},         {"", 1, false},
        {"0 12 256 7", 4, false},  {"0  12 255 7", 4, false},
        {"0 12 255 7 ", 4, false}, {" 0 12 255 7", 4, false},
        {"0 -1 2 3", 4, false},    {"0 12 255 7x", 4, false},
    };
    // Structured bindings unpack each tuple; the trace joins reply and count so a failing row can
    // be found.
    for (const auto& [reply, count, valid] : cases) {
        SCOPED_TRACE(reply + " / " + std::to_string(count));
        EXPECT_EQ(isReadReply(reply, count), valid);
    }
}

}  // namespace
}  // namespace vantor::cli
