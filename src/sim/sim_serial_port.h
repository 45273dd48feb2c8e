#pragma once
#include <deque>
#include <string>

#include "core/clock.h"
#include "link/serial_port.h"
#include "sim/debugger.h"

// An in-process serial port with a simulated debugger at the other end. Written bytes go to
// the debugger at once (paced by its wire timing when that is on); its reply bytes become
// readable when their time on the injected clock has come. With a FakeClock, waitForInput
// and waitSent move the clock forward instead of sleeping, so tests run without real time.
namespace vantor::sim {

class SimSerialPort final : public link::SerialPort {
  public:
    // The debugger must outlive the port; several ports may take turns on one debugger.
    SimSerialPort(Debugger& debugger, Clock& clock, std::string name = "sim");

    bool open() override;  // false while the debugger is unplugged
    void close() override;
    // False once the debugger has been unplugged, also after it is plugged in again.
    bool isOpen() const override;
    link::Bytes takeAll() override;
    void write(const link::Bytes& bytes) override;
    void waitSent() override;
    std::size_t bytesWaiting() override;
    bool waitForInput(int maxMs) override;
    std::string name() const override { return name_; }

    Debugger& debugger() { return debugger_; }
    // Every byte written while open, in order (for tests that check what went out).
    const link::Bytes& written() const { return written_; }
    // Reply bytes still on their way.
    std::size_t bytesInFlight() const { return inbound_.size(); }

  private:
    struct TimedByte {
        double dueMs;
        std::uint8_t byte;
    };
    double now() const { return static_cast<double>(clock_.nowMs()); }
    bool connected() const;
    // Sleeps on the clock until `ms` (a fractional time) has been reached.
    void sleepUntil(double ms);

    Debugger& debugger_;
    Clock& clock_;
    std::string name_;
    bool open_ = false;
    unsigned openedAt_ = 0;  // the debugger's unplug count when opened
    std::deque<TimedByte> inbound_;
    double sendingUntilMs_ = 0;
    link::Bytes written_;
};

}  // namespace vantor::sim
