#include "link/link.h"

#include <algorithm>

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
    if (!port_->isOpen() && !port_->open()) return kErr;

    for (int retries = 0;;) {
        const int index = std::clamp(random_.draw(KeyDrawCount), 0, KeyDrawCount - 1);
        const std::uint8_t key = LinkKeyTable[static_cast<std::size_t>(index)];
        const auto bytes = scrambleCommand(command, key);
        if (!bytes) return kErr;

        port_->takeAll();  // late bytes of an earlier reply
        port_->write(*bytes);
        port_->waitSent();
        // A port that closed itself on a device error (an unplugged adapter) cannot answer.
        if (!port_->isOpen()) return kErr;

        ReplyDecoder decoder(LinkOffsetTable[key]);
        const std::int64_t t0 = clock_.nowMs();
        for (;;) {
            waitForInputSlice();
            if (port_->bytesWaiting() > 0 && !decoder.feed(port_->takeAll())) return kErr;
            if (decoder.complete()) break;
            if (!port_->isOpen()) return kErr;
            if (clock_.nowMs() - t0 > commdelay) {
                status_.setStatus(kStatusTimeout);
                return kErr;
            }
        }

        const FrameCheck check = checkFrame(decoder.text());
        switch (check.verdict) {
            case FrameCheck::Payload:
                return check.payload;
            case FrameCheck::ChecksumMismatch:
            case FrameCheck::Fault:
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
