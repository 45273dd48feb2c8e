/*
 * Serves a Debugger on a pseudo-terminal from one background thread, optionally behind a comN
 * symbolic link. mutex_ guards all shared state: the debugger, the descriptors, the outbound byte
 * queue and the pending request. The serving thread polls a wake-up pipe and the pty master, feeds
 * incoming bytes to the debugger, queues each reply byte with its due time and writes the bytes
 * once they are due. Unplug and replug reach that thread through request_ and a condition
 * variable. Debugger notes are collected under mutex_ and passed on only after it is released.
 */
#include "sim/pty_host.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vantor::sim {
namespace {

double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Reads errno, so it must run before any other call can overwrite it.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Longest poll wait; requests and stops do not wait for it, because the wake-up pipe interrupts
// the poll.
constexpr int kIdlePollMs = 200;

}  // namespace

PtyHost::PtyHost(SensorKind kind, unsigned seed) : debugger_(kind, seed) {
    // Called under the lock from the debugger; handed on after the lock is released.
    debugger_.setNotifier([this](const std::string& text) { notes_.push_back(text); });
}

PtyHost::~PtyHost() {
    stop();
}

bool PtyHost::start(const PtyHostOptions& options, std::string& error) {
    std::lock_guard lock(mutex_);
    if (running_) {
        error = "already serving " + device_;
        return false;
    }
    // The number only names the link, so it is checked only when a ports directory is given.
    if (!options.portsDir.empty() && (options.portNumber < 1 || options.portNumber > 255)) {
        error = "port number must be 1..255";
        return false;
    }
    options_ = options;
    int fds[2];
    // Non-blocking ends let wake() never block on a full pipe and let serve() drain it until
    // empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = systemError("pipe");
        return false;
    }
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    if (!openPty(error) || !pointLink(error)) {
        closePty();
        closeFd(wakeRead_);
        closeFd(wakeWrite_);
        return false;
    }
    debugger_.replug();  // starting is plugging the adapter in
    outbound_.clear();
    stopping_ = false;
    running_ = true;
    // Started while mutex_ is held, so the thread's first pass waits until start() has finished.
    thread_ = std::thread([this] { serve(); });
    return true;
}

// The lock is dropped before wake() and join(): wake() and the serving thread both take mutex_, so
// holding it across join() would deadlock.
void PtyHost::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        stopping_ = true;
    }
    wake();
    thread_.join();
    std::lock_guard lock(mutex_);
    closePty();
    if (!link_.empty()) {
        std::error_code ec;
        std::filesystem::remove(link_, ec);
        link_.clear();
    }
    closeFd(wakeRead_);
    closeFd(wakeWrite_);
    running_ = false;
}

bool PtyHost::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::string PtyHost::devicePath() const {
    std::lock_guard lock(mutex_);
    return device_;
}

std::string PtyHost::linkPath() const {
    std::lock_guard lock(mutex_);
    return link_;
}

bool PtyHost::openPty(std::string& error) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        error = systemError("posix_openpt");
        return false;
    }
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        error = systemError("pseudo-terminal setup");
        ::close(master);
        return false;
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // Raw mode on the slave stops the line discipline from echoing or editing the bytes; the
    // descriptor stays open in slaveHold_ until closePty().
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios tio{};
    if (slave < 0 || ::tcgetattr(slave, &tio) != 0) {
        error = systemError(name);
        if (slave >= 0) ::close(slave);
        ::close(master);
        return false;
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B38400);
    ::cfsetospeed(&tio, B38400);
    ::tcsetattr(slave, TCSANOW, &tio);
    master_ = master;
    slaveHold_ = slave;
    device_ = name;
    receivingUntilMs_ = 0;
    return true;
}

void PtyHost::closePty() {
    // The held slave first: with the master gone last, the program's side sees the hang-up.
    closeFd(slaveHold_);
    closeFd(master_);
    device_.clear();
    outbound_.clear();
}

