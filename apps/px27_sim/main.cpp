// px27-sim: a simulated PX27 debugger with a transmitter board, served on a pseudo-terminal.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "sim/bench_console.h"
#include "sim/bench_options.h"
#include "sim/pty_host.h"

namespace {

// Self-pipe: onSignal writes to end 1, serveConsole polls end 0. Both stay -1 when pipe() fails;
// poll then ignores the negative descriptor and no handler is installed.
int signalPipe[2] = {-1, -1};

// Writes one byte and nothing else, as write is async-signal-safe; the byte's value is never read.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

void installSignals() {
    if (::pipe(signalPipe) != 0) return;
    // No SA_RESTART, so a signal interrupts poll with EINTR, and serveConsole then sees the pipe
    // byte on its next poll.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

std::mutex outputMutex;

void say(std::FILE* stream, const std::string& line) {
    // Keeps each line and its newline together when say runs on more than one thread.
    std::lock_guard lock(outputMutex);
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Reads standard input line by line until quit, end of input or a signal.
void serveConsole(vantor::sim::BenchConsole& console) {
    std::string pending;
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The signal is checked before standard input, so the loop ends even if input is waiting
        // too.
        if (fds[1].revents & POLLIN) return;
        // POLLHUP also leads to the read, which then returns 0 and ends the loop.
        if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
        char buf[1024];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            // A last line without a newline still runs, though its reply is not printed.
            if (!pending.empty()) console.execute(pending);
            return;  // end of input
        }
        pending.append(buf, static_cast<std::size_t>(n));
        // Runs each complete line: "a\r\nb" runs "a" and keeps "b" pending for the next read.
        for (auto eol = pending.find('\n'); eol != std::string::npos; eol = pending.find('\n')) {
            std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto reply = console.execute(line);
            say(stdout, reply.text);
            if (reply.quit) return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantor::sim;
    std::string error;
    const auto options = parseBenchOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        say(stderr, "px27-sim: " + error);
        // Exit status 2 for a bad command line, 1 for a failure after parsing.
        return 2;
    }
    if (options->help) {
        std::fputs(benchHelpText().c_str(), stdout);
        return 0;
    }

    PtyHost host(options->sensor, options->seed);
    host.setNotifier([](const std::string& note) { say(stderr, "px27-sim: " + note); });
    bool fileOk = true;
    // The faults, wire settings, input and board file are applied before the port is served.
    host.withDebugger([&](Debugger& d) {
        d.faults() = options->faults;
        d.wire() = options->wire;
        if (options->input) d.board().setInput(*options->input);
        if (!options->boardFile.empty()) fileOk = d.board().attachFile(options->boardFile, error);
    });
    if (!fileOk) {
        say(stderr, "px27-sim: board file: " + error);
        return 1;
    }
    // Installed only after setup, so the earlier exits keep the default signal handling.
    installSignals();
    PtyHostOptions hostOptions;
    hostOptions.portsDir = options->portsDir;
    hostOptions.portNumber = options->portNumber;
    if (!host.start(hostOptions, error)) {
        say(stderr, "px27-sim: " + error);
        return 1;
    }
    // The device path alone on the first line of standard output, for a caller to read.
    say(stdout, host.devicePath());
    say(stderr, "px27-sim: serving " + host.devicePath() +
                    (host.linkPath().empty() ? "" : " as " + host.linkPath()));

    BenchConsole console(host);
    serveConsole(console);
    host.stop();
    return 0;
}
