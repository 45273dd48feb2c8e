#include "registers/register_access.h"

#include <bit>
#include <cstdio>

#include "link/composer.h"
#include "text/number_text.h"

namespace vantor::registers {

namespace {

constexpr int kWriteTimeoutMs = 400;
constexpr int kReadTimeoutMs = 500;
constexpr int kSaveWaitMs = 100;

// The largest register address; the image runs three bytes further for command staging.
constexpr int kMaxAddress = 255;

std::string hex(unsigned value, const char* format) {
    char buf[16];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}
// The two hexadecimal digits of an address's low byte: "09", "6D", "FF".
std::string addressText(int address) {
    return hex(static_cast<unsigned>(address) & 0xFF, "%02X");
}

// Writes of `width` bytes at `index` must stay on a register address and inside the image.
bool fitsImage(int index, int width) {
    return index >= 0 && index <= kMaxAddress && index + width <= RegisterImage::kSize;
}

}  // namespace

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

std::string RegisterAccess::OWI_WRITE(std::string_view adder, int num) {
    const auto address = link::hexFieldValue(adder);
    if (num < 0 || num > 3 || address > static_cast<std::uint64_t>(kMaxAddress)) return link::kErr;
    const int a = static_cast<int>(address);
    std::string command = "OWIW-" + std::string(adder) + "-" + std::to_string(num);
    for (int k = 0; k <= num; ++k) command += "-" + hex(image_[a + k], "%X");
    return link_.PC_COMMAND(command, kWriteTimeoutMs);
}

std::string RegisterAccess::KTX_RD(int adder, int num) {
    const std::string command =
        "OWIR-" + addressText(adder) + "-" + hex(static_cast<unsigned>(num) & 0xFF, "%02X");
    return link_.PC_COMMAND(command, kReadTimeoutMs);
}

bool RegisterAccess::OWI_READ4(std::uint8_t a) {
    const std::string reply = link_.PC_COMMAND("OWIR-" + hex(a, "%X") + "-03", kReadTimeoutMs);
    const auto bytes = parseReadReply(reply);
    if (!bytes) return false;
    for (int k = 0; k < 4; ++k) image_[a + k] = (*bytes)[static_cast<std::size_t>(k)];
    return true;
}

std::string RegisterAccess::drfloat(std::uint8_t num) {
    if (!OWI_READ4(num)) {
        link_.status().setStatus(kStatusReadFailed);
        return kDrfloatFailed;
    }
    const std::string text = text::generalText(rfloat(num));
    link_.status().setStatus(kStatusReadOk);
    return text;
}

std::int32_t RegisterAccess::rint(int num) const {
    return image_[num] * 256 + image_[num + 1];
}

float RegisterAccess::rfloat(int num) const {
    const std::uint32_t bits = std::uint32_t{image_[num]} << 24 |
                               std::uint32_t{image_[num + 1]} << 16 |
                               std::uint32_t{image_[num + 2]} << 8 | std::uint32_t{image_[num + 3]};
    return text::roundTo7(std::bit_cast<float>(bits));
}

std::string RegisterAccess::wr_char(std::uint8_t DD, int Index) {
    if (!fitsImage(Index, 1)) return link::kErr;
    image_[Index] = DD;
    return OWI_WRITE(addressText(Index), 0);
}

std::string RegisterAccess::wr_int(std::int32_t DD, int Index) {
    if (!fitsImage(Index, 2)) return link::kErr;
    const auto bits = static_cast<std::uint32_t>(DD);
    image_[Index] = static_cast<std::uint8_t>(bits >> 8);
    image_[Index + 1] = static_cast<std::uint8_t>(bits);
    return OWI_WRITE(addressText(Index), 1);
}

namespace {
void storeBigEndian(RegisterImage& image, int index, std::uint32_t bits) {
    for (int k = 0; k < 4; ++k) image[index + k] = static_cast<std::uint8_t>(bits >> (24 - 8 * k));
}
}  // namespace

std::string RegisterAccess::wr_long(std::int32_t DD, int Index) {
    if (!fitsImage(Index, 4)) return link::kErr;
    storeBigEndian(image_, Index, static_cast<std::uint32_t>(DD));
    return OWI_WRITE(addressText(Index), 3);
}

std::string RegisterAccess::wr_float(float DD, int Index) {
    if (!fitsImage(Index, 4)) return link::kErr;
    storeBigEndian(image_, Index, std::bit_cast<std::uint32_t>(text::roundTo7(DD)));
    return OWI_WRITE(addressText(Index), 3);
}

std::string RegisterAccess::writeCommand(const CommandGroup& group) {
    for (int k = 0; k < 4; ++k)
        image_[RegisterImage::kCommandStage + k] = group[static_cast<std::size_t>(k)];
    return OWI_WRITE("FF", 3);
}

void RegisterAccess::OWI_ACTIVATE() {
    writeCommand(kCmdActivate);
}
void RegisterAccess::OWI_RELEASE() {
    writeCommand(kCmdRelease);
}
void RegisterAccess::OWI_DAC_DIRECT() {
    writeCommand(kCmdDacDirect);
}

void RegisterAccess::OWI_CALC_EN() {
    writeCommand(kCmdCalcEnable);
    link_.status().setStatus(kStatusCalcEnable);
}

std::string RegisterAccess::OWI_SAVE() {
    std::string reply = writeCommand(kCmdSave);
    link_.status().setStatus(kStatusSave);
    link_.clock().sleepMs(kSaveWaitMs);
    return reply;
}

}  // namespace vantor::registers