// Example: directory "ports" and number 3 give "ports/com3". The link is first made as
// "ports/com3.new" and then renamed over any existing link. Without a directory nothing is linked,
// and the call succeeds.
bool PtyHost::pointLink(std::string& error) {
    if (options_.portsDir.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options_.portsDir, ec);
    const std::string link =
        (fs::path(options_.portsDir) / ("com" + std::to_string(options_.portNumber))).string();
    const std::string temp = link + ".new";
    fs::remove(temp, ec);
    fs::create_symlink(device_, temp, ec);
    if (!ec) fs::rename(temp, link, ec);  // replaces an old link in one step
    if (ec) {
        error = link + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    link_ = link;
    return true;
}

// Takes mutex_, so callers must not hold it; a failed write on a full pipe loses nothing, since
// the bytes already in it wake the poll.
void PtyHost::wake() {
    std::lock_guard lock(mutex_);
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto n = ::write(wakeWrite_, &byte, 1);
    }
}

// When nothing is served, the debugger is powered down or up directly. Otherwise the request is
// posted for serve(), and this call blocks until serve() sets request_ back to None and notifies.
// It then copies serve()'s error text.
void PtyHost::runRequest(Request request, std::string* error) {
    std::unique_lock lock(mutex_);
    if (!running_ || stopping_) {
        // Nothing is served: only the debugger's power follows.
        if (request == Request::Unplug)
            debugger_.unplug();
        else
            debugger_.replug();
        return;
    }
    request_ = request;
    lock.unlock();
    wake();
    lock.lock();
    requestDone_.wait(lock, [this] { return request_ == Request::None; });
    if (error) *error = requestError_;
}

void PtyHost::unplug() {
    runRequest(Request::Unplug, nullptr);
}

bool PtyHost::replug(std::string& error) {
    error.clear();
    runRequest(Request::Replug, &error);
    return error.empty();
}

void PtyHost::serve() {
    for (;;) {
        int master = -1;
        int timeout = kIdlePollMs;
        {
            std::lock_guard lock(mutex_);
            // Requests are handled before the stop check, so a caller waiting in runRequest() is
            // released even while the host stops.
            if (request_ != Request::None) {
                requestError_.clear();
                if (request_ == Request::Unplug) {
                    // The device node goes with the adapter: a pseudo-terminal opened later
                    // may get the same number, and the path must not lead to it.
                    closePty();
                    if (!link_.empty()) {
                        std::error_code ec;
                        std::filesystem::remove(link_, ec);
                    }
                    debugger_.unplug();
                } else if (master_ < 0) {
                    if (openPty(requestError_) && pointLink(requestError_))
                        debugger_.replug();
                    else
                        closePty();
                }
                request_ = Request::None;
                requestDone_.notify_all();
            }
            if (stopping_) break;
            // Copied so poll() runs without the lock; after the poll it is compared with master_,
            // so a pty closed meanwhile by an unplug is not read.
            master = master_;
            timeout = pollTimeoutMs(steadyMs());
        }
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {master, POLLIN, 0}};
        const nfds_t count = master >= 0 ? 2 : 1;
        ::poll(fds, count, timeout);
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        {
            std::lock_guard lock(mutex_);
            if (count == 2 && master_ == master && (fds[1].revents & POLLIN))
                handleInput(steadyMs());
            flushDue(steadyMs());
        }
        // Outside mutex_, so a notifier may call the host's locking methods without deadlock.
        deliverNotes();
    }
}

// Bytes are taken to arrive back to back at the wire's byte time. With 10 bytes, a 1 ms byte time
// and an earlier command still arriving until now + 5 ms, this command ends at now + 15 ms, and
// the debugger is given that time.
void PtyHost::handleInput(double nowMs) {
    std::uint8_t buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return;
    const link::Bytes bytes(buf, buf + n);
    // With wire timing the command takes its time to arrive, whatever the pty did.
    const double start = std::max(nowMs, receivingUntilMs_);
    receivingUntilMs_ = start + static_cast<double>(n) * debugger_.wire().byteMs();
    for (const Chunk& c : debugger_.receive(bytes, receivingUntilMs_))
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            outbound_.push_back({c.dueMs(i), c.bytes[i]});
    if (!debugger_.plugged()) closePty();  // an unplug fault
}

