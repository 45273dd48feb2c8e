#pragma once
#include <cstddef>
#include <string>

#include "link/frame.h"

namespace vantor::link {

// What the exchange needs of a serial port. Real: QSerialPort (38400 8N1). Tests: the
// simulated debugger in-process, or behind a real pseudo-terminal.
class SerialPort {
  public:
    virtual ~SerialPort() = default;
    // Opens the device with the link settings (38400 baud, 8 data bits, no parity, 1 stop
    // bit) and discards stale input. False when it cannot be opened.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Takes every byte waiting in the receive buffer (empties it).
    virtual Bytes takeAll() = 0;
    // Queues bytes for sending.
    virtual void write(const Bytes& bytes) = 0;
    // Blocks, without spinning, until every queued byte has left (or the port failed).
    virtual void waitSent() = 0;
    // Bytes waiting in the receive buffer.
    virtual std::size_t bytesWaiting() = 0;
    // Blocks up to maxMs for input; returns as soon as bytes are waiting.
    virtual bool waitForInput(int maxMs) = 0;
    // A human-readable name of the device, for messages.
    virtual std::string name() const = 0;
};

}  // namespace vantor::link
