/*
 * Runs vantor-cli as a separate process through runCli and onBench, then compares its exit code,
 * standard output and standard error. The offline tests need no debugger. The CliOnBenchTest
 * fixture provides host, a simulated debugger on a pseudo-terminal, plus a root folder and a ports
 * folder in which port 7 leads to that debugger. Tests set the simulation's faults, board
 * connection and memory through host before a run, and read the debugger's command log afterwards.
 * The exit codes seen are 0 for success, 1 for a failed exchange with "Err" printed, 2 for a
 * refused command line and 3 for a port that cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli_bench.h"

// vantor-cli run as a program, against the simulated debugger served on a pseudo-terminal.
namespace vantor::cli {
namespace {

// Commands that need no debugger.
struct OfflineCase {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // the whole standard output
    // An empty err is a stronger check than a substring: standard error must then stay entirely
    // empty.
    std::string err;  // a part of standard error ("" when it must stay empty)
};

TEST(CliWithoutPort, ComposesConvertsAndRefusesBadInput) {
    // compose reads the fields after the prefix as hex: "OWIR-C-03" gives A=12 and N=3, and
    // "OWIR-00-10" gives N=16. A text without dashes, like "AVS_MA0", passes through unchanged.
    // For pt100, t2r of -200 gives 18.5201, so r2t of 18 lies below that and prints a text instead
    // of a temperature; t2r of 851, above the 850 that r2t of 390.482 gives, prints 0. Bad input
    // exits with 2 and prints nothing on standard output.
    const std::vector<OfflineCase> cases = {
        {{"compose", "OWIR-C-03"}, 0, "OWIRA=12N=3\n", ""},
        {{"compose", "OWIR-0C-03"}, 0, "OWIRA=12N=3\n", ""},
        {{"compose", "OWIR-00-10"}, 0, "OWIRA=0N=16\n", ""},
        {{"compose", "OWIW-FF-3-1-2-3-5-9"}, 0, "OWIWA=255N=3D=1E=2F=3G=5\n", ""},
        {{"compose", "AVS_MA0"}, 0, "AVS_MA0\n", ""},
        {{"pt100", "t2r", "100"}, 0, "138.5055\n", ""},
        {{"pt100", "t2r", "-40"}, 0, "84.2707\n", ""},
        {{"pt100", "t2r", "-200"}, 0, "18.5201\n", ""},
        {{"pt100", "t2r", "0.000"}, 0, "100\n", ""},
        {{"pt100", "t2r", "851"}, 0, "0\n", ""},
        {{"pt100", "r2t", "100.01"}, 0, "0.0256\n", ""},
        {{"pt100", "r2t", "80"}, 0, "-50.7711\n", ""},
        {{"pt100", "r2t", "390.482"}, 0, "850\n", ""},
        {{"pt100", "r2t", "18"}, 0, "超范围\n", ""},
        {{"pt100", "r2t", "abc"}, 2, "", "'abc' is not a number"},
        {{"read", "0x100", "4"}, 2, "", "address '0x100' must be 0..255"},
        {{"send"}, 2, "", "send takes 1 argument"},
        {{"--timeout", "100", "activate"}, 2, "", "--timeout applies to send only"},
        {{}, 2, "", "no command given"},
        {{"config", "read"}, 2, "", "config read needs --out FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << describe(run);
        EXPECT_EQ(run.out, c.out);
        // With no expected error piece, any output at all on standard error fails the row.
        if (c.err.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST(CliWithoutPort, HelpPrintsTheUsage) {
    const CliRun run = runCli({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.starts_with("usage: vantor-cli")) << run.out;
    // Each piece must appear somewhere in the usage text. The two pieces that contain a line break
    // also pin where the text wraps, so rewrapping the usage breaks this test.
    for (const char* command : {"send TEXT",
                                "compose TEXT",
                                "read ADDR COUNT",
                                "activate",
                                "release",
                                "pt100 t2r VALUE",
                                "pt100 r2t VALUE",
                                "ports",
                                "--port N",
                                "--ports DIR",
                                "--device PATH",
                                "--timeout MS",
                                "config read --out FILE",
                                "config write FILE [--with-calibration] [--with-id]",
                                "config diff FILE",
                                "--out FILE",
                                "--with-calibration",
                                "--with-id",
                                "4 the\nboard",
                                "records list [--board ID] [--since DATE]",
                                "records export --out FILE",
                                "records sync",
                                "records certificate ID --out FILE.pdf",
                                "--records URL",
                                "5 the records store"})
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
}

TEST_F(CliOnBenchTest, SendReachesTheDebuggerByEveryWayOfNamingThePort) {
    // started tells whether the fixture brought the simulated debugger up; without it every run
    // below would fail for an unrelated reason.
    ASSERT_TRUE(started);
    // The bench as port 1 too, for the default.
    const std::string defaultDir = (root / "default").string();
    // A second ports folder whose only entry, com1, points at the bench device. It serves the
    // "port 1 by default" row and, because it has no port 7, proves that --ports overrides the
    // environment.
    fs::create_directories(defaultDir);
    fs::create_symlink(host.devicePath(), fs::path(defaultDir) / "com1");

    struct Case {
        const char* name;
        std::vector<std::string> args;
        // The ports folder handed to the child through its environment, if any; workingDir sets
        // the child's current directory.
        std::optional<std::string> portsEnv;
        std::optional<std::string> workingDir = std::nullopt;
    };
    // In the "a relative ports folder" row, "ports" is resolved against the working directory
    // root, so it reaches the same catalogue that holds port 7.
    const std::vector<Case> cases = {
        {"port through --ports", {"--ports", portsDir, "--port", "7", "send", "VER"}, {}},
        {"port through the environment", {"--port", "7", "send", "VER"}, portsDir},
        {"--ports wins over the environment",
         {"--ports", portsDir, "--port=7", "send", "VER"},
         defaultDir},
        {"device", {"--device", host.devicePath(), "send", "VER"}, {}},
        {"port 1 by default", {"--ports", defaultDir, "send", "VER"}, {}},
        {"a relative ports folder",
         {"--ports", "ports", "--port", "7", "send", "VER"},
         {},
         root.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args, c.portsEnv, c.workingDir);
        EXPECT_EQ(run.exitCode, 0) << describe(run);
        // Each way of naming the port must reach the same debugger and print its version reply
        // unchanged.
        EXPECT_EQ(run.out, "PX27V1.04\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CliOnBenchTest, SendPassesTheTextUnchangedAndPrintsTheReplyAsItCame) {
    ASSERT_TRUE(started);
    struct Case {
        std::string text;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {"POWER_OFF!", "OK"},
        {"W_A_DSL=-1.5", "-1.5"},  // a dash is not a field separator here
        {"vER", "?"},              // no change of case
        {"", "?"},                 // an empty command is still sent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing first leaves only this run's commands in the log, so the comparison below sees
        // nothing from earlier rows.
        host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
        const CliRun run = onBench({"send", c.text});
        EXPECT_EQ(run.exitCode, 0) << describe(run);
        EXPECT_EQ(run.out, c.reply + "\n");
        std::vector<std::string> received;
        host.withDebugger([&](sim::Debugger& d) {
            for (const auto& record : d.log()) received.push_back(record.command);
        });
        // Exactly one command must arrive, byte for byte the given text, so the CLI adds no other
        // exchange and changes neither case nor dashes.
        EXPECT_EQ(received, std::vector<std::string>{c.text});
    }
}

TEST_F(CliOnBenchTest, FailedExchangesExitNonZeroWithTheReasonOnStandardError) {
    ASSERT_TRUE(started);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        std::string err;
    };
    // This path is never created, so opening it always fails.
    const std::string missing = (root / "no-such-device").string();
    // The last row combines an empty catalogue with a device that cannot be opened; it must still
    // end with exit 3 and "cannot open".
    const std::vector<Case> cases = {
        {"no device", {"--device", missing, "send", "VER"}, 3, "", "cannot open " + missing},
        {"port not in the catalogue",
         {"--ports", portsDir, "--port", "200", "send", "VER"},
         3,
         "",
         "no port 200 in the port catalogue"},
        {"empty catalogue folder, no port 1",
         {"--ports", (root / "empty").string(), "--device", missing, "read", "0", "4"},
         3,
         "",
         "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << describe(run);
        EXPECT_EQ(run.out, c.out);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST_F(CliOnBenchTest, ACommandTheLinkCannotFrameIsNotSent) {
    ASSERT_TRUE(started);
    // A non-ASCII text, 254 blanks and 200 tildes must each be refused before sending, while 100
    // letters are framed and sent below.
    const std::vector<std::string> texts = {"版本", std::string(254, ' '), std::string(200, '~')};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 12));
        host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
        const CliRun run = onBench({"send", text});
        EXPECT_EQ(run.exitCode, 1) << describe(run);
        EXPECT_EQ(run.out, "Err\n");
        EXPECT_NE(run.err.find("cannot frame this command"), std::string::npos) << run.err;
        std::size_t received = 0;
        host.withDebugger([&](sim::Debugger& d) { received = d.log().size(); });
        // An empty log proves the refusal happened before anything reached the debugger.
        EXPECT_EQ(received, 0u);
    }
    const CliRun framed = onBench({"send", std::string(100, 'A')});
    EXPECT_EQ(framed.out, "?\n");  // framed and sent, though not a command of the debugger
    EXPECT_EQ(framed.err, "");
}

TEST_F(CliOnBenchTest, ASilentDebuggerTimesOutWithTheLinksMessage) {
    ASSERT_TRUE(started);
    // A rate of 1.0 makes every exchange go unanswered, so the link's time-out message must
    // appear.
    host.setFault(sim::Fault::NoReply, 1.0);
    const CliRun run = onBench({"send", "VER"});
    EXPECT_EQ(run.exitCode, 1) << describe(run);
    EXPECT_EQ(run.out, "Err\n");
    EXPECT_EQ(run.err, "通信超时！\n");
}

TEST_F(CliOnBenchTest, AnAdapterUnpluggedDuringSendGivesErrWithoutTheTimeOutMessage) {
    ASSERT_TRUE(started);
    host.setFault(sim::Fault::Unplug, 1.0);
    // The wait is set long (3000 ms), so an Err with an empty standard error shows the exchange
    // ended when the port was lost, before the wait ran out.
    const CliRun run = onBench({"--timeout", "3000", "send", "VER"});
    EXPECT_EQ(run.exitCode, 1) << describe(run);
    EXPECT_EQ(run.out, "Err\n");
    EXPECT_EQ(run.err, "") << "the exchange ended on the lost port, not on its time-out";
}

TEST_F(CliOnBenchTest, TheTimeoutOptionSetsHowLongSendWaits) {
    ASSERT_TRUE(started);
    sim::FaultSettings late;
    late.setRate(sim::Fault::Late, 1.0);
    // Each reply comes 300 ms late, between the 100 ms wait tried first and the 500 ms default
    // tried second.
    late.lateMs = 300;
    host.setFaultSettings(late);

    const CliRun shortWait = onBench({"--timeout", "100", "send", "VER"});
    EXPECT_EQ(shortWait.exitCode, 1) << describe(shortWait);
    EXPECT_EQ(shortWait.out, "Err\n");
    EXPECT_EQ(shortWait.err, "通信超时！\n");

    const CliRun defaultWait = onBench({"send", "VER"});  // 500 ms
    EXPECT_EQ(defaultWait.exitCode, 0) << describe(defaultWait);
    EXPECT_EQ(defaultWait.out, "PX27V1.04\n");
}

TEST_F(CliOnBenchTest, ReadsAnswerOnlyWhileTheBoardIsActivated) {
    ASSERT_TRUE(started);
    // Before activate, the board refuses reads, so the CLI prints Err and exits with 1.
    const CliRun before = onBench({"read", "0x0C", "4"});
    EXPECT_EQ(before.exitCode, 1) << describe(before);
    EXPECT_EQ(before.out, "Err\n");

    const CliRun activate = onBench({"activate"});
    EXPECT_EQ(activate.exitCode, 0) << describe(activate);
    EXPECT_EQ(activate.out, "OK\n");
    // activate must switch the simulated board into configuration mode; release switches it back
    // to Running below.
    EXPECT_EQ(boardMode(), sim::BoardMode::Configuration);

    struct Case {
        std::string address;
        std::string count;
        int first;
        int bytes;
    };
    // Addresses and counts take hex or decimal, as in parsing; 0x8C is 140 and 0x20 is 32.
    const std::vector<Case> cases = {
        {"0x0C", "4", 12, 4}, {"12", "0x4", 12, 4},  {"0", "1", 0, 1},
        {"0x20", "2", 32, 2}, {"0x8C", "4", 140, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address + " " + c.count);
        const CliRun run = onBench({"read", c.address, c.count});
        std::string expected;
        // The expected line is the board's own bytes joined by single blanks, the same form
        // isReadReply accepts.
        for (std::uint8_t b : boardBytes(c.first, c.bytes))
            expected += (expected.empty() ? "" : " ") + std::to_string(b);
        EXPECT_EQ(run.exitCode, 0) << describe(run);
        EXPECT_EQ(run.out, expected + "\n");
    }

    const CliRun release = onBench({"release"});
    EXPECT_EQ(release.exitCode, 0) << describe(release);
    EXPECT_EQ(release.out, "OK\n");
    EXPECT_EQ(boardMode(), sim::BoardMode::Running);
    // Once the board is released, reads are refused again, just as before activation.
    const CliRun after = onBench({"read", "0x0C", "4"});
    EXPECT_EQ(after.exitCode, 1) << describe(after);
    EXPECT_EQ(after.out, "Err\n");
}

TEST_F(CliOnBenchTest, ReadSeesWhatTheBoardHolds) {
    ASSERT_TRUE(started);
    ASSERT_EQ(onBench({"activate"}).exitCode, 0);
    // Writing straight into the simulated board's memory gives known bytes, so the read must print
    // exactly those four values.
    host.withDebugger([](sim::Debugger& d) { d.board().write(0x30, {0, 12, 255, 7}); });
    const CliRun run = onBench({"read", "0x30", "4"});
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_EQ(run.out, "0 12 255 7\n");
}

TEST_F(CliOnBenchTest, ActivateFailsWhenTheBoardIsUnplugged) {
    ASSERT_TRUE(started);
    // With the board disconnected, the debugger still answers, but activate must fail with Err and
    // exit 1.
    host.setBoardConnected(false);
    const CliRun run = onBench({"activate"});
    EXPECT_EQ(run.exitCode, 1) << describe(run);
    EXPECT_EQ(run.out, "Err\n");
}

TEST_F(CliOnBenchTest, PortsListsThePinnedPort) {
    ASSERT_TRUE(started);
    const CliRun run = runCli({"--ports", portsDir, "ports"});
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    // Each catalogue entry prints as "COMn = path"; port 7 must show the com7 entry of the ports
    // folder.
    const std::string line = "COM7 = " + (fs::path(portsDir) / "com7").string() + "\n";
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vantor::cli
