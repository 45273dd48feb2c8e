#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "link/link.h"
#include "registers/board_commands.h"
#include "registers/register_image.h"

namespace vantor::registers {

// Parses a four-byte read reply: exactly four decimal numbers 0..255 separated by single
// spaces. Anything else is a failed read.
std::optional<std::array<std::uint8_t, 4>> parseReadReply(std::string_view reply);

// A write the board accepted: where, what the board was known to hold there before (empty when
// nothing was known: never read nor written since the program started, or after a write the
// board did not confirm) and what it holds now. Commands are writes to kCommandRegister.
struct AcceptedWrite {
    int address = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

// Typed one-wire operations on the board through the link, keeping the RegisterImage: a write
// puts its bytes into the image first, a read stores what the board returned.
class RegisterAccess {
  public:
    RegisterAccess(link::Link& link, RegisterImage& image) : link_(link), image_(image) {}

    RegisterImage& image() { return image_; }
    const RegisterImage& image() const { return image_; }
    link::Link& link() { return link_; }

    // Reads `count` bytes from `address` and gives the debugger's reply unchanged; the image
    // is not touched.
    link::Reply readRaw(std::uint8_t address, int count);
    // Reads four bytes into the image; false, image untouched, on a failed or malformed reply.
    bool readFour(std::uint8_t address);
    // readFour, then the float the four bytes hold (rounded to 7 digits); nothing after a
    // failed read.
    std::optional<float> readFloat(std::uint8_t address);

    // Decoders of the image: the unsigned 16-bit word and the float (7 digits) at an index.
    std::int32_t wordAt(int index) const;
    float floatAt(int index) const;

    // Encode into the image, then write. Each gives the board's reply ("OK" when accepted);
    // an address outside the image fails without sending.
    link::Reply writeByte(std::uint8_t value, int address);
    link::Reply writeWord(std::int32_t value, int address);  // the low 16 bits
    link::Reply writeLong(std::int32_t value, int address);
    link::Reply writeFloat(float value, int address);  // rounded to 7 digits first
    // Sends `count` (1..4) image bytes from `address` as they are.
    link::Reply writeImageBytes(int address, int count);

    // Told of every write the board accepted, with the image as it is right after it (on the
    // thread that wrote).
    using WriteObserver = std::function<void(const AcceptedWrite&, const RegisterImage&)>;
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

    // Stages a group at image 255..258 and writes it to the command register.
    link::Reply sendCommand(const CommandGroup& group);
    link::Reply activate() { return sendCommand(kCmdActivate); }
    link::Reply release() { return sendCommand(kCmdRelease); }
    link::Reply enableDirectOutput() { return sendCommand(kCmdDacDirect); }
    link::Reply enableCompute() { return sendCommand(kCmdCalcEnable); }
    link::Reply save() { return sendCommand(kCmdSave); }
    link::Reply driveDac(std::uint16_t code) { return sendCommand(dacOutputCommand(code)); }

  private:
    // What the board is known to hold, from reads and confirmed writes.
    void learn(int address, int count, bool known);

    link::Link& link_;
    RegisterImage& image_;
    std::array<std::uint8_t, 256> boardBytes_{};
    std::bitset<256> boardKnown_;
    WriteObserver observer_;
};

}  // namespace vantor::registers
