// program_bench: the scan, read all, write all and the DAC calibration through the real
// window, its bench session, Link and QtSerialPort against the simulated debugger served on a
// pseudo-terminal with wire timing (38400 baud both ways, a turnaround per exchange), on the
// real clock. Each run is set against its floor: the waits the operation makes on purpose,
// plus every exchange's bytes both ways at 10 bits a byte, plus the turnaround per exchange.
// Meanwhile a 10 ms timer on the window's thread measures the longest stall of that thread:
// the largest gap between two of its ticks.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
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
#include "session/bench_session.h"
#include "shell/frames.h"
#include "shell/main_window.h"
#include "shell/status_panels.h"
#include "shell/window_controls.h"
#include "sim/pty_host.h"
#include "uikit/window_context.h"

namespace {

using namespace vantor;

constexpr int kPort = 1;
// Sleeps longer than the link's input poll slice are the operation's own waits.
constexpr int kPollPaddingMs = 5;

// The real clock, adding up the waits the program makes on purpose (on the bench's thread).
class CountingClock final : public Clock {
  public:
    std::int64_t nowMs() override { return real_.nowMs(); }
    void sleepMs(int ms) override {
        if (ms > kPollPaddingMs) waitedMs += ms;
        real_.sleepMs(ms);
    }
    std::atomic<std::int64_t> waitedMs = 0;

  private:
    SteadyClock real_;
};

// The window thread's heartbeat: a 10 ms timer whose largest gap between ticks is the longest
// time the thread was not free to run the window.
class StallMeter {
  public:
    StallMeter() {
        timer_.setInterval(10);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            longestMs_ = std::max(longestMs_, now - last_);
            last_ = now;
        });
    }
    void start() {
        clock_.start();
        last_ = 0;
        longestMs_ = 0;
        timer_.start();
    }
    // The longest gap, counting the time since the last tick.
    qint64 stop() {
        timer_.stop();
        return std::max(longestMs_, clock_.elapsed() - last_);
    }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longestMs_ = 0;
};

struct Sample {
    double ms;
    double floorMs;
    std::size_t exchanges;
    double stallMs;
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
    int dacRuns = 2;
    double turnaroundMs = 2.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--dac-runs")
            dacRuns = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--turnaround")
            turnaroundMs = std::atof(argv[i + 1]);
        else {
            std::fputs("usage: program_bench [--runs N] [--dac-runs N] [--turnaround MS]\n",
                       stderr);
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
    link::CatalogueOptions catalogue;
    catalogue.portsDir = portsDir.path().toStdString();
    link::CataloguePortProvider ports(catalogue);
    auto window = std::make_unique<shell::FrmTest>();
    shell::startUp(*window);
    shell::ProgressBarSink progress(*window->progress());
    auto bench =
        std::make_unique<session::BenchSession>(clock, random, ports, status, progress, prompter);
    auto context = std::make_unique<ui::WindowContext>(*window, window->controls(),
                                                       ui::Services{status, prompter, *bench});
    shell::installFrames(*context);
    StallMeter stalls;
    // A click, then the window's own event loop until the operation has ended.
    const auto click = [&](const char* name) {
        shell::namedControl<QPushButton>(*window, QString::fromUtf8(name))->click();
        bench->waitUntilIdle();
        // The meters' live readings belong to no operation measured here.
        for (const char* timer : {"Timer_amp", "Timer_VOT"})
            shell::namedControl<QTimer>(*window, QString::fromLatin1(timer))->stop();
    };

    click("Command1_find_com");
    click("Command_read_all");
    if (status.status() != "数据读取更新完毕。") {
        std::fprintf(stderr, "program_bench: no connection to the simulator (%s)\n",
                     status.status().c_str());
        return 1;
    }

    // A configuration file of the board as read: the file the comparison with the board reads
    // and the template of the batch.
    QTemporaryDir files;
    shell::namedControl<QLineEdit>(*window, QStringLiteral("Text_config_file"))
        ->setText(files.filePath(QStringLiteral("board.json")));
    click("Command_config_save");
    click("Command_batch_template");

    const double byteMs = wire.byteMs();
    // Times one click of `button`; the floor comes from the debugger's own command log.
    const auto measure = [&](const char* button) {
        host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
        prompter.clear();
        clock.waitedMs = 0;
        stalls.start();
        const auto start = std::chrono::steady_clock::now();
        click(button);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        Sample s{ms, double(clock.waitedMs), 0, double(stalls.stop())};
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
        "program_bench: %d runs each (the DAC calibration %d), simulator on a pty paced at "
        "38400 baud, turnaround %.1f ms; the longest stall of the window's thread per run\n",
        runs, dacRuns, turnaroundMs);
    std::printf("%-16s %5s %9s %9s %7s %10s %12s\n", "operation", "exch", "median", "floor",
                "ratio", "worst", "stall (max)");
    int status_code = 0;
    struct Operation {
        const char* name;
        const char* button;
        int runs;
    };
    const Operation operations[] = {{"scan", "Command1_find_com", runs},
                                    {"read all", "Command_read_all", runs},
                                    {"write all", "Command_write_all", runs},
                                    {"board vs file", "Command_config_compare_board", runs},
                                    {"batch: a board", "Command_batch_next", runs},
                                    {"DAC calibration", "Command_dac_jz", dacRuns}};
    for (const Operation& op : operations) {
        std::vector<double> ratios, times, floors, stallMs;
        std::size_t exchanges = 0;
        for (int k = 0; k < op.runs; ++k) {
            const Sample s = measure(op.button);
            times.push_back(s.ms);
            floors.push_back(s.floorMs);
            ratios.push_back(s.ms / s.floorMs);
            stallMs.push_back(s.stallMs);
            exchanges = s.exchanges;
        }
        std::printf("%-16s %5zu %7.1fms %7.1fms %7.3f %10.3f %10.0fms\n", op.name, exchanges,
                    median(times), median(floors), median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()),
                    *std::max_element(stallMs.begin(), stallMs.end()));
        if (exchanges == 0) status_code = 1;
    }
    std::fflush(stdout);

    bench->close();
    context.reset();
    window.reset();
    bench.reset();
    host.stop();
    return status_code;
}
