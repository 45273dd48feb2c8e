// exchange_bench: how close the link comes to the wire. Runs exchanges with the simulated
// debugger served on a pseudo-terminal with 38400-baud pacing and a turnaround delay, through
// the real serial port adapter and Link, and compares each exchange's time with its floor: the
// bytes both ways at 10 bits a byte plus the turnaround.
#include <QCoreApplication>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bare_client.h"
#include "bench_stats.h"
#include "core/clock.h"
#include "core/random_source.h"
#include "link/debugger_commands.h"
#include "link/link.h"
#include "link/qt_serial_port.h"
#include "registers/register_access.h"
#include "sim/pty_host.h"
#include "timing_port.h"

namespace {

using namespace vantor;
using Ms = std::chrono::duration<double, std::milli>;

// The mean time divided by the mean floor must stay at or below this for the summary to say "met".
// It does not change the exit status.
constexpr double kGoalRatio = 1.15;
// The parameter block the reads walk through, four bytes at a time.
constexpr int kBlockEnd = 0x90;

// The defaults used when an option is not given.
struct Options {
    int count = 500;
    int warmup = 20;
    double turnaroundMs = 2.0;
    unsigned seed = 1;
    double slowRatio = 0;  // show every exchange slower than this many floors (0: none)
};

// Times of one measured exchange, in milliseconds. The fields after floorMs stay 0 when the pass
// reports no byte times.
struct Sample {
    std::string kind;
    double totalMs = 0;
    double floorMs = 0;
    double sendMs = 0;       // from the call to the end of sending
    double lastLateMs = 0;   // last reply bytes taken, after their time on the wire
    double tailMs = 0;       // from the last reply bytes to the verdict
    double firstMs = 0;      // first reply bytes taken, after the end of sending
    double firstLateMs = 0;  // first reply bytes taken, after their time on the wire
    std::string command;     // wire form
};

void usage() {
    std::puts(
        "usage: exchange_bench [--count N] [--warmup N] [--turnaround MS] [--seed N] [--slow R]\n"
        "Runs N exchanges (default 500: VER, four-byte reads and writes) with the simulated\n"
        "debugger on a pseudo-terminal, paced at 38400 baud, and reports the time per exchange\n"
        "against the wire floor. --slow R lists every exchange slower than R floors, with\n"
        "when its bytes moved.");
}

// Every option takes a number parsed whole by strtod and must not be negative. Fractions are cut
// off: "--count 2.7" runs 2. "--count 0" fails the ">= 1" test and falls through to the final
// else, so it is rejected. --help exits at once, even after other options.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            std::exit(0);
        }
        if (i + 1 >= argc) return std::nullopt;
        char* end = nullptr;
        const double value = std::strtod(argv[++i], &end);
        if (end == argv[i] || *end != '\0' || value < 0) return std::nullopt;
        if (arg == "--count" && value >= 1)
            o.count = static_cast<int>(value);
        else if (arg == "--warmup")
            o.warmup = static_cast<int>(value);
        else if (arg == "--turnaround")
            o.turnaroundMs = value;
        else if (arg == "--seed")
            o.seed = static_cast<unsigned>(value);
        else if (arg == "--slow")
            o.slowRatio = value;
        else
            return std::nullopt;
    }
    return o;
}

// Two uppercase hex digits for a register byte or address: 0x8C gives "8C".
std::string hex(int value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", value);
    return buf;
}

// The exchanges in a repeating pattern: VER, a read, the same bytes written back, a read.
class Plan {
  public:
    struct Step {
        std::string kind;
        std::string command;  // dash form
        int timeoutMs;
    };

    // Steps 0, 1, 2 and 3 of each group of four are VER, read, write and read. Only reads move the
    // address, wrapping at kBlockEnd. Starting from 0x8C, the run is VER, read 00, write 00, read
    // 04, VER, read 08, write 08, and so on. Each write therefore uses the address of the read
    // just before it.
    Step next() {
        switch (index_++ % 4) {
            case 0:
                return {"VER", "VER", link::kVersionTimeoutMs};
            case 2:
                return {"write", writeBack(), registers::kWriteTimeoutMs};
            default:
                address_ = (address_ + 4) % kBlockEnd;
                return {"read", "OWIR-" + hex(address_) + "-03", registers::kReadTimeoutMs};
        }
    }
    // The reply of a read, remembered for the write that follows it.
    void lastRead(const std::array<std::uint8_t, 4>& bytes) { lastRead_ = bytes; }

  private:
    // Writes back the bytes of the last good read. If the read just before failed, earlier bytes
    // are written instead, or zeros before any read has succeeded.
    std::string writeBack() const {
        std::string command = "OWIW-" + hex(address_) + "-03";
        for (auto b : lastRead_) command += "-" + hex(b);
        return command;
    }

    int index_ = 0;
    int address_ = kBlockEnd - 4;
    std::array<std::uint8_t, 4> lastRead_{};
};

