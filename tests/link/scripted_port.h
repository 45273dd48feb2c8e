#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "link/frame.h"
#include "link/serial_port.h"
#include "link/tables.h"

namespace vantor::link::testing {

// The bytes a debugger sends for a decoded reply text when it received `key`.
inline Bytes replyBytes(std::string_view frameText, std::uint8_t key) {
    return scrambleReplyText(frameText, LinkOffsetTable[key]);
}

// A serial port driven by a script on a FakeClock: bytes are scheduled to arrive at given
// clock times, and waiting for input moves the clock up to the next arrival.
class ScriptedPort final : public SerialPort {
  public:
    // Called for every write with the bytes written; it may schedule the answer.
    using Responder = std::function<void(ScriptedPort&, const Bytes&)>;

    explicit ScriptedPort(FakeClock& clock) : clock_(clock) {}

    void setResponder(Responder responder) { responder_ = std::move(responder); }

    // Bytes that arrive `delayMs` from now.
    void arriveIn(std::int64_t delayMs, Bytes bytes) {
        const Chunk chunk{clock_.nowMs() + delayMs, std::move(bytes)};
        const auto at = std::upper_bound(pending_.begin(), pending_.end(), chunk.atMs,
                                         [](std::int64_t t, const Chunk& c) { return t < c.atMs; });
        pending_.insert(at, chunk);
    }
    // A reply text split into chunks at the given positions, the first arriving after
    // `delayMs` and each further one `gapMs` after the one before.
    void replyIn(std::int64_t delayMs, const Bytes& bytes,
                 const std::vector<std::size_t>& splits = {}, std::int64_t gapMs = 3) {
        std::size_t start = 0;
        std::int64_t when = delayMs;
        for (std::size_t cut : splits) {
            arriveIn(when, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
            start = cut;
            when += gapMs;
        }
        arriveIn(when, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end()));
    }

    // The device goes away `delayMs` from now; the port then closes itself, as a real port
    // does on a device error, and what had not arrived by then is lost.
    void loseIn(std::int64_t delayMs) { lostAtMs_ = clock_.nowMs() + delayMs; }

    bool open() override {
        ++opens;
        open_ = canOpen;
        return open_;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }

    Bytes takeAll() override {
        deliver();
        events.push_back("takeAll");
        return std::exchange(buffer_, {});
    }
    void write(const Bytes& bytes) override {
        events.push_back("write");
        written.push_back(bytes);
        if (responder_) responder_(*this, bytes);
    }
    void waitSent() override { events.push_back("waitSent"); }
    std::size_t bytesWaiting() override {
        deliver();
        return buffer_.size();
    }
    bool waitForInput(int maxMs) override {
        deliver();
        if (!buffer_.empty()) return true;
        if (maxMs <= 0) return false;
        const std::int64_t limit = clock_.nowMs() + maxMs;
        if (!pending_.empty() && pending_.front().atMs <= limit) {
            clock_.advance(std::max<std::int64_t>(0, pending_.front().atMs - clock_.nowMs()));
            deliver();
            return true;
        }
        clock_.advance(maxMs);
        return false;
    }
    std::string name() const override { return "scripted"; }

    // The commands written so far, unscrambled (nullopt for bytes that are no frame).
    std::vector<std::optional<ReceivedCommand>> commands() const {
        std::vector<std::optional<ReceivedCommand>> out;
        for (const auto& w : written) out.push_back(unscrambleCommand(w));
        return out;
    }

    bool canOpen = true;
    int opens = 0;
    std::vector<Bytes> written;
    std::vector<std::string> events;

  private:
    struct Chunk {
        std::int64_t atMs;
        Bytes bytes;
    };
    // Moves every chunk that has arrived by now into the receive buffer (only while open).
    void deliver() {
        const auto lost = [this](std::int64_t atMs) { return lostAtMs_ && *lostAtMs_ <= atMs; };
        while (!pending_.empty() && pending_.front().atMs <= clock_.nowMs()) {
            if (lost(pending_.front().atMs)) loseDevice();
            if (open_)
                buffer_.insert(buffer_.end(), pending_.front().bytes.begin(),
                               pending_.front().bytes.end());
            pending_.erase(pending_.begin());
        }
        if (lost(clock_.nowMs())) loseDevice();
    }
    void loseDevice() {
        open_ = false;
        buffer_.clear();
        lostAtMs_.reset();
    }

    FakeClock& clock_;
    Responder responder_;
    std::vector<Chunk> pending_;
    Bytes buffer_;
    bool open_ = false;
    std::optional<std::int64_t> lostAtMs_;
};

// A responder that plays a debugger: decodes each command and answers with the decoded reply
// text the handler gives (a whole frame text such as "{OK7F}"), after `delayMs`; no answer
// when the handler gives nullopt.
using FrameHandler = std::function<std::optional<std::string>(const std::string& command)>;
inline ScriptedPort::Responder debugger(FrameHandler handler, std::int64_t delayMs = 2) {
    return [handler = std::move(handler), delayMs](ScriptedPort& port, const Bytes& bytes) {
        const auto received = unscrambleCommand(bytes);
        if (!received) return;
        const auto text = handler(received->command);
        if (text) port.arriveIn(delayMs, replyBytes(*text, received->key));
    };
}

// The same with payloads: every answer goes out in a correct frame.
using PayloadHandler = std::function<std::optional<std::string>(const std::string& command)>;
inline ScriptedPort::Responder payloadDebugger(PayloadHandler handler, std::int64_t delayMs = 2) {
    return debugger(
        [handler = std::move(handler)](const std::string& command) -> std::optional<std::string> {
            const auto payload = handler(command);
            if (!payload) return std::nullopt;
            return replyFrame(*payload);
        },
        delayMs);
}

}  // namespace vantor::link::testing
