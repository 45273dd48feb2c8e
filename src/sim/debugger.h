#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "sim/board.h"
#include "sim/faults.h"
#include "sim/frame_receiver.h"
#include "sim/meters.h"
#include "sim/reply_shaper.h"

// The PX27 debugger with a board behind it: the device side of the scrambled frame, the whole
// command set, the two meters, fault injection and wire timing. It knows nothing of ports:
// bytes come in through receive() and the reply leaves as timed chunks for the transport.
namespace vantor::sim {

inline constexpr std::string_view kVersionReply = "PX27V1.04";
inline constexpr std::string_view kOkReply = "OK";
inline constexpr std::string_view kErrReply = "Err";    // the board did not answer
inline constexpr std::string_view kUnknownReply = "?";  // not a command of this debugger

// One command as the debugger understood it.
struct CommandRecord {
    double atMs = 0;
    std::string command;
    std::string reply;
    bool answered = false;  // false when a fault kept the reply back
};

class Debugger {
  public:
    explicit Debugger(SensorKind kind = SensorKind::Pressure, unsigned seed = 1);

    Board& board() { return board_; }
    const Board& board() const { return board_; }
    Meter& ammeter() { return ammeter_; }
    Meter& voltmeter() { return voltmeter_; }
    const Meter& ammeter() const { return ammeter_; }
    const Meter& voltmeter() const { return voltmeter_; }

    FaultSettings& faults() { return faults_; }
    // Sets planned faults (see FaultSettings::planned) and restarts their command count.
    void planFaults(std::function<std::vector<Fault>(std::string_view, int)> plan) {
        faults_.planned = std::move(plan);
        plannedCount_ = 0;
    }
    const FaultSettings& faults() const { return faults_; }
    void setSeed(unsigned seed) { dice_.reseed(seed); }
    WireTiming& wire() { return wire_; }
    const WireTiming& wire() const { return wire_; }

    // The loop supply the voltmeter reads.
    double supplyVolts() const { return supplyVolts_; }
    void setSupplyVolts(double volts) { supplyVolts_ = volts; }

    // The board's cable: a disconnected board is unpowered, draws nothing and answers nothing;
    // reconnecting powers it up from its non-volatile copy.
    void setBoardConnected(bool connected);
    bool boardConnected() const { return boardConnected_; }

    // The USB adapter: unplugging powers the debugger and the board down (unsaved meter points
    // and registers are lost); replugging powers both up again.
    bool plugged() const { return plugged_; }
    void unplug();
    void replug();
    // Counts the unplugs: a port opened before the last one is gone for good.
    unsigned unplugCount() const { return unplugCount_; }

    // The current in the loop, which the ammeter measures.
    double loopCurrentMa() const;

    // Carries out one decoded command and returns the reply payload (no frame, no faults).
    std::string execute(std::string_view command);

    // Bytes from the line, the last of them received at nowMs. Returns the reply chunks to put
    // on the line, in order; nothing while unplugged (an Unplug fault may unplug it here).
    std::vector<Chunk> receive(const link::Bytes& bytes, double nowMs);

    // The most recent commands (the oldest are dropped beyond kLogLimit).
    static constexpr std::size_t kLogLimit = 4096;
    const std::deque<CommandRecord>& log() const { return log_; }
    void clearLog() { log_.clear(); }

    // Receives notes worth telling a person: a board file that cannot be written, an unplug
    // caused by a fault.
    using Notifier = std::function<void(const std::string&)>;
    void setNotifier(Notifier notifier) { notify_ = std::move(notifier); }

  private:
    std::string run(std::string_view command, bool boardSilent);
    std::string oneWireRead(std::string_view fields, bool boardSilent);
    std::string oneWireWrite(std::string_view fields, bool boardSilent);
    std::string meterCommand(std::string_view command);
    void note(const std::string& text) const;

    Board board_;
    Meter ammeter_ = Meter::ammeter();
    Meter voltmeter_ = Meter::voltmeter();
    FaultSettings faults_;
    FaultDice dice_;
    WireTiming wire_;
    FrameReceiver receiver_;
    double supplyVolts_ = 24.0;
    bool boardConnected_ = true;
    bool plugged_ = true;
    unsigned unplugCount_ = 0;
    double busyUntilMs_ = 0;
    int plannedCount_ = 0;
    std::string lastFileError_;
    std::deque<CommandRecord> log_;
    Notifier notify_;
};

}  // namespace vantor::sim
