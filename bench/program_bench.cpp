// program_bench: read all and write all through the real window handlers, Link and
// QtSerialPort against the simulated debugger served on a pseudo-terminal with wire timing
// (38400 baud both ways, a turnaround per exchange), on the real clock. Each run is set
// against its floor: the waits the operation makes on purpose, plus every exchange's bytes
// both ways at 10 bits a byte, plus the turnaround per exchange.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/catalogue_port_provider.h"
#include "link/composer.h"
#include "link/link.h"
#include "registers/register_access.h"
#include "shell/frames.h"
#include "shell/main_window.h"
#include "sim/pty_host.h"
#include "uikit/window_context.h"

namespace {

using namespace vantor;

constexpr int kPort = 1;
// Sleeps longer than the link's input poll slice are the operation's own waits.
constexpr int kPollPaddingMs = 5;

// The real clock, adding up the waits the program makes on purpose.
class CountingClock final : public Clock {
  public:
    std::int64_t nowMs() override { return real_.nowMs(); }
    void sleepMs(int ms) override {
        if (ms > kPollPaddingMs) waitedMs += ms;
        real_.sleepMs(ms);
    }
    std::int64_t waitedMs = 0;

  private:
    SteadyClock real_;
};

struct Sample {
    double ms;
    double floorMs;
    std::size_t exchanges;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No organisation name: the window then has no settings file and writes nothing into the
    // user's profile.
    int runs = 5;
    double turnaroundMs = 2.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--turnaround")
            turnaroundMs = std::atof(argv[i + 1]);
        else {
            std::fputs("usage: program_bench [--runs N] [--turnaround MS]\n", stderr);
            return 2;
        }
    }

    QTemporaryDir portsDir;
    sim::PtyHost host;
    sim::WireTiming wire;
    wire.paced = true;
    wire.turnaroundMs = turnaroundMs;
    host.setWireTiming(wire);
    std::string error;
    if (!portsDir.isValid() || !host.start({portsDir.path().toStdString(), kPort}, error)) {
        std::fprintf(stderr, "program_bench: cannot serve the simulator: %s\n", error.c_str());
        return 1;
    }

    CountingClock clock;
    StdRandomSource random;
    RecordingStatusSink status;
    RecordingPrompter prompter;
    link::Link link(clock, random, status);
    link::CatalogueOptions catalogue;
    catalogue.portsDir = portsDir.path().toStdString();
    link::CataloguePortProvider ports(catalogue);
    auto window = std::make_unique<shell::FrmTest>();
    shell::startUp(*window);
    registers::RegisterAccess regs(link, window->image());
    auto context = std::make_unique<ui::WindowContext>(
        *window, ui::Services{clock, status, prompter, link, regs, ports});
    shell::installFrames(*context);
    const auto click = [&](const char* name) {
        context->find<QPushButton>(QString::fromUtf8(name))->click();
    };

    click("Command1_find_com");
    click("Command_read_all");
    if (status.status() != "数据读取更新完毕。") {
        std::fprintf(stderr, "program_bench: no connection to the simulator (%s)\n",
                     status.status().c_str());
        return 1;
    }

    const double byteMs = wire.byteMs();
    // Times one click of `button`; the floor comes from the debugger's own command log.
    const auto measure = [&](const char* button) {
        host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
        prompter.clear();
        clock.waitedMs = 0;
        const auto start = std::chrono::steady_clock::now();
        click(button);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        Sample s{ms, double(clock.waitedMs), 0};
        host.withDebugger([&](sim::Debugger& d) {
            for (const auto& r : d.log()) {
                // The framed command (start and end bytes around the composed text) and the
                // framed reply (start byte, payload, two checksum digits, end byte).
                const double bytes =
                    double(link::composeCommand(r.command).size() + 2 + r.reply.size() + 4);
                s.floorMs += bytes * byteMs + turnaroundMs;
                ++s.exchanges;
            }
        });
        if (!prompter.messages().empty())
            std::fprintf(stderr, "program_bench: %s reported: %s\n", button,
                         prompter.messages().front().c_str());
        return s;
    };

    std::printf(
        "program_bench: %d runs each, simulator on a pty paced at 38400 baud, "
        "turnaround %.1f ms\n",
        runs, turnaroundMs);
    std::printf("%-10s %9s %9s %9s %7s %10s\n", "operation", "exch", "median", "floor", "ratio",
                "worst");
    int status_code = 0;
    for (const char* button : {"Command_read_all", "Command_write_all"}) {
        std::vector<double> ratios, times, floors;
        std::size_t exchanges = 0;
        for (int k = 0; k < runs; ++k) {
            const Sample s = measure(button);
            times.push_back(s.ms);
            floors.push_back(s.floorMs);
            ratios.push_back(s.ms / s.floorMs);
            exchanges = s.exchanges;
        }
        const char* name = std::string(button) == "Command_read_all" ? "read all" : "write all";
        std::printf("%-10s %9zu %7.1fms %7.1fms %7.3f %10.3f\n", name, exchanges, median(times),
                    median(floors), median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()));
        if (exchanges == 0) status_code = 1;
    }
    std::fflush(stdout);

    context.reset();
    window.reset();
    host.stop();
    return status_code;
}
