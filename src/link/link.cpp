#include "link/link.h"

#include <algorithm>
#include <vector>

#include "link/debugger_commands.h"
#include "link/reply_decoder.h"
#include "link/tables.h"

namespace vantor::link {

namespace {
// Input is checked at least this often while a reply is awaited.
constexpr int kPollSliceMs = 5;
// A malformed frame is sent again up to this many times.
constexpr int kMaxRetries = 5;
}  // namespace

Reply Link::send(std::string_view command, int timeoutMs) {
    const Reply reply = sendOnce(command, timeoutMs);
    if (exchanged_) exchanged_(command, reply);
    return reply;
}

Reply Link::sendOnce(std::string_view command, int timeoutMs) {
    if (port_ == nullptr) return Reply::failed(Failure::NoPort);
    if (!port_->isOpen()) {
        // Closed by a device error between two exchanges: as lost as during one.
        if (leftOpen_) lost();
        if (const auto failure = reopen(command)) return Reply::failed(*failure);
    }
    Reply reply = exchange(command, timeoutMs);
    leftOpen_ = port_->isOpen();
    return reply;
}

std::optional<Failure> Link::reopen(std::string_view command) {
    if (!port_->open()) return Failure::NoPort;
    stale_.clear();
    // A version query is its own proof, which its caller checks.
    if (!verifyOnOpen_ || command == kVersionCommand) return std::nullopt;
    const Reply version = exchange(kVersionCommand, kVersionTimeoutMs);
    if (version.ok() && version.payload() == kSupportedVersion) {
        verifyOnOpen_ = false;
        return std::nullopt;
    }
    if (port_->isOpen()) port_->close();
    tell(LinkEvent::NotTheDebugger);
    return Failure::NotTheDebugger;
}

Reply Link::lost() {
    stale_.clear();
    verifyOnOpen_ = true;
    leftOpen_ = false;
    tell(LinkEvent::PortLost);
    return Reply::failed(Failure::PortLost);
}

Reply Link::exchange(std::string_view command, int timeoutMs) {
    for (int retries = 0;;) {
        stale_.discard(port_->takeAll(), clock_.nowMs());  // late bytes of earlier replies
        // An earlier frame that has begun to arrive is let finish before the command goes out:
        // its rest must not mix with the new reply.
        while (stale_.awaitingRest(clock_.nowMs())) {
            waitForInputSlice();
            if (!port_->isOpen()) return lost();
            stale_.discard(port_->takeAll(), clock_.nowMs());
        }
        const std::vector<int> keys = stale_.drawableKeys();
        const int drawn = std::clamp(random_.draw(static_cast<int>(keys.size())), 0,
                                     static_cast<int>(keys.size()) - 1);
        const std::uint8_t key = LinkKeyTable[static_cast<std::size_t>(keys[drawn])];
        const auto bytes = scrambleCommand(command, key);
        if (!bytes) return Reply::failed(Failure::Unsendable);

        AttemptInput input(stale_, LinkOffsetTable[key]);
        port_->write(*bytes);
        port_->waitSent();
        // A port that closed itself on a device error (an unplugged adapter) cannot answer.
        if (!port_->isOpen()) return lost();

        const std::int64_t t0 = clock_.nowMs();
        for (;;) {
            waitForInputSlice();
            if (port_->bytesWaiting() > 0 && !input.feed(port_->takeAll(), clock_.nowMs())) {
                input.gaveUp(AttemptInput::Ending::Unreadable);
                return Reply::failed(Failure::BadChecksum);
            }
            if (input.complete()) break;
            if (!port_->isOpen()) return lost();
            if (clock_.nowMs() - t0 > timeoutMs) {
                input.gaveUp(AttemptInput::Ending::TimedOut);
                tell(LinkEvent::TimedOut);
                return Reply::failed(Failure::TimedOut);
            }
        }

        const FrameCheck check = checkFrame(input.text());
        switch (check.verdict) {
            case FrameCheck::Payload:
                input.answered();
                return Reply::payload(check.payload);
            case FrameCheck::ChecksumMismatch:
            case FrameCheck::Fault:
                input.gaveUp(AttemptInput::Ending::Unreadable);
                return Reply::failed(Failure::BadChecksum);
            case FrameCheck::Malformed:
                ++retries;
                tell(LinkEvent::MalformedFrame);
                if (retries > kMaxRetries) return Reply::failed(Failure::MalformedFrames);
                break;
        }
    }
}

void Link::waitForInputSlice() {
    if (port_->bytesWaiting() > 0) return;
    const std::int64_t before = clock_.nowMs();
    if (port_->waitForInput(kPollSliceMs)) return;
    // A port that returns early without input (a lost device) must not make us spin.
    const std::int64_t spent = clock_.nowMs() - before;
    if (spent < kPollSliceMs) clock_.sleepMs(static_cast<int>(kPollSliceMs - spent));
}

}  // namespace vantor::link
