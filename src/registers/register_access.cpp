/*
 * Moves register values between the board and the RegisterImage. Each writer first encodes into
 * the image, then writeImageBytes sends those image bytes as one OneWireWrite; readFour parses the
 * board's reply and copies it into the image only when the whole reply is valid. boardBytes_ and
 * boardKnown_ track what the board is known to hold. learn updates them after each successful read
 * and each accepted write, and marks bytes unknown after a write the board did not accept. From
 * that knowledge writeImageBytes fills the "before" part of the AcceptedWrite it passes to the
 * observer. Commands take the same path: staged at image 255..258, then written from register
 * 0xFF.
 */
#include "registers/register_access.h"

#include <bit>

#include "text/number_text.h"

namespace vantor::registers {

namespace {

// The largest register address; the image runs three bytes further for command staging.
constexpr int kMaxAddress = 255;

// Writes of `width` bytes at `index` must stay on a register address and inside the image.
bool fitsImage(int index, int width) {
    // Address 255 with width 4 ends at 259, within kSize 301; this is what lets the four-byte
    // command at 0xFF pass.
    return index >= 0 && index <= kMaxAddress && index + width <= RegisterImage::kSize;
}

// Most significant byte first: 0x1234 with width 2 stores 0x12 and then 0x34, and any bits above
// the lowest `width` bytes are dropped.
void storeBigEndian(RegisterImage& image, int index, std::uint32_t bits, int width) {
    for (int k = 0; k < width; ++k)
        image[index + k] = static_cast<std::uint8_t>(bits >> (8 * (width - 1 - k)));
}

link::Reply outsideTheImage() {
    return link::Reply::failed(link::Failure::Unsendable);
}

}  // namespace

// "12 0 255 7" parses; a doubled, leading or trailing space fails, and so does "256". The check
// inside the digit loop also stops long digit runs before `value` can overflow. Leading zeros are
// accepted: "007" gives 7.
std::optional<std::array<std::uint8_t, 4>> parseReadReply(std::string_view reply) {
    std::array<std::uint8_t, 4> out{};
    std::size_t pos = 0;
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k > 0) {
            if (pos >= reply.size() || reply[pos] != ' ') return std::nullopt;
            ++pos;
        }
        const std::size_t start = pos;
        unsigned value = 0;
        while (pos < reply.size() && reply[pos] >= '0' && reply[pos] <= '9') {
            value = value * 10 + static_cast<unsigned>(reply[pos] - '0');
            if (value > 255) return std::nullopt;
            ++pos;
        }
        if (pos == start) return std::nullopt;
        out[k] = static_cast<std::uint8_t>(value);
    }
    if (pos != reply.size()) return std::nullopt;
    return out;
}

link::Reply RegisterAccess::writeImageBytes(int address, int count) {
    // A refused range returns the Unsendable failure without sending anything.
    if (count < 1 || count > 4 || !fitsImage(address, count)) return outsideTheImage();
    OneWireWrite write{static_cast<std::uint8_t>(address), {}};
    for (int k = 0; k < count; ++k) write.bytes.push_back(image_[address + k]);
    const link::Reply reply = link_.send(wireForm(write), kWriteTimeoutMs);
    if (!reply.accepted()) {
        // The board may or may not have taken it.
        learn(address, count, false);
        return reply;
    }
    AcceptedWrite accepted{address, {}, write.bytes};
    // A command is not kept by the board as a value.
    bool knownBefore = address + count <= static_cast<int>(boardBytes_.size());
    for (int k = 0; knownBefore && k < count; ++k)
        knownBefore = boardKnown_[static_cast<std::size_t>(address + k)];
    if (knownBefore)
        accepted.before.assign(boardBytes_.begin() + address,
                               boardBytes_.begin() + address + count);
    learn(address, count, true);
    if (observer_) observer_(accepted, image_);
    return reply;
}

void RegisterAccess::learn(int address, int count, bool known) {
    // Bytes at 256..258 are not tracked: for a command at 255 only byte 255 is recorded.
    for (int k = 0; k < count && address + k < static_cast<int>(boardBytes_.size()); ++k) {
        boardKnown_[static_cast<std::size_t>(address + k)] = known;
        if (known) boardBytes_[static_cast<std::size_t>(address + k)] = image_[address + k];
    }
}

link::Reply RegisterAccess::readRaw(std::uint8_t address, int count) {
    return link_.send(wireForm(OneWireRead{address, count}), kReadTimeoutMs);
}

bool RegisterAccess::readFour(std::uint8_t address) {
    const link::Reply reply = link_.send(wireForm(OneWireRead{address, 4}), kReadTimeoutMs);
    // A reply that is not ok, or that does not parse, leaves the image untouched.
    const auto bytes = reply.ok() ? parseReadReply(reply.payload()) : std::nullopt;
    if (!bytes) return false;
    for (int k = 0; k < 4; ++k) image_[address + k] = (*bytes)[static_cast<std::size_t>(k)];
    learn(address, 4, true);
    return true;
}

std::optional<float> RegisterAccess::readFloat(std::uint8_t address) {
    if (!readFour(address)) return std::nullopt;
    return floatAt(address);
}

std::int32_t RegisterAccess::wordAt(int index) const {
    // Big-endian and unsigned: bytes 0x12 and 0x34 give 4660, and the result is always within
    // 0..65535.
    return image_[index] * 256 + image_[index + 1];
}

float RegisterAccess::floatAt(int index) const {
    const std::uint32_t bits =
        std::uint32_t{image_[index]} << 24 | std::uint32_t{image_[index + 1]} << 16 |
        std::uint32_t{image_[index + 2]} << 8 | std::uint32_t{image_[index + 3]};
    // The four bytes are read as an IEEE float, most significant byte first, and then rounded;
    // writeFloat rounds in the same way before encoding.
    return text::roundTo7(std::bit_cast<float>(bits));
}

link::Reply RegisterAccess::writeByte(std::uint8_t value, int address) {
    if (!fitsImage(address, 1)) return outsideTheImage();
    image_[address] = value;
    return writeImageBytes(address, 1);
}

link::Reply RegisterAccess::writeWord(std::int32_t value, int address) {
    if (!fitsImage(address, 2)) return outsideTheImage();
    storeBigEndian(image_, address, static_cast<std::uint32_t>(value), 2);
    return writeImageBytes(address, 2);
}

link::Reply RegisterAccess::writeLong(std::int32_t value, int address) {
    if (!fitsImage(address, 4)) return outsideTheImage();
    storeBigEndian(image_, address, static_cast<std::uint32_t>(value), 4);
    return writeImageBytes(address, 4);
}

link::Reply RegisterAccess::writeFloat(float value, int address) {
    if (!fitsImage(address, 4)) return outsideTheImage();
    storeBigEndian(image_, address, std::bit_cast<std::uint32_t>(text::roundTo7(value)), 4);
    return writeImageBytes(address, 4);
}

link::Reply RegisterAccess::sendCommand(const CommandGroup& group) {
    // kCommandStage and kCommandRegister are both 255, so writeImageBytes sends exactly the four
    // bytes staged here.
    for (int k = 0; k < 4; ++k)
        image_[RegisterImage::kCommandStage + k] = group[static_cast<std::size_t>(k)];
    return writeImageBytes(kCommandRegister, 4);
}

}  // namespace vantor::registers