// Reads have a side effect: their bytes are stored in the plan for the next write. This must
// therefore be called for every exchange, in order, even during warm-up.
bool replyIsRight(const std::string& kind, const std::string& reply, Plan& plan) {
    if (kind == "VER") return reply == "PX27V1.04";
    if (kind == "write") return reply == link::kOk;
    const auto bytes = registers::parseReadReply(reply);
    if (bytes) plan.lastRead(*bytes);
    return bytes.has_value();
}

// One exchange as a pass makes it: the reply payload ("Err" on failure) and, when the pass
// can tell, when the bytes moved.
struct Outcome {
    std::string reply;
    std::optional<bench::ExchangeTimes> times;
};
using Exchanger = std::function<Outcome(const std::string& dashCommand, int timeoutMs)>;

// failures also counts failed warm-up exchanges; samples holds only the measured, correct ones.
struct PassResult {
    std::vector<Sample> samples;
    int failures = 0;
};

// Warm-up exchanges run and are checked like the others but are never sampled. A failed exchange
// is reported on stderr and left out of the samples.
PassResult runPass(const Options& options, double byteMs, const Exchanger& exchange) {
    Plan plan;
    PassResult result;
    for (int i = 0; i < options.warmup + options.count; ++i) {
        const Plan::Step step = plan.next();
        const std::string wireCommand = link::composeCommand(step.command);
        const auto start = std::chrono::steady_clock::now();
        const Outcome outcome = exchange(step.command, step.timeoutMs);
        const auto end = std::chrono::steady_clock::now();
        if (!replyIsRight(step.kind, outcome.reply, plan)) {
            ++result.failures;
            std::fprintf(stderr, "exchange_bench: %s -> %s\n", wireCommand.c_str(),
                         outcome.reply.c_str());
            continue;
        }
        if (i < options.warmup) continue;

        // '}' + command + code 1 out; '{' + payload + two checksum digits + '}' back.
        const double wireBytes = double(wireCommand.size() + 2 + outcome.reply.size() + 4);
        Sample s;
        s.kind = step.kind;
        s.totalMs = Ms(end - start).count();
        s.floorMs = wireBytes * byteMs + options.turnaroundMs;
        if (outcome.times) {
            s.sendMs = Ms(outcome.times->sent - start).count();
            s.lastLateMs = Ms(outcome.times->lastByte - outcome.times->sent).count() - s.floorMs;
            s.tailMs = Ms(end - outcome.times->lastByte).count();
            s.firstMs = Ms(outcome.times->firstByte - outcome.times->sent).count();
            // The command's bytes, the turnaround, then the reply's first byte.
            s.firstLateMs =
                s.firstMs - (double(wireCommand.size() + 3) * byteMs + options.turnaroundMs);
        }
        s.command = wireCommand;
        // Listed only when --slow is above zero; every exchange is still sampled.
        if (options.slowRatio > 0 && s.totalMs > options.slowRatio * s.floorMs)
            std::fprintf(stderr,
                         "slow: #%d %s: %.3f ms (floor %.3f); sent after %.3f, first reply bytes "
                         "%.3f later, last %.3f after their wire time, verdict %.3f after\n",
                         i, wireCommand.c_str(), s.totalMs, s.floorMs, s.sendMs, s.firstMs,
                         s.lastLateMs, s.tailMs);
        result.samples.push_back(s);
    }
    return result;
}

// The ratio column divides the mean total by the mean floor. It is not the per-exchange mean.
void printRow(const char* kind, const std::vector<Sample>& samples) {
    std::vector<double> totals, floors;
    for (const auto& s : samples) {
        totals.push_back(s.totalMs);
        floors.push_back(s.floorMs);
    }
    const auto t = bench::summarize(totals);
    const auto f = bench::summarize(floors);
    std::printf("  %-6s %5zu  %7.3f  %7.3f  %7.3f  %7.3f  %7.3f  %6.3f\n", kind, samples.size(),
                t.mean, t.median, t.p95, t.max, f.mean, t.mean / f.mean);
}

struct PassFigures {
    bench::Summary total;
    bench::Summary floor;
    bench::Summary ratios;  // of each exchange
    double ratio = 0;       // of the means
};

