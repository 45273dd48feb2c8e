// Whole exchanges (of commands as given and as composed from the dash form) against a debugger
// whose answers come from the fuzz input: silence, a correct reply split and timed at will, a
// wrong checksum, a late reply, stray bytes before a reply, or arbitrary bytes. Time is a
// FakeClock, so no real time passes. Every exchange must end with a verdict that fits what the
// debugger sent.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/random_source.h"
#include "fuzz_check.h"
#include "link/frame.h"
#include "link/link.h"
#include "link/tables.h"
#include "scripted_port.h"

using namespace vantor;
using namespace vantor::link;
using vantor::link::testing::ScriptedPort;

namespace {

constexpr std::array<const char*, 10> kCommands = {
    "VER",         "AVS_MA0", "POWER_OFF!",    "OWIR-0C-03", "OWIW-FF-3-2-2-3-7",
    "OWIRA=12N=3", "A_ADP",   "W_A_ADL=123.5", "A_V_SAVE!",  "OWIR-00-03",
};

// What an attempt must end in, when the debugger's answer decides it.
enum class Outcome { Unknown, Payload, Timeout, QuietErr, Malformed };

struct Attempt {
    std::uint8_t key = 0;
    Outcome expected = Outcome::Unknown;
    std::string payload;
};

// Records which key index each attempt drew.
class RecordingRandom final : public RandomSource {
  public:
    explicit RecordingRandom(std::vector<int> values) : inner_(std::move(values)) {}
    int draw(int n) override {
        drawn.push_back(inner_.draw(n));
        return drawn.back();
    }
    std::vector<int> drawn;

  private:
    SequenceRandomSource inner_;
};

// The debugger: answers each frame written to the port as the fuzz input says.
class Peer {
  public:
    Peer(FuzzedDataProvider& input, FakeClock& clock, ScriptedPort& port)
        : input_(input), clock_(clock), port_(port) {}

    void start(std::string command, std::int32_t commdelay) {
        command_ = std::move(command);
        commdelay_ = commdelay;
        attempts.clear();
    }

    void onWrite(const Bytes& bytes) {
        // The frame of the command with the key its first byte carries (a code-1 character in
        // the command would stop unscrambling short, so the frame is rebuilt instead).
        FUZZ_CHECK(!bytes.empty() && bytes[0] >= CommandOpen);
        const auto key = static_cast<std::uint8_t>(bytes[0] - CommandOpen);
        FUZZ_CHECK(scrambleCommand(command_, key) == bytes);
        Attempt attempt;
        attempt.key = key;
        // Bytes of an earlier answer still on their way make this one's verdict open. (A frame
        // an earlier attempt broke off is let finish, or given up, before the command goes.)
        const bool clean = lastArrival <= clock_.nowMs();
        const std::uint8_t offset = LinkOffsetTable[attempt.key];
        const std::int64_t onTime = std::max<std::int64_t>(commdelay_, 0);

        switch (input_.ConsumeIntegralInRange(0, 6)) {
            case 0:  // silence
                attempt.expected = Outcome::Timeout;
                break;
            case 1: {  // a correct reply, complete in time
                attempt.payload = payloadText();
                const std::string frame = replyFrame(attempt.payload);
                attempt.expected = carried(frame, offset) ? Outcome::Payload : Outcome::QuietErr;
                schedule(scrambleReplyText(frame, offset), 0, onTime);
                break;
            }
            case 2: {  // a wrong checksum
                std::string frame = replyFrame(payloadText());
                char& digit = frame[frame.size() - 3 + (input_.ConsumeBool() ? 1 : 0)];
                const std::string hex = "0123456789ABCDEF";
                digit =
                    hex[(hex.find(digit) + 1 + input_.ConsumeIntegralInRange<std::size_t>(0, 14)) %
                        16];
                attempt.expected = Outcome::QuietErr;
                schedule(scrambleReplyText(frame, offset), 0, onTime);
                break;
            }
            case 3: {  // a correct reply that starts after the time-out
                const std::string frame = replyFrame(payloadText());
                attempt.expected = Outcome::Timeout;
                schedule(scrambleReplyText(frame, offset), onTime + 6, onTime + 200);
                break;
            }
            case 4: {  // stray bytes before a correct reply
                Bytes stray =
                    input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange(1, 4));
                const Bytes reply = scrambleReply(payloadText(), offset);
                stray.insert(stray.end(), reply.begin(), reply.end());
                schedule(stray, 0, onTime);
                break;
            }
            case 5: {  // a frame whose checksum holds but which does not start with "{"
                const std::string frame = malformedFrame(offset);
                attempt.expected = carried(frame, offset) ? Outcome::Malformed : Outcome::QuietErr;
                schedule(scrambleReplyText(frame, offset), 0, onTime);
                break;
            }
            default:  // anything at all
                schedule(input_.ConsumeBytes<std::uint8_t>(input_.ConsumeIntegralInRange(0, 64)), 0,
                         onTime + 20);
                break;
        }
        if (!clean) attempt.expected = Outcome::Unknown;
        attempts.push_back(std::move(attempt));
    }

