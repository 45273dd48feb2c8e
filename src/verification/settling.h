#pragma once
#include <optional>
#include <string>
#include <vector>

#include "measurement/settle_window.h"
#include "session/job.h"

// Waiting for the loop current to settle and measuring it with the debugger's ammeter.
namespace vantor::verification {

struct SettleSettings {
    double bandMa = 0.002;                     // successive readings within this band…
    int holdMs = measurement::kDefaultHoldMs;  // …for this long count as settled
    int limitMs = 20000;                       // a current still moving after this fails the point
    int intervalMs = 250;                      // between two readings
    int samples = 5;                           // settled readings averaged
};

enum class Measured {
    Settled,    // `ma` holds the average
    Unsettled,  // still moving at the limit: `ma` holds the last reading
    NoAmmeter,  // the ammeter gave no reading
    Stopped,    // the engineer asked to stop
};
struct Measurement {
    Measured outcome = Measured::Settled;
    double ma = 0;
    std::vector<double> readings = {};  // the settled readings averaged into `ma`
};

// The ammeter's reading of the loop current in mA: a few attempts before it counts as not
// answering.
std::optional<double> readLoopCurrent(session::Job& job);
inline constexpr int kAmmeterAttempts = 3;
// The ammeter answers the loop current with four decimals (tenths of a microampere), and the
// readings are taken as they come.
inline constexpr double kAmmeterResolutionMa = 0.0001;

// Reads the ammeter every intervalMs until the current settles, then averages `samples` more
// readings. The waits are the job's (a stop ends them at once); `shown` gets every reading.
Measurement measureSettled(session::Job& job, const SettleSettings& settings,
                           const std::function<void(double ma)>& shown = {});

}  // namespace vantor::verification
