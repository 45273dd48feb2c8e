#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/serial_port.h"
#include "link/stale_replies.h"

namespace vantor::link {

inline const std::string kErr = "Err";
inline const std::string kOk = "OK";
// The exchange's two status messages.
inline const std::string kStatusTimeout = "通信超时！";
inline const std::string kStatusMalformed = "接受数据不符合规范。";
// A port the link had to open again answered "VER" with something else than the debugger's
// version (another device on the same path, or nothing): the command was not sent.
inline const std::string kStatusNotTheDebugger =
    "重新打开的端口上没有找到PX27调试器，本次操作没有发送任何命令。";

// The debugger identifies itself by this reply to "VER".
inline const std::string kVersionCommand = "VER";
inline const std::string kSupportedVersion = "PX27V1.04";
inline constexpr int kVersionTimeoutMs = 400;

// Composes the debugger's wire form from the dash form with hexadecimal fields:
// "OWIR-0C-03" -> "OWIRA=12N=3". Fields past the seventh are dropped; a field counts as the
// value of its leading hex digits (0 when it has none). Pure; sends nothing.
std::string composeCommand(std::string_view dashForm);

// One exchange at a time with the debugger over a serial port: framing, scrambling, reply
// decoding, checksum, retries of malformed frames, time-out. The port may be swapped (the
// window changes it when another port is chosen); without a port every exchange is "Err".
class Link {
public:
    Link(Clock& clock, RandomSource& random, StatusSink& status, SerialPort* port = nullptr)
        : clock_(clock), random_(random), status_(status), port_(port) {}

    void setPort(SerialPort* port) {
        port_ = port;
        stale_.clear();
        verifyOnOpen_ = false;
    }
    SerialPort* port() const { return port_; }

    // Sends `command` and returns the reply's payload, or "Err". `commdelay` is the longest
    // silence, in ms, between the end of sending and a complete reply frame, per attempt.
    // A port that closes during the call (a device error) ends it at once, without a status,
    // and tells the port-lost handler. Once the port went away, it is opened again by a later
    // call and used only when the device on it answers "VER" with the debugger's version.
    std::string Comm_Send(std::string_view command, std::int32_t commdelay);

    // Called (on the exchange's thread) when the port in use went away during an exchange.
    void setPortLostHandler(std::function<void()> handler) { portLost_ = std::move(handler); }

    // composeCommand + Comm_Send with time-out `chao`.
    std::string PC_COMMAND(std::string_view command, std::int32_t chao);

    Clock& clock() { return clock_; }
    StatusSink& status() { return status_; }

private:
    // Opens the closed port again and asks the device on it for its version.
    bool reopen(std::string_view command);
    std::string exchange(std::string_view command, std::int32_t commdelay);
    // The port closed itself during the exchange: forget its replies and say so.
    std::string lost();
    // Waits up to one poll slice for input, returning early when bytes arrive.
    void waitForInputSlice();

    Clock& clock_;
    RandomSource& random_;
    StatusSink& status_;
    SerialPort* port_;
    StaleReplies stale_;
    std::function<void()> portLost_;
    // The port went away (or what answered after reopening it was not the debugger): whatever
    // is on that path now has to prove itself before it gets a command.
    bool verifyOnOpen_ = false;
};

}  // namespace vantor::link
