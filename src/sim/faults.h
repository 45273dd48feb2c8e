#pragma once
#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Misbehaviour on purpose: each fault fires per command with its own rate (0..1), drawn from a
// seeded generator so that a run can be repeated.
namespace vantor::sim {

enum class Fault {
    NoReply,      // the command is carried out, the reply never comes
    Late,         // the reply comes lateMs later; later replies follow it in order
    BadChecksum,  // the reply's checksum digits are wrong
    StrayBytes,   // strayText goes out ahead of the reply frame, in the same scrambled stream
    Split,        // the reply leaves in chunks cut at splitAt, splitGapMs apart
    BoardSilent,  // the board does not answer: one-wire commands get "Err"
    Unplug,       // the adapter disappears instead of answering (until replugged)
};
inline constexpr std::size_t kFaultCount = 7;
inline constexpr std::array<Fault, kFaultCount> kAllFaults = {
    Fault::NoReply, Fault::Late,        Fault::BadChecksum, Fault::StrayBytes,
    Fault::Split,   Fault::BoardSilent, Fault::Unplug};

// Names used on the command line: noreply, late, checksum, stray, split, silent, unplug.
std::string_view faultName(Fault fault);
std::optional<Fault> faultFromName(std::string_view name);

struct FaultSettings {
    std::array<double, kFaultCount> rates{};
    int lateMs = 600;
    // A command that arrives while an earlier reply is still to go out is answered this long
    // after that reply has left: the debugger works through its commands in order.
    int queuedGapMs = 10;
    std::vector<int> splitAt = {3};  // byte positions in the reply where a new chunk starts
    int splitGapMs = 20;
    // Two equal characters leave the checksum valid, so the receiver sees a well-formed but
    // misaligned frame; an odd character makes the checksum fail instead.
    std::string strayText = "##";

    // Faults that fire for chosen commands whatever the rates say, so that a test can put one
    // exactly where it needs it (the n-th command counts from 0 since the plan was set).
    std::function<std::vector<Fault>(std::string_view command, int n)> planned;

    double rate(Fault f) const { return rates[static_cast<std::size_t>(f)]; }
    void setRate(Fault f, double r);
    void clearRates() { rates.fill(0.0); }
    // "late=0.05,split=1": the active faults, "none" when there are none.
    std::string describe() const;
};

class FaultDice {
  public:
    explicit FaultDice(unsigned seed = 1) : engine_(seed) {}
    void reseed(unsigned seed) { engine_.seed(seed); }
    // Whether a fault with this rate fires now; rates 0 and 1 decide without a draw.
    bool roll(double rate);

  private:
    std::mt19937 engine_;
};

}  // namespace vantor::sim
