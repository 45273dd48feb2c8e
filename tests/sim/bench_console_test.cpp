/*
 * Checks the bench's command-line parsing, its help text and its line console. `parseBenchOptions`
 * turns arguments into options, or into no value with the reason in `error`. The console tests run
 * against a `PtyHost` started with default options before each test. `BenchConsole` executes one
 * line at a time and answers with a one-line text and a quit flag. The outcome is checked through
 * `host.status()` or by reading the simulated debugger inside `host.withDebugger`.
 */
#include "sim/bench_console.h"

#include <gtest/gtest.h>

#include "sim/bench_options.h"

namespace vantor::sim {
namespace {

TEST(BenchOptions, AcceptedCommandLines) {
    std::string error;
    // Every option given once, except `--fault`, which is repeated: each repetition sets the rate
    // of one fault.
    const auto o = parseBenchOptions({"--ports",
                                      "/tmp/p",
                                      "--port",
                                      "12",
                                      "--board-file",
                                      "b.hex",
                                      "--type",
                                      "temperature",
                                      "--input",
                                      "-40.5",
                                      "--fault",
                                      "late=0.25",
                                      "--fault",
                                      "split=1",
                                      "--late-ms",
                                      "900",
                                      "--split-at",
                                      "2,9",
                                      "--split-gap-ms",
                                      "40",
                                      "--stray",
                                      "@@",
                                      "--wire-timing",
                                      "--turnaround-ms",
                                      "3",
                                      "--seed",
                                      "42"},
                                     error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_EQ(o->portsDir, "/tmp/p");
    EXPECT_EQ(o->portNumber, 12);
    EXPECT_EQ(o->boardFile, "b.hex");
    EXPECT_EQ(o->sensor, SensorKind::Temperature);
    EXPECT_EQ(o->input, -40.5);
    EXPECT_EQ(o->faults.rate(Fault::Late), 0.25);
    EXPECT_EQ(o->faults.rate(Fault::Split), 1.0);
    // A fault that was never named keeps the rate 0.
    EXPECT_EQ(o->faults.rate(Fault::NoReply), 0.0);
    EXPECT_EQ(o->faults.lateMs, 900);
    EXPECT_EQ(o->faults.splitAt, (std::vector<int>{2, 9}));
    EXPECT_EQ(o->faults.splitGapMs, 40);
    EXPECT_EQ(o->faults.strayText, "@@");
    EXPECT_TRUE(o->wire.paced);
    EXPECT_EQ(o->wire.turnaroundMs, 3);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_FALSE(o->help);

    // With no arguments at all: a pressure sensor, no input value and unpaced wire timing.
    const auto defaults = parseBenchOptions({}, error);
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->sensor, SensorKind::Pressure);
    EXPECT_FALSE(defaults->input.has_value());
    EXPECT_FALSE(defaults->wire.paced);
    // `--help` alone parses, so the result is dereferenced without a check.
    EXPECT_TRUE(parseBenchOptions({"--help"}, error)->help);
}

TEST(BenchOptions, RefusedCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Each reason is matched as a substring of the error. Port 0 and port 256 are both refused,
    // while 12 is accepted. `--port` and `--ports` are each refused without the other. `nan` is
    // refused even though it reads as a number. A fault needs name=rate with a known name and a
    // rate no higher than 1. A split point may be neither empty nor 0.
    const std::vector<Case> cases = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "0", "--ports", "d"}, "--port: bad value \"0\""},
        {{"--port", "256", "--ports", "d"}, "--port: bad value \"256\""},
        {{"--ports", "d"}, "--ports needs --port N"},
        {{"--port", "3"}, "--port needs --ports DIR"},
        {{"--type", "humidity"}, "--type: bad value \"humidity\""},
        {{"--input", "12x"}, "--input: bad value \"12x\""},
        {{"--input", "nan"}, "--input: bad value \"nan\""},
        {{"--fault", "late"}, "got \"late\""},
        {{"--fault", "late=1.5"}, "got \"late=1.5\""},
        {{"--fault", "slow=0.5"}, "got \"slow=0.5\""},
        {{"--late-ms", "-5"}, "--late-ms: bad value \"-5\""},
        {{"--split-at", "3,,4"}, "--split-at: bad value \"3,,4\""},
        {{"--split-at", "0"}, "--split-at: bad value \"0\""},
        {{"--seed", "x"}, "--seed: bad value \"x\""},
        {{"--board-file", ""}, "--board-file: bad value \"\""},
        {{"--verbose"}, "unknown option --verbose"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The first argument names the case in the failure message; every case has at least one.
        EXPECT_FALSE(parseBenchOptions(c.args, error).has_value()) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(BenchOptions, HelpListsEveryOptionAndCommand) {
    // The help must mention each command-line option, each console command and `SIGTERM`.
    const std::string help = benchHelpText();
    for (const char* word :
         {"--ports",       "--port N",        "--board-file", "--type",         "--input",
          "--fault",       "--late-ms",       "--split-at",   "--split-gap-ms", "--stray",
          "--wire-timing", "--turnaround-ms", "--seed",       "--help",         "input VALUE",
          "fault none",    "unplug",          "replug",       "status",         "quit",
          "power-cycle",   "board connect",   "SIGTERM"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

class BenchConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // An `ASSERT` in `SetUp` ends the test before its body runs if the host cannot start.
        ASSERT_TRUE(host.start({}, error)) << error;
    }
    PtyHost host;
    // Declared after `host`, so it is constructed after the host it refers to and destroyed before
    // it.
    BenchConsole console{host};
};

TEST_F(BenchConsoleTest, CommandsChangeTheBenchAndAnswerOneLine) {
    struct Step {
        std::string line, reply;
    };
    // Faults add up across commands. After late, the split-and-stray line answers with all three,
    // listed as late, stray, split rather than in the order typed. The refused `late=2` leaves
    // them as they were, and `fault none` then clears them. Commands with nothing to report answer
    // "ok".
    const std::vector<Step> steps = {
        {"input 42.5", "ok"},
        {"fault late=0.05", "late=0.05"},
        {"fault split=1 stray=0.5", "late=0.05,stray=0.5,split=1"},
        {"fault late=2", ""},  // refused, nothing changes
        {"fault none", "ok"},
        {"late-ms 250", "ok"},
        {"split-at 4,8", "split-at 4,8"},
        {"split-gap-ms 12", "ok"},
        {"turnaround-ms 5", "ok"},
        {"wire-timing on", "ok"},
        {"board disconnect", "ok"},
        {"board connect", "ok"},
        {"type temperature", "ok"},
        {"power-cycle", "ok"},
    };
    for (const Step& s : steps) {
        const auto reply = console.execute(s.line);
        // An empty expected reply marks a refusal. The `rfind(..., 0) == 0` test checks that the
        // reply starts with "error: ".
        if (s.reply.empty())
            EXPECT_EQ(reply.text.rfind("error: ", 0), 0u) << s.line;
        else
            EXPECT_EQ(reply.text, s.reply) << s.line;
        EXPECT_FALSE(reply.quit);
    }
    // Read back after all the steps. The input set first survives the power cycle, the board is
    // connected again after disconnect and connect, and only the faults were cleared.
    host.withDebugger([](Debugger& d) {
        EXPECT_EQ(d.board().input(), 42.5);
        EXPECT_EQ(d.faults().describe(), "none");
        EXPECT_EQ(d.faults().lateMs, 250);
        EXPECT_EQ(d.faults().splitAt, (std::vector<int>{4, 8}));
        EXPECT_EQ(d.faults().splitGapMs, 12);
        EXPECT_EQ(d.wire().turnaroundMs, 5);
        EXPECT_TRUE(d.wire().paced);
        EXPECT_EQ(d.board().sensor().kind, SensorKind::Temperature);
        EXPECT_TRUE(d.boardConnected());
    });
}

TEST_F(BenchConsoleTest, StatusShowsModeDacCodeAndLoopCurrent) {
    console.execute("input 50");
    const std::string status = console.execute("status").text;
    // Taken after the status line, so the DAC code and loop current must be the same in both.
    const BenchStatus s = host.status();
    EXPECT_EQ(status.rfind("mode=running dac=" + std::to_string(s.dacCode) + " loop_ma=", 0), 0u)
        << status;
    char loop[32];
    // The loop current is printed with four decimals and followed by a space; 32 bytes hold it
    // with room to spare.
    std::snprintf(loop, sizeof loop, "loop_ma=%.4f ", s.loopMa);
    EXPECT_NE(status.find(loop), std::string::npos) << status;
    // The rest of the line, in order: input, sensor, plugged state, board, faults and the current
    // device path.
    EXPECT_NE(status.find(" input=50 sensor=pressure plugged=yes board=connected faults=none "
                          "device=" +
                          host.devicePath()),
              std::string::npos)
        << status;
}

TEST_F(BenchConsoleTest, UnplugAndReplugThroughTheConsole) {
    EXPECT_EQ(console.execute("unplug").text, "ok");
    EXPECT_NE(console.execute("status").text.find("plugged=no"), std::string::npos);
    // Replugging answers with the device path now in use, which must not be empty.
    const std::string reply = console.execute("replug").text;
    EXPECT_EQ(reply, "device " + host.devicePath());
    EXPECT_FALSE(host.devicePath().empty());
}

TEST_F(BenchConsoleTest, BadLinesAreErrorsAndQuitEnds) {
    // Each line is wrong in its own way: an empty line, a misspelled command, a missing, extra or
    // non-numeric argument, an unknown value, or `factory` without a type. None of them may end
    // the console.
    for (const char* line :
         {"", "inputs 3", "input", "input abc", "input 1 2", "type gas", "board", "board off",
          "wire-timing maybe", "late-ms -1", "split-at x", "fault", "factory"}) {
        const auto reply = console.execute(line);
        EXPECT_EQ(reply.text.rfind("error: ", 0), 0u) << "\"" << line << "\" -> " << reply.text;
        EXPECT_FALSE(reply.quit);
    }
    EXPECT_TRUE(console.execute("quit").quit);
}

TEST_F(BenchConsoleTest, FactoryPutsTheBoardBack) {
    // Raw wire writes in the form `OWIWA`=address N=count-1 followed by bytes D to G. Address 255
    // takes four-byte groups, and the middle line writes the single byte 9 at address 24, which is
    // 0x18.
    host.withDebugger([](Debugger& d) {
        d.execute("POWER_OFF!");
        d.execute("OWIWA=255N=3D=2E=2F=3G=7");
        d.execute("OWIWA=24N=0D=9");
        d.execute("OWIWA=255N=3D=5E=8F=170G=9");
    });
    // After a factory reset for a temperature board, byte 0x18 reads 3 instead of the 9 written,
    // and byte 0x00 reads 1.
    EXPECT_EQ(console.execute("factory temperature").text, "ok");
    host.withDebugger([](Debugger& d) {
        EXPECT_EQ(d.board().nonVolatile()[0x18], 3);
        EXPECT_EQ(d.board().nonVolatile()[0x00], 1);
    });
}

}  // namespace
}  // namespace vantor::sim