    std::vector<Attempt> attempts;
    std::int64_t lastArrival = std::numeric_limits<std::int64_t>::min();

  private:
    // A payload that cannot end the frame early.
    std::string payloadText() {
        std::string payload = input_.ConsumeRandomLengthString(40);
        std::erase(payload, ReplyClose);
        return payload;
    }

    // Stray characters before the frame's text, with a checksum that counts them: the text
    // decodes with the expected offset as long as its first byte does not look like "{".
    std::string malformedFrame(unsigned offset) {
        std::string text(1, static_cast<char>(input_.ConsumeIntegral<std::uint8_t>()));
        const auto lead = static_cast<unsigned char>(text[0]);
        const unsigned firstByte = (lead - offset) & 0xFF;
        if (lead == ReplyOpen || lead == ReplyClose ||
            (firstByte + 9 >= static_cast<unsigned>(ReplyOpen) &&
             firstByte <= static_cast<unsigned>(ReplyOpen)))
            text[0] = 'a';
        if (input_.ConsumeBool()) text += ReplyOpen;
        text += payloadText();
        std::string frame = text + "00" + ReplyClose;
        frame.replace(frame.size() - 3, 2, replyChecksum(frame));
        return frame;
    }

    // Whether the debugger's 8-bit arithmetic carries the frame with this offset.
    static bool carried(const std::string& frame, unsigned offset) {
        for (std::size_t p = 0; p < frame.size(); ++p)
            if (static_cast<unsigned char>(frame[p]) < offset + p || offset + p >= 255)
                return false;
        return true;
    }

    // The bytes in up to four chunks, arriving in order between `fromMs` and `toMs` from now.
    void schedule(const Bytes& bytes, std::int64_t fromMs, std::int64_t toMs) {
        std::vector<std::size_t> cuts(input_.ConsumeIntegralInRange<std::size_t>(0, 3));
        for (auto& c : cuts) c = input_.ConsumeIntegralInRange<std::size_t>(0, bytes.size());
        std::sort(cuts.begin(), cuts.end());
        cuts.push_back(bytes.size());
        std::int64_t at = fromMs;
        std::size_t start = 0;
        for (const std::size_t c : cuts) {
            at = input_.ConsumeIntegralInRange<std::int64_t>(at, std::max(at, toMs));
            port_.arriveIn(at, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(c)));
            lastArrival = std::max(lastArrival, clock_.nowMs() + at);
            start = c;
        }
    }

    FuzzedDataProvider& input_;
    FakeClock& clock_;
    ScriptedPort& port_;
    std::string command_;
    std::int32_t commdelay_ = 0;
};

bool sendableWithKeyIndex(const std::string& command, int index) {
    return scrambleCommand(command, LinkKeyTable[static_cast<std::size_t>(index)]).has_value();
}

