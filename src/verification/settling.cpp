/*
 * Reads the loop current from the debugger's ammeter and waits for it to settle, then averages a
 * few more readings. Each reading goes into a settle window until the readings hold within the
 * band. A current still moving at the time limit fails the point. A stop or a silent ammeter ends
 * the measurement at any reading.
 */
#include "verification/settling.h"

#include <algorithm>

#include "link/debugger_commands.h"
#include "text/number_text.h"

namespace vantor::verification {

std::optional<double> readLoopCurrent(session::Job& job) {
    // A cancel stops further attempts. A failed reply, or a payload that is not strictly a number,
    // uses up one attempt.
    for (int attempt = 0; attempt < kAmmeterAttempts && !job.cancelRequested(); ++attempt) {
        const link::Reply reply = job.link().send(link::kLoopCurrentCommand, link::kMeterTimeoutMs);
        if (reply.ok())
            if (const auto ma = text::strictNumber(reply.payload())) return *ma;
    }
    return std::nullopt;
}

Measurement measureSettled(session::Job& job, const SettleSettings& settings,
                           const std::function<void(double ma)>& shown) {
    Clock& clock = job.clock();
    measurement::SettleWindow window({settings.bandMa, settings.holdMs});
    const std::int64_t start = clock.nowMs();
    // One reading, or why the run must end (a stop or a silent ammeter).
    const auto read = [&]() -> Measurement {
        if (job.cancelRequested()) return Measurement{Measured::Stopped};
        const auto ma = readLoopCurrent(job);
        // Checked again after the read, so a stop during the exchange wins over the reading it
        // returned.
        if (job.cancelRequested()) return Measurement{Measured::Stopped};
        if (!ma) return Measurement{Measured::NoAmmeter};
        if (shown) shown(*ma);
        return Measurement{Measured::Settled, *ma};
    };
    for (;;) {
        const auto reading = read();
        if (reading.outcome != Measured::Settled) return reading;
        if (window.add(clock.nowMs(), reading.ma)) break;
        // The limit counts from the first reading. The last reading is returned with the Unsettled
        // outcome so it can still be shown.
        if (clock.nowMs() - start >= settings.limitMs) return {Measured::Unsettled, reading.ma};
        job.wait(settings.intervalMs, true);
    }
    // At least one sample is taken, so the average below never divides by zero.
    const int samples = std::max(1, settings.samples);
    double sum = 0;
    std::vector<double> readings;
    for (int i = 0; i < samples; ++i) {
        job.wait(settings.intervalMs, true);
        const auto reading = read();
        if (reading.outcome != Measured::Settled) return reading;
        sum += reading.ma;
        readings.push_back(reading.ma);
    }
    return {Measured::Settled, sum / samples, std::move(readings)};
}

}  // namespace vantor::verification
