/*
 * Converts faults to and from their command-line names, keeps each rate within 0..1 and decides
 * from the seeded generator whether a fault fires.
 */
#include "sim/faults.h"

#include <algorithm>
#include <cstdio>

namespace vantor::sim {
namespace {

// Indexed by the enum value, so the order must follow Fault's members.
constexpr std::array<std::string_view, kFaultCount> kNames = {
    "noreply", "late", "checksum", "stray", "split", "silent", "unplug"};

}  // namespace

std::string_view faultName(Fault fault) {
    return kNames[static_cast<std::size_t>(fault)];
}

std::optional<Fault> faultFromName(std::string_view name) {
    for (Fault f : kAllFaults)
        if (faultName(f) == name) return f;
    return std::nullopt;
}

void FaultSettings::setRate(Fault f, double r) {
    rates[static_cast<std::size_t>(f)] = std::clamp(r, 0.0, 1.0);
}

std::string FaultSettings::describe() const {
    std::string out;
    for (Fault f : kAllFaults) {
        if (rate(f) <= 0) continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", rate(f));
        if (!out.empty()) out += ',';
        out += std::string(faultName(f)) + "=" + buf;
    }
    return out.empty() ? "none" : out;
}

// Only rates strictly between 0 and 1 consume a draw, so raising one rate from 0 to 0.5 shifts
// every later draw made with the same seed.
bool FaultDice::roll(double rate) {
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_) < rate;
}

}  // namespace vantor::sim
