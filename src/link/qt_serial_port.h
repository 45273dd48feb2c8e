#pragma once
#include <QSerialPort>
#include <QString>

#include "link/serial_port.h"

namespace vantor::link {

// A serial device (a path such as /dev/ttyUSB0, or COM3 on Windows) with the debugger's
// settings: 38400 baud, 8 data bits, no parity, 1 stop bit, no flow control. The port is
// used without an event loop: every call polls or waits on the device itself.
class QtSerialPort final : public SerialPort {
  public:
    explicit QtSerialPort(QString devicePath);
    ~QtSerialPort() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    Bytes takeAll() override;
    void write(const Bytes& bytes) override;
    void waitSent() override;
    std::size_t bytesWaiting() override;
    bool waitForInput(int maxMs) override;
    std::string name() const override;

    const QString& devicePath() const { return path_; }

  private:
    // Moves what the system already received into the port's buffer, without waiting.
    void pullReceived();
    // Clears a reported error; a read or resource error means the device is gone, so the port
    // is closed and the next exchange opens it again.
    void settleError();

    QString path_;
    QSerialPort port_;
};

}  // namespace vantor::link
