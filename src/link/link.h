#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/random_source.h"
#include "link/reply.h"
#include "link/serial_port.h"
#include "link/stale_replies.h"

namespace vantor::link {

// Composes the debugger's wire form from the dash form with hexadecimal fields:
// "OWIR-0C-03" -> "OWIRA=12N=3". Fields past the seventh are dropped; a field counts as the
// value of its leading hex digits (0 when it has none). Pure; sends nothing.
std::string composeCommand(std::string_view dashForm);

// What happens during an exchange that the engineer is told about (the texts belong to the
// window): a time-out, each malformed frame sent again, the port going away, and a port opened
// again on which the debugger does not answer.
enum class LinkEvent { TimedOut, MalformedFrame, PortLost, NotTheDebugger };

// One exchange at a time with the debugger over a serial port: framing, scrambling, reply
// decoding, checksum, retries of malformed frames, time-out. The port may be swapped (the
// bench changes it when another port is chosen); without a port every exchange fails.
// Not thread-safe: one thread at a time uses a link and its port.
class Link {
  public:
    Link(Clock& clock, RandomSource& random, SerialPort* port = nullptr)
        : clock_(clock), random_(random), port_(port) {}

    void setPort(SerialPort* port) {
        port_ = port;
        stale_.clear();
        verifyOnOpen_ = false;
        leftOpen_ = false;
    }
    SerialPort* port() const { return port_; }

    // Receives the events of every exchange as they happen, on the exchange's thread.
    void setEventHandler(std::function<void(LinkEvent)> handler) { events_ = std::move(handler); }
    // Told of every exchange as it ends, on the exchange's thread: the command as it was given
    // and its reply (also when it never went out).
    using ExchangeObserver = std::function<void(std::string_view command, const Reply& reply)>;
    void setExchangeObserver(ExchangeObserver observer) { exchanged_ = std::move(observer); }

    // Sends `command` as it is and waits for its reply. `timeoutMs` is the longest silence
    // between the end of sending and a complete reply frame, per attempt. A port that closes
    // during the call (a device error) ends it at once. Once the port went away, it is opened
    // again by a later call and used only when the device on it answers "VER" with the
    // debugger's version.
    Reply send(std::string_view command, int timeoutMs);

    Clock& clock() { return clock_; }

  private:
    // Opens the closed port again and, after a loss, asks the device on it for its version;
    // why it cannot be used, if it cannot.
    std::optional<Failure> reopen(std::string_view command);
    Reply sendOnce(std::string_view command, int timeoutMs);
    Reply exchange(std::string_view command, int timeoutMs);
    // The port closed itself during the exchange: forget its replies and say so.
    Reply lost();
    void tell(LinkEvent event) {
        if (events_) events_(event);
    }
    // Waits up to one poll slice for input, returning early when bytes arrive.
    void waitForInputSlice();

    Clock& clock_;
    RandomSource& random_;
    SerialPort* port_;
    StaleReplies stale_;
    std::function<void(LinkEvent)> events_;
    ExchangeObserver exchanged_;
    // The port went away (or what answered after reopening it was not the debugger): whatever
    // is on that path now has to prove itself before it gets a command.
    bool verifyOnOpen_ = false;
    // The last exchange left the port open: found closed now, it went away meanwhile.
    bool leftOpen_ = false;
};

}  // namespace vantor::link
