#include "link/qt_serial_port.h"

#include <QByteArray>
#include <QDeadlineTimer>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace vantor::link {

namespace {

// Upper bound for handing a frame to the system; a frame takes about 10 ms at 38400 baud.
constexpr int kDrainLimitMs = 2000;

// USB serial adapters hold received bytes for up to 16 ms unless asked not to. Drivers that
// do not know the request (a pseudo-terminal, a plain UART) refuse it; that is fine.
void requestLowLatency([[maybe_unused]] QSerialPort& port) {
#ifdef Q_OS_LINUX
    const int fd = static_cast<int>(port.handle());
    serial_struct info{};
    if (fd >= 0 && ::ioctl(fd, TIOCGSERIAL, &info) == 0) {
        info.flags |= ASYNC_LOW_LATENCY;
        ::ioctl(fd, TIOCSSERIAL, &info);
    }
#endif
}

}  // namespace

QtSerialPort::QtSerialPort(QString devicePath) : path_(std::move(devicePath)) {}

QtSerialPort::~QtSerialPort() {
    close();
}

bool QtSerialPort::open() {
    if (port_.isOpen()) return true;
    port_.setPortName(path_);
    port_.setBaudRate(QSerialPort::Baud38400);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        port_.clearError();
        return false;
    }
    // A pseudo-terminal has no modem lines; the request fails there and does no harm.
    port_.setDataTerminalReady(true);
    requestLowLatency(port_);
    // Bytes from before the open (a previous user, line noise) are not ours.
    port_.clear(QSerialPort::Input);
    port_.clearError();
    return true;
}

void QtSerialPort::close() {
    if (port_.isOpen()) port_.close();
    port_.clearError();
}

bool QtSerialPort::isOpen() const {
    return port_.isOpen();
}

Bytes QtSerialPort::takeAll() {
    pullReceived();
    if (!port_.isOpen()) return {};
    const QByteArray data = port_.readAll();
    settleError();
    return Bytes(data.begin(), data.end());
}

void QtSerialPort::write(const Bytes& bytes) {
    if (!port_.isOpen() || bytes.empty()) return;
    port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    settleError();
}

void QtSerialPort::waitSent() {
    const QDeadlineTimer deadline(kDrainLimitMs);
    while (port_.isOpen() && port_.bytesToWrite() > 0 && !deadline.hasExpired()) {
        const bool progressed =
            port_.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        settleError();
        if (!progressed) break;
    }
}

std::size_t QtSerialPort::bytesWaiting() {
    pullReceived();
    return port_.isOpen() ? static_cast<std::size_t>(port_.bytesAvailable()) : 0;
}

bool QtSerialPort::waitForInput(int maxMs) {
    if (!port_.isOpen()) return false;
    if (port_.bytesAvailable() > 0) return true;
    const bool arrived = port_.waitForReadyRead(maxMs);
    settleError();
    return arrived && port_.isOpen();
}

std::string QtSerialPort::name() const {
    return path_.toStdString();
}

void QtSerialPort::pullReceived() {
    if (!port_.isOpen()) return;
    port_.waitForReadyRead(0);
    settleError();
}

void QtSerialPort::settleError() {
    const auto error = port_.error();
    if (error == QSerialPort::NoError) return;
    if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) port_.close();
    port_.clearError();
}

}  // namespace vantor::link
