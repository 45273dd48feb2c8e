// The reply decoder fed in chunks split at arbitrary places, with any expected offset: either
// arbitrary bytes, decoded as the device's arithmetic gives them, or a correct reply frame,
// which must decode to itself however it is split.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "link/frame.h"
#include "link/reply_decoder.h"
#include "link/tables.h"

using namespace vantor::link;

namespace {

std::vector<Bytes> cut(const Bytes& bytes, std::vector<std::size_t> cuts) {
    for (auto& c : cuts) c %= bytes.size() + 1;
    std::sort(cuts.begin(), cuts.end());
    std::vector<Bytes> chunks;
    std::size_t start = 0;
    for (std::size_t c : cuts) {
        chunks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                            bytes.begin() + static_cast<std::ptrdiff_t>(c));
        start = c;
    }
    chunks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    return chunks;
}

// Feeds every chunk until one is refused; false when one was.
bool feedAll(ReplyDecoder& decoder, const std::vector<Bytes>& chunks) {
    for (const auto& chunk : chunks) {
        const std::size_t before = decoder.text().size();
        if (!decoder.feed(chunk)) return false;
        FUZZ_CHECK(decoder.text().size() == before + chunk.size());
    }
    return true;
}

// What a decoded text amounts to, checked against its own characters.
void checkVerdict(const std::string& text) {
    const FrameCheck check = checkFrame(text);
    switch (check.verdict) {
        case FrameCheck::Fault:
            FUZZ_CHECK(text.size() < 4);
            break;
        case FrameCheck::ChecksumMismatch:
            FUZZ_CHECK(text.size() >= 3);
            FUZZ_CHECK(text.substr(text.size() - 3, 2) != replyChecksum(text));
            break;
        case FrameCheck::Malformed:
            FUZZ_CHECK(text.front() != ReplyOpen);
            FUZZ_CHECK(text.substr(text.size() - 3, 2) == replyChecksum(text));
            break;
        case FrameCheck::Payload:
            FUZZ_CHECK(text.size() >= 4 && text.front() == ReplyOpen);
            FUZZ_CHECK(check.payload == text.substr(1, text.size() - 4));
            if (text.back() == ReplyClose) FUZZ_CHECK(replyFrame(check.payload) == text);
            break;
    }
}

// Arbitrary bytes: the offset comes from the first byte of the first chunk that has one when
// it is "{" less 0..9, else it is the expected one; each byte gets the running offset added.
void checkArbitrary(std::uint8_t expected, const Bytes& bytes, const std::vector<Bytes>& chunks) {
    ReplyDecoder decoder(expected);
    const bool fed = feedAll(decoder, chunks);

    unsigned offset = expected;
    if (!bytes.empty() && bytes[0] <= ReplyOpen && ReplyOpen - bytes[0] <= 9)
        offset = static_cast<unsigned>(ReplyOpen - bytes[0]);
    std::string model;
    bool ok = true;
    for (const std::uint8_t b : bytes) {
        if (b + offset > 255 || offset >= 255) {
            ok = false;
            break;
        }
        model += static_cast<char>(b + offset);
        ++offset;
    }
    FUZZ_CHECK(fed == ok);
    // A refused chunk may leave part of itself decoded; the exchange gives up at once anyway.
    if (fed) FUZZ_CHECK(decoder.text() == model);
    FUZZ_CHECK(decoder.complete() ==
               (!decoder.text().empty() && decoder.text().back() == ReplyClose));
    checkVerdict(decoder.text());
}

// A correct reply with offset 0..9 decodes to its frame at every split and whatever offset
// was expected, unless the device's 8-bit arithmetic could not carry it.
void checkHonest(std::uint8_t expected, const std::string& payload,
                 const std::vector<std::size_t>& cuts) {
    const std::uint8_t offset = static_cast<std::uint8_t>(expected % 10);
    const std::string frame = replyFrame(payload);
    bool carried = true;
    for (std::size_t p = 0; p < frame.size(); ++p)
        if (static_cast<unsigned char>(frame[p]) < offset + p || offset + p >= 255) carried = false;

    ReplyDecoder decoder(expected);
    const bool fed = feedAll(decoder, cut(scrambleReply(payload, offset), cuts));
    FUZZ_CHECK(fed == carried);
    if (!fed) return;
    FUZZ_CHECK(decoder.text() == frame);
    FUZZ_CHECK(decoder.complete());
    const FrameCheck check = checkFrame(decoder.text());
    FUZZ_CHECK(check.verdict == FrameCheck::Payload);
    FUZZ_CHECK(check.payload == payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto expected = input.ConsumeIntegral<std::uint8_t>();
    const bool honest = input.ConsumeBool();
    std::vector<std::size_t> cuts(input.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (auto& c : cuts) c = input.ConsumeIntegral<std::uint16_t>();
    const Bytes bytes = input.ConsumeRemainingBytes<std::uint8_t>();

    if (honest)
        checkHonest(expected, std::string(bytes.begin(), bytes.end()), cuts);
    else
        checkArbitrary(expected, bytes, cut(bytes, cuts));
    return 0;
}
