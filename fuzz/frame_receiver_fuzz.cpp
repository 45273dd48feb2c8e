// The simulated debugger's frame receiver on arbitrary bytes arriving in arbitrary chunks and
// at arbitrary times: it hands out only whole command frames, the same ones however the bytes
// were split, and still takes a clean frame after a silence.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "link/frame.h"
#include "link/tables.h"
#include "sim/frame_receiver.h"

using namespace vantor::link;
using vantor::sim::FrameReceiver;

namespace {

constexpr double kSilenceMs = 50.0;

struct Arrival {
    Bytes bytes;
    double atMs;
};

void checkFrames(const std::vector<Bytes>& frames) {
    for (const auto& frame : frames) {
        FUZZ_CHECK(frame.size() >= 2 && frame.size() <= 255);
        const auto command = unscrambleCommand(frame);
        FUZZ_CHECK(command.has_value());
        for (const char c : command->command) FUZZ_CHECK(c >= 2);  // 7-bit text, no controls 0, 1
        const auto again = scrambleCommand(command->command, command->key);
        FUZZ_CHECK(again && *again == frame);
    }
}

void append(std::vector<Bytes>& to, const std::vector<Bytes>& frames) {
    to.insert(to.end(), frames.begin(), frames.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto key = input.ConsumeIntegralInRange<std::uint8_t>(
        0, static_cast<std::uint8_t>(LinkOffsetTable.size() - 1));
    std::string clean = input.ConsumeRandomLengthString(64);
    for (char& c : clean) c = static_cast<char>(2 + static_cast<unsigned char>(c) % 0x7E);

    std::vector<Arrival> arrivals;
    double now = 0;
    Bytes all;
    while (input.remaining_bytes() > 0) {
        now += input.ConsumeIntegralInRange(0, 80);
        Arrival a{input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 48)), now};
        all.insert(all.end(), a.bytes.begin(), a.bytes.end());
        arrivals.push_back(std::move(a));
    }

    // At their own times.
    FrameReceiver timed(kSilenceMs);
    std::size_t handedOut = 0;
    for (const auto& a : arrivals) {
        const auto frames = timed.push(a.bytes, a.atMs);
        checkFrames(frames);
        for (const auto& f : frames) handedOut += f.size();
    }
    FUZZ_CHECK(handedOut + timed.pending() <= all.size());

    // Without gaps the split does not matter: chunk by chunk as all at once.
    FrameReceiver chunked(kSilenceMs);
    std::vector<Bytes> chunkedFrames;
    for (const auto& a : arrivals) append(chunkedFrames, chunked.push(a.bytes, 0));
    FrameReceiver whole(kSilenceMs);
    const auto wholeFrames = whole.push(all, 0);
    checkFrames(wholeFrames);
    FUZZ_CHECK(chunkedFrames == wholeFrames);
    FUZZ_CHECK(chunked.pending() == whole.pending());

    // After a silence, whatever was left over is gone and a clean frame comes through alone.
    const auto frame = scrambleCommand(clean, key);
    if (frame) {
        const auto after = timed.push(*frame, now + kSilenceMs + 1);
        FUZZ_CHECK(after.size() == 1 && after[0] == *frame);
        FUZZ_CHECK(timed.pending() == 0);
    }
    return 0;
}
