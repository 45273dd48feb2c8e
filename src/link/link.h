#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/serial_port.h"

namespace vantor::link {

inline const std::string kErr = "Err";
inline const std::string kOk = "OK";
// The exchange's two status messages.
inline const std::string kStatusTimeout = "通信超时！";
inline const std::string kStatusMalformed = "接受数据不符合规范。";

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

    void setPort(SerialPort* port) { port_ = port; }
    SerialPort* port() const { return port_; }

    // Sends `command` and returns the reply's payload, or "Err". `commdelay` is the longest
    // silence, in ms, between the end of sending and a complete reply frame, per attempt.
    // A port that closes during the call (a device error) ends it at once, without a status.
    std::string Comm_Send(std::string_view command, std::int32_t commdelay);

    // composeCommand + Comm_Send with time-out `chao`.
    std::string PC_COMMAND(std::string_view command, std::int32_t chao);

    Clock& clock() { return clock_; }
    StatusSink& status() { return status_; }

private:
    // Waits up to one poll slice for input, returning early when bytes arrive.
    void waitForInputSlice();

    Clock& clock_;
    RandomSource& random_;
    StatusSink& status_;
    SerialPort* port_;
};

}  // namespace vantor::link
