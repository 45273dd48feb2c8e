#include "link/link.h"

#include <algorithm>
#include <vector>

#include "link/reply_decoder.h"
#include "link/tables.h"

namespace vantor::link {

namespace {
// Input is checked at least this often while a reply is awaited.
constexpr int kPollSliceMs = 5;
// A malformed frame is sent again up to this many times.
constexpr int kMaxRetries = 5;
}  // namespace

std::string Link::Comm_Send(std::string_view command, std::int32_t commdelay) {
    if (port_ == nullptr) return kErr;
    if (!port_->isOpen() && !reopen(command)) return kErr;
    return exchange(command, commdelay);
}

bool Link::reopen(std::string_view command) {
    if (!port_->open()) return false;
    stale_.clear();
    // A version query is its own proof, which its caller checks.
    if (!verifyOnOpen_ || command == kVersionCommand) return true;
    if (exchange(kVersionCommand, kVersionTimeoutMs) == kSupportedVersion) {
        verifyOnOpen_ = false;
        return true;
    }
    if (port_->isOpen()) port_->close();
    status_.setStatus(kStatusNotTheDebugger);
    return false;
}

std::string Link::lost() {
    stale_.clear();
    verifyOnOpen_ = true;
    if (portLost_) portLost_();
    return kErr;
}

std::string Link::exchange(std::string_view command, std::int32_t commdelay) {
    for (int retries = 0;;) {
        stale_.discard(port_->takeAll());  // late bytes of earlier replies
        const std::vector<int> keys = stale_.drawableKeys();
        const int drawn = std::clamp(random_.draw(static_cast<int>(keys.size())), 0,
                                     static_cast<int>(keys.size()) - 1);
        const std::uint8_t key = LinkKeyTable[static_cast<std::size_t>(keys[drawn])];
        const auto bytes = scrambleCommand(command, key);
        if (!bytes) return kErr;

        AttemptInput input(stale_, LinkOffsetTable[key]);
        port_->write(*bytes);
        port_->waitSent();
        // A port that closed itself on a device error (an unplugged adapter) cannot answer.
        if (!port_->isOpen()) return lost();

        const std::int64_t t0 = clock_.nowMs();
        for (;;) {
            waitForInputSlice();
            if (port_->bytesWaiting() > 0 && !input.feed(port_->takeAll())) {
                input.gaveUp(AttemptInput::Ending::Unreadable);
                return kErr;
            }
            if (input.complete()) break;
            if (!port_->isOpen()) return lost();
            if (clock_.nowMs() - t0 > commdelay) {
                input.gaveUp(AttemptInput::Ending::TimedOut);
                status_.setStatus(kStatusTimeout);
                return kErr;
            }
        }

        const FrameCheck check = checkFrame(input.text());
        switch (check.verdict) {
            case FrameCheck::Payload:
                input.answered();
                return check.payload;
            case FrameCheck::ChecksumMismatch:
            case FrameCheck::Fault:
                input.gaveUp(AttemptInput::Ending::Unreadable);
                return kErr;
            case FrameCheck::Malformed:
                ++retries;
                status_.setStatus(kStatusMalformed);
                if (retries > kMaxRetries) return kErr;
                break;
        }
    }
}

std::string Link::PC_COMMAND(std::string_view command, std::int32_t chao) {
    return Comm_Send(composeCommand(command), chao);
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