// The verdict of one exchange against the attempts the debugger saw.
// `allKeys`: every key was free to draw (no exchange had failed since the last good reply),
// so a draw is an index into the whole key table.
void checkExchange(const std::string& command, const std::string& result,
                   const std::vector<Attempt>& attempts, const std::vector<int>& draws,
                   const std::vector<LinkEvent>& statuses, bool couldOpen, bool allKeys) {
    const std::size_t n = attempts.size();
    if (!couldOpen) {
        FUZZ_CHECK(result == kErr && n == 0 && draws.empty() && statuses.empty());
        return;
    }
    FUZZ_CHECK(n <= 6);
    FUZZ_CHECK(draws.size() == n || draws.size() == n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (allKeys)
            FUZZ_CHECK(attempts[i].key == LinkKeyTable[static_cast<std::size_t>(draws[i])]);
        else
            FUZZ_CHECK(std::find(LinkKeyTable.begin(), LinkKeyTable.begin() + KeyDrawCount,
                                 attempts[i].key) != LinkKeyTable.begin() + KeyDrawCount);
        // A decided attempt ends the exchange.
        if (i + 1 < n)
            FUZZ_CHECK(attempts[i].expected == Outcome::Unknown ||
                       attempts[i].expected == Outcome::Malformed);
    }
    // Every attempt but the last one was a malformed frame.
    for (std::size_t i = 0; i + 1 < n && i < statuses.size(); ++i)
        FUZZ_CHECK(statuses[i] == LinkEvent::MalformedFrame);

    if (draws.size() == n + 1) {
        // The frame could not be built with the key drawn last: nothing more was sent.
        if (allKeys) FUZZ_CHECK(!sendableWithKeyIndex(command, draws.back()));
        FUZZ_CHECK(result == kErr);
        FUZZ_CHECK(statuses.size() == n);
        for (const auto& s : statuses) FUZZ_CHECK(s == LinkEvent::MalformedFrame);
        if (n > 0)
            FUZZ_CHECK(attempts.back().expected == Outcome::Unknown ||
                       attempts.back().expected == Outcome::Malformed);
        return;
    }
    FUZZ_CHECK(n >= 1);
    FUZZ_CHECK(statuses.size() == n - 1 || statuses.size() == n);
    if (statuses.size() == n) {
        FUZZ_CHECK(result == kErr);
        FUZZ_CHECK(statuses.back() == LinkEvent::TimedOut ||
                   (statuses.back() == LinkEvent::MalformedFrame && n == 6));
    }
    switch (attempts.back().expected) {
        case Outcome::Unknown:
            break;
        case Outcome::Payload:
            FUZZ_CHECK(result == attempts.back().payload);
            FUZZ_CHECK(statuses.size() == n - 1);
            break;
        case Outcome::Timeout:
            FUZZ_CHECK(result == kErr);
            FUZZ_CHECK(statuses.size() == n && statuses.back() == LinkEvent::TimedOut);
            break;
        case Outcome::QuietErr:
            FUZZ_CHECK(result == kErr);
            FUZZ_CHECK(statuses.size() == n - 1);
            break;
        case Outcome::Malformed:  // only the sixth malformed frame ends the exchange
            FUZZ_CHECK(result == kErr && n == 6);
            FUZZ_CHECK(statuses.size() == n && statuses.back() == LinkEvent::MalformedFrame);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<int> draws(input.ConsumeIntegralInRange<std::size_t>(1, 8));
    for (auto& d : draws) d = input.ConsumeIntegral<std::uint8_t>();

    FakeClock clock;
    RecordingRandom random(std::move(draws));
    std::vector<LinkEvent> events;
    ScriptedPort port(clock);
    port.canOpen = input.ConsumeIntegralInRange(0, 15) != 0;
    Link link(clock, random, &port);
    link.setEventHandler([&events](LinkEvent event) { events.push_back(event); });
    bool allKeys = true;
    Peer peer(input, clock, port);
    port.setResponder([&peer](ScriptedPort&, const Bytes& bytes) { peer.onWrite(bytes); });

    const int exchanges = input.ConsumeIntegralInRange(1, 3);
    for (int e = 0; e < exchanges; ++e) {
        const bool compose = input.ConsumeBool();
        const std::string text =
            input.ConsumeBool()
                ? std::string(
                      kCommands[input.ConsumeIntegralInRange<std::size_t>(0, kCommands.size() - 1)])
                : input.ConsumeRandomLengthString(300);
        const auto commdelay = input.ConsumeIntegralInRange<std::int32_t>(-10, 1000);
        const std::string sent = compose ? composeCommand(text) : text;

        peer.start(sent, commdelay);
        const std::size_t statusBefore = events.size();
        const std::size_t drawsBefore = random.drawn.size();
        const bool couldOpen = port.isOpen() || port.canOpen;
        const Reply reply = link.send(sent, commdelay);
        const std::string result = reply.shown();

        const std::vector<int> drawn(
            random.drawn.begin() + static_cast<std::ptrdiff_t>(drawsBefore), random.drawn.end());
        const std::vector<LinkEvent> statuses(
            events.begin() + static_cast<std::ptrdiff_t>(statusBefore), events.end());
        checkExchange(sent, result, peer.attempts, drawn, statuses, couldOpen, allKeys);
        // A failed exchange may leave its reply to come: the next ones avoid its key.
        allKeys = reply.ok();

        // Late bytes either arrive before the next exchange, which must discard them, or
        // while it runs.
        if (input.ConsumeBool() && peer.lastArrival > clock.nowMs())
            clock.advance(peer.lastArrival - clock.nowMs());
    }
    return 0;
}