// Rows come in std::map key order, so "VER" sorts before "read" and "write". The figures returned
// cover all samples of the pass. The ratio of the means stays 0 when no floor was measured.
PassFigures report(const char* title, const PassResult& pass) {
    std::map<std::string, std::vector<Sample>> byKind;
    std::vector<double> totals, floors, ratios, send, late, tail, firstLate;
    for (const auto& s : pass.samples) {
        byKind[s.kind].push_back(s);
        totals.push_back(s.totalMs);
        floors.push_back(s.floorMs);
        ratios.push_back(s.totalMs / s.floorMs);
        send.push_back(s.sendMs);
        late.push_back(s.lastLateMs);
        firstLate.push_back(s.firstLateMs);
        tail.push_back(s.tailMs);
    }
    PassFigures figures{bench::summarize(totals), bench::summarize(floors),
                        bench::summarize(ratios), 0};
    figures.ratio = figures.floor.mean > 0 ? figures.total.mean / figures.floor.mean : 0;
    const auto& r = figures.ratios;

    std::printf("%s\n", title);
    std::printf("  %-6s %5s  %7s  %7s  %7s  %7s  %7s  %6s\n", "kind", "n", "mean", "median", "p95",
                "max", "floor", "ratio");
    for (const auto& [kind, list] : byKind) printRow(kind.c_str(), list);
    printRow("all", pass.samples);
    std::printf("  per-exchange ratio: mean %.3f, median %.3f, p95 %.3f, max %.3f\n", r.mean,
                r.median, r.p95, r.max);
    std::printf(
        "  time beyond the floor (mean ms): sending %.3f, first reply bytes after their wire "
        "time %.3f, last %.3f, verdict after the last bytes %.3f\n",
        bench::summarize(send).mean, bench::summarize(firstLate).mean, bench::summarize(late).mean,
        bench::summarize(tail).mean);
    if (pass.failures > 0) std::printf("  %d exchanges failed\n", pass.failures);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::fputs("exchange_bench: bad arguments (try --help)\n", stderr);
        return 2;
    }
    // Options are parsed before the application object exists, so --help and bad arguments exit
    // without starting Qt.
    QCoreApplication app(argc, argv);

    // The simulator and the link's random source share the seed, so a run can be repeated.
    sim::PtyHost host(sim::SensorKind::Pressure, options->seed);
    sim::WireTiming wire;
    wire.paced = true;
    wire.turnaroundMs = options->turnaroundMs;
    host.setWireTiming(wire);
    std::string error;
    if (!host.start({}, error)) {
        std::fprintf(stderr, "exchange_bench: cannot serve the simulator: %s\n", error.c_str());
        return 1;
    }

    link::QtSerialPort serial(QString::fromStdString(host.devicePath()));
    bench::TimingPort port(serial);
    SteadyClock clock;
    StdRandomSource random(options->seed);
    link::Link link(clock, random, &port);
    registers::RegisterImage image;
    registers::RegisterAccess regs(link, image);

    // Reads and writes need an activated board.
    link.send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
    clock.sleepMs(100);
    if (!regs.activate().accepted()) {
        std::fputs("exchange_bench: the simulated board did not activate\n", stderr);
        return 1;
    }

    const double byteMs = wire.byteMs();
    std::printf(
        "exchange_bench: %d exchanges (+%d warm-up) each pass over %s, simulator paced "
        "at 38400 baud, turnaround %.1f ms; times in ms\n",
        options->count, options->warmup, serial.name().c_str(), options->turnaroundMs);

    // First the bare client, with the serial port adapter closed, then the real path.
    serial.close();
    // The bare client lives in its own block, so its descriptor is closed before the link pass
    // begins.
    PassResult bare;
    {
        bench::BareClient client(host.devicePath());
        if (!client.ok()) {
            std::fputs("exchange_bench: cannot open the simulator's device\n", stderr);
            return 1;
        }
        bare = runPass(*options, byteMs, [&](const std::string& command, int timeoutMs) {
            bench::ExchangeTimes times;
            const auto frame = client.exchange(link::composeCommand(command), timeoutMs, times);
            // A frame shorter than 4 bytes cannot hold the braces and the checksum. The payload
            // drops the leading '{' and the three closing bytes: a 13-byte frame yields its bytes
            // 1 to 9.
            if (!frame || frame->size() < 4) return Outcome{link::kErr, std::nullopt};
            return Outcome{frame->substr(1, frame->size() - 4), times};
        });
    }
    const PassResult real = runPass(*options, byteMs, [&](const std::string& command, int ms) {
        // Resets the port's times, so port.times() describes only this exchange.
        port.startExchange();
        std::string reply = link.send(link::composeCommand(command), ms).shown();
        return Outcome{std::move(reply), port.times()};
    });
    host.stop();

    const PassFigures b =
        report("bare client (POSIX read/write on the device, no adapter, no link):", bare);
    const PassFigures l = report("QtSerialPort + Link:", real);
    std::printf("  the link path against the bare client: %.3f\n",
                b.total.mean > 0 ? l.total.mean / b.total.mean : 0);
    std::printf(
        "Summary: %.2f ms per exchange (median %.2f, p95 %.2f) against a %.2f ms wire "
        "floor at 38400 baud with %g ms turnaround: ratio %.3f (per exchange: median %.3f, "
        "p95 %.3f; goal <= %.2f, %s)\n",
        l.total.mean, l.total.median, l.total.p95, l.floor.mean, options->turnaroundMs, l.ratio,
        l.ratios.median, l.ratios.p95, kGoalRatio, l.ratio <= kGoalRatio ? "met" : "NOT met");
    // Exits 0 only if neither pass had a failure and the real pass produced samples. The goal
    // ratio is reported above but does not decide the exit status.
    return bare.failures == 0 && real.failures == 0 && !real.samples.empty() ? 0 : 1;
}
