/*
 * Runs the vantor-cli program as a separate process and hosts the simulated debugger it talks to.
 * runCli starts the program with a controlled VANTOR_PORTS_DIR and working directory, waits for
 * it, and returns its exit code and both output streams. CliOnBenchTest makes a temporary folder
 * and serves the debugger through a PtyHost as port 7 of a ports folder inside it. onBench points
 * the program at that port, and the other helpers read or seed the simulated board through
 * withDebugger, which hands them the debugger.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/pty_host.h"

// vantor-cli run as a program, against the simulated debugger served on a pseudo-terminal.
namespace vantor::cli {

namespace fs = std::filesystem;

// The port number the host serves and onBench passes with "--port".
constexpr int kBenchPort = 7;

struct CliRun {
    // Stays -1 when the program did not finish in time or did not exit normally.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// QProcess needs a Qt application object. Qt requires argc and argv to stay valid for the
// application's whole life, hence the statics; the object is made at most once and lives until the
// program ends.
inline void ensureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "cli_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Runs vantor-cli with `args` in `workingDir` (or this one); VANTOR_PORTS_DIR is set to
// `portsEnv` or removed.
inline CliRun runCli(const std::vector<std::string>& args,
                     const std::optional<std::string>& portsEnv = std::nullopt,
                     const std::optional<std::string>& workingDir = std::nullopt) {
    ensureApplication();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable is always removed first, so a value in the test runner's own environment never
    // reaches the program unless portsEnv asks for it.
    env.remove("VANTOR_PORTS_DIR");
    if (portsEnv) env.insert("VANTOR_PORTS_DIR", QString::fromStdString(*portsEnv));
    process.setProcessEnvironment(env);
    if (workingDir) process.setWorkingDirectory(QString::fromStdString(*workingDir));
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    process.start(QStringLiteral(VANTOR_CLI_PATH), list);
    CliRun run;
    // After 20 seconds the process is killed and waited for again so it is reaped. The result then
    // has exit code -1 and "did not finish" in err.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not finish";
        return run;
    }
    // A crash maps to -1, so it can never look like a real exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

inline std::string describe(const CliRun& run) {
    return "exit " + std::to_string(run.exitCode) + "\nstdout: " + run.out + "\nstderr: " + run.err;
}

// A simulated debugger on a pseudo-terminal, reachable as port 7 through a ports folder.
class CliOnBenchTest : public ::testing::Test {
  protected:
    CliOnBenchTest() {
        // mkdtemp replaces the trailing XXXXXX inside the buffer itself, which is why the string's
        // writable data is passed.
        std::string pattern = (fs::temp_directory_path() / "vantor-cli-XXXXXX").string();
        root = mkdtemp(pattern.data());
        portsDir = (root / "ports").string();
        std::string error;
        // An EXPECT rather than an ASSERT, since a constructor cannot return early through an
        // ASSERT; tests can consult started.
        started = host.start({portsDir, kBenchPort}, error);
        EXPECT_TRUE(started) << error;
    }
    ~CliOnBenchTest() override {
        // The host is stopped before its folder is removed. The error_code overload keeps a failed
        // removal from throwing in the destructor.
        host.stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // vantor-cli on port 7 of the bench's folder.
    CliRun onBench(std::vector<std::string> args) {
        // The bench's "--ports" and "--port" options go in front of the test's own arguments.
        args.insert(args.begin(), {"--ports", portsDir, "--port", std::to_string(kBenchPort)});
        return runCli(args);
    }
    // Reads the board's live registers, as opposed to the saved copy that savedBytes reads.
    std::vector<std::uint8_t> boardBytes(int address, int count) {
        std::vector<std::uint8_t> out;
        host.withDebugger([&](sim::Debugger& d) {
            const auto& regs = d.board().registers();
            for (int i = 0; i < count; ++i) out.push_back(regs[std::size_t(address + i)]);
        });
        return out;
    }
    sim::BoardMode boardMode() { return host.status().mode; }
    // The board's saved copy, which a power cycle reloads.
    std::vector<std::uint8_t> savedBytes(int address, int count) {
        std::vector<std::uint8_t> out;
        host.withDebugger([&](sim::Debugger& d) {
            const auto& saved = d.board().nonVolatile();
            for (int i = 0; i < count; ++i) out.push_back(saved[std::size_t(address + i)]);
        });
        return out;
    }
    // Puts bytes into the board's saved registers, as an earlier session that saved them would.
    void storeOnBoard(int address, const std::vector<std::uint8_t>& bytes) {
        // Activate, write each byte, save, release: the saved copy is updated only through the
        // save group, sent while the board is activated.
        host.withDebugger([&](sim::Debugger& d) {
            sim::Board& board = d.board();
            const auto group = [&](const sim::CommandGroup& g) {
                board.write(sim::reg::Command, {g.begin(), g.end()});
            };
            group(sim::kActivate);
            for (std::size_t k = 0; k < bytes.size(); ++k)
                board.write(address + static_cast<int>(k), {bytes[k]});
            group(sim::kSave);
            group(sim::kRelease);
        });
    }
    // The commands the debugger received since the last clearLog(), in order.
    std::vector<std::string> received() {
        std::vector<std::string> out;
        host.withDebugger([&](sim::Debugger& d) {
            for (const auto& record : d.log()) out.push_back(record.command);
        });
        return out;
    }
    void clearLog() {
        host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
    }

    fs::path root;
    std::string portsDir;
    sim::PtyHost host;
    bool started = false;
};

}  // namespace vantor::cli
