/*
 * Serial port backed by an in-process debugger. write hands bytes over at once and queues the
 * reply bytes with their due times. Reads release only bytes whose time has come. Each open
 * records the debugger's unplug count, and any later unplug leaves the port disconnected until it
 * is reopened.
 */
#include "sim/sim_serial_port.h"

#include <algorithm>
#include <cmath>

namespace vantor::sim {

SimSerialPort::SimSerialPort(Debugger& debugger, Clock& clock, std::string name)
    : debugger_(debugger), clock_(clock), name_(std::move(name)) {}

bool SimSerialPort::connected() const {
    // The count comparison also catches an unplug followed by a replug while the port stayed open.
    return open_ && debugger_.plugged() && debugger_.unplugCount() == openedAt_;
}

bool SimSerialPort::open() {
    if (!debugger_.plugged()) return false;
    open_ = true;
    openedAt_ = debugger_.unplugCount();
    inbound_.clear();
    sendingUntilMs_ = now();
    return true;
}

void SimSerialPort::close() {
    open_ = false;
    inbound_.clear();
}

bool SimSerialPort::isOpen() const {
    return connected();
}

link::Bytes SimSerialPort::takeAll() {
    link::Bytes out;
    if (!connected()) return out;
    const double t = now();
    while (!inbound_.empty() && inbound_.front().dueMs <= t) {
        out.push_back(inbound_.front().byte);
        inbound_.pop_front();
    }
    return out;
}

void SimSerialPort::write(const link::Bytes& bytes) {
    if (!connected() || bytes.empty()) return;
    written_.insert(written_.end(), bytes.begin(), bytes.end());
    // The debugger has the frame once its last byte is across the wire.
    const double start = std::max(now(), sendingUntilMs_);
    sendingUntilMs_ = start + static_cast<double>(bytes.size()) * debugger_.wire().byteMs();
    for (const Chunk& c : debugger_.receive(bytes, sendingUntilMs_))
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            inbound_.push_back({c.dueMs(i), c.bytes[i]});
    // Replies are dropped when the frame left the debugger unplugged.
    if (!debugger_.plugged()) inbound_.clear();
}

void SimSerialPort::waitSent() {
    if (connected()) sleepUntil(sendingUntilMs_);
}

std::size_t SimSerialPort::bytesWaiting() {
    if (!connected()) return 0;
    const double t = now();
    return static_cast<std::size_t>(std::count_if(
        inbound_.begin(), inbound_.end(), [t](const TimedByte& b) { return b.dueMs <= t; }));
}

bool SimSerialPort::waitForInput(int maxMs) {
    if (bytesWaiting() > 0) return true;
    const double deadline = now() + std::max(maxMs, 0);
    // Sleeps only until the next byte is due when that comes before the deadline.
    if (connected() && !inbound_.empty() && inbound_.front().dueMs <= deadline) {
        sleepUntil(inbound_.front().dueMs);
        return true;
    }
    sleepUntil(deadline);
    return bytesWaiting() > 0;
}

void SimSerialPort::sleepUntil(double ms) {
    // Rounding up means the clock has passed the fractional time when this returns.
    const double wait = std::ceil(ms - now());
    if (wait > 0) clock_.sleepMs(static_cast<int>(wait));
}

}  // namespace vantor::sim