void PtyHost::flushDue(double nowMs) {
    if (master_ < 0) return;
    link::Bytes due;
    while (!outbound_.empty() && outbound_.front().dueMs <= nowMs) {
        due.push_back(outbound_.front().byte);
        outbound_.pop_front();
    }
    // A full receive queue on the other side drops bytes, as an overrun adapter would.
    if (!due.empty()) [[maybe_unused]]
        const auto n = ::write(master_, due.data(), due.size());
}

// Sleeps until the first queued byte falls due: 12.3 ms ahead gives 13, an overdue byte gives 0,
// and an empty queue or anything past 200 ms gives 200.
int PtyHost::pollTimeoutMs(double nowMs) const {
    if (outbound_.empty()) return kIdlePollMs;
    return std::clamp(static_cast<int>(std::ceil(outbound_.front().dueMs - nowMs)), 0, kIdlePollMs);
}

// Notes are swapped out under mutex_ and handed on under notifierMutex_ alone, which setNotifier()
// also takes, so the notifier is not replaced mid-delivery.
void PtyHost::deliverNotes() {
    std::vector<std::string> notes;
    {
        std::lock_guard lock(mutex_);
        notes.swap(notes_);
    }
    if (notes.empty()) return;
    std::lock_guard lock(notifierMutex_);
    if (!notifier_) return;
    for (const auto& n : notes) notifier_(n);
}

void PtyHost::setNotifier(std::function<void(const std::string&)> notifier) {
    std::lock_guard lock(notifierMutex_);
    notifier_ = std::move(notifier);
}

// f runs with mutex_ held, so it must not call PtyHost methods that take that mutex again.
void PtyHost::withDebugger(const std::function<void(Debugger&)>& f) {
    std::lock_guard lock(mutex_);
    f(debugger_);
}

void PtyHost::setInput(double value) {
    withDebugger([value](Debugger& d) { d.board().setInput(value); });
}

void PtyHost::setSensorKind(SensorKind kind) {
    withDebugger([kind](Debugger& d) { d.board().setSensorKind(kind); });
}

void PtyHost::restoreFactoryBoard(SensorKind kind) {
    withDebugger([kind](Debugger& d) { d.board().restoreFactory(kind); });
}

void PtyHost::setBoardConnected(bool connected) {
    withDebugger([connected](Debugger& d) { d.setBoardConnected(connected); });
}

void PtyHost::setFault(Fault fault, double rate) {
    withDebugger([=](Debugger& d) { d.faults().setRate(fault, rate); });
}

void PtyHost::clearFaults() {
    withDebugger([](Debugger& d) { d.faults().clearRates(); });
}

void PtyHost::setFaultSettings(const FaultSettings& settings) {
    withDebugger([&settings](Debugger& d) { d.faults() = settings; });
}

void PtyHost::setWireTiming(const WireTiming& timing) {
    withDebugger([&timing](Debugger& d) { d.wire() = timing; });
}

void PtyHost::setSeed(unsigned seed) {
    withDebugger([seed](Debugger& d) { d.setSeed(seed); });
}

// Runs the command text straight through execute(), with no frame, faults or wire timing.
void PtyHost::powerCycleBoard() {
    withDebugger([](Debugger& d) { d.execute("POWER_OFF!"); });
}

BenchStatus PtyHost::status() const {
    std::lock_guard lock(mutex_);
    BenchStatus s;
    s.running = running_;
    // Counts as plugged only while the debugger is powered and a pty is open.
    s.plugged = debugger_.plugged() && master_ >= 0;
    s.boardConnected = debugger_.boardConnected();
    s.mode = debugger_.board().mode();
    s.dacCode = debugger_.board().outputCode();
    s.loopMa = debugger_.loopCurrentMa();
    s.input = debugger_.board().input();
    s.sensor = debugger_.board().sensor().kind;
    s.faults = debugger_.faults().describe();
    s.devicePath = device_;
    return s;
}

}  // namespace vantor::sim
