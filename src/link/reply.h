#pragma once
#include <optional>
#include <string>
#include <utility>

namespace vantor::link {

// The failure text the window shows in a box whose exchange gave no payload, and the payload
// of a board write the board accepted.
inline const std::string kErr = "Err";
inline const std::string kOk = "OK";

// Why an exchange gave no payload.
enum class Failure {
    NoPort,           // no port, or it cannot be opened
    NotTheDebugger,   // a port opened again answered "VER" with something else than its version
    Unsendable,       // the command cannot be framed (not 7-bit ASCII, too long for the key)
    TimedOut,         // no complete frame within the time-out
    BadChecksum,      // a complete frame with a wrong checksum, or bytes no frame can hold
    MalformedFrames,  // six frames in a row that do not open with "{"
    PortLost,         // the port went away during the exchange
    DebuggerError,    // the debugger itself answered "Err"
};

// The outcome of one exchange: the reply's payload, or why there is none.
class Reply {
  public:
    // A payload of "Err" is the debugger's own failure: it cannot be told from a failed
    // exchange, and no caller treats the two apart.
    static Reply payload(std::string text) {
        if (text == kErr) return failed(Failure::DebuggerError);
        return Reply(std::move(text), std::nullopt);
    }
    static Reply failed(Failure failure) { return Reply({}, failure); }

    bool ok() const { return !failure_.has_value(); }
    std::optional<Failure> failure() const { return failure_; }
    // The payload; empty after a failure.
    const std::string& payload() const { return payload_; }
    // What the window shows of it: the payload, or "Err" after any failure.
    const std::string& shown() const { return ok() ? payload_ : kErr; }
    // A board write that the board carried out.
    bool accepted() const { return ok() && payload_ == kOk; }

    bool operator==(const Reply&) const = default;

  private:
    Reply(std::string payload, std::optional<Failure> failure)
        : payload_(std::move(payload)), failure_(failure) {}
    std::string payload_;
    std::optional<Failure> failure_;
};

}  // namespace vantor::link
