#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/link.h"
#include "registers/register_image.h"

namespace vantor::registers {

inline const std::string kStatusReadFailed = "读取失败，不能连接变送器！";
inline const std::string kStatusReadOk = "读取正常。";
inline const std::string kStatusCalcEnable = "计算使能。";
inline const std::string kStatusSave = "保存数据。";
// What drfloat returns after a failed read (upper case, unlike the link's "Err").
inline const std::string kDrfloatFailed = "ERR";

// Four-byte groups for the command register 0xFF.
using CommandGroup = std::array<std::uint8_t, 4>;
inline constexpr CommandGroup kCmdActivate = {0x02, 0x02, 0x03, 0x07};
inline constexpr CommandGroup kCmdManualActivate = {0x02, 0x02, 0x03, 0x04};
inline constexpr CommandGroup kCmdRelease = {0x01, 0x02, 0x03, 0x05};
inline constexpr CommandGroup kCmdDacDirect = {0x01, 0x02, 0x03, 0x06};
inline constexpr CommandGroup kCmdCalcEnable = {0x05, 0x08, 0xAA, 0xAA};
inline constexpr CommandGroup kCmdSave = {0x05, 0x08, 0xAA, 0x09};
inline CommandGroup dacOutputCommand(std::uint16_t code) {
    return {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF), 0xAC,
            0x12};
}

// Parses a four-byte read reply: exactly four decimal numbers 0..255 separated by single
// spaces. Anything else is a failed read.
std::optional<std::array<std::uint8_t, 4>> parseReadReply(std::string_view reply);

// Typed one-wire operations on the board through the link, keeping the RegisterImage.
class RegisterAccess {
  public:
    RegisterAccess(link::Link& link, RegisterImage& image) : link_(link), image_(image) {}

    RegisterImage& image() { return image_; }
    link::Link& link() { return link_; }

    // Sends image bytes a..a+num ("OWIW-" adder "-" num "-" bytes...), time-out 400 ms.
    std::string OWI_WRITE(std::string_view adder, int num);
    // "OWIR-" + low byte of adder (2 hex digits) + "-" + num (2 hex digits), time-out 500 ms;
    // returns the reply unchanged, image untouched.
    std::string KTX_RD(int adder, int num);
    // Four-byte read into image a..a+3; false (image untouched) on "Err" or a malformed reply.
    bool OWI_READ4(std::uint8_t a);
    // OWI_READ4 + float decode; status "读取正常。" or "读取失败，不能连接变送器！" (returns
    // "ERR").
    std::string drfloat(std::uint8_t num);

    // Decoders of the image.
    std::int32_t rint(int num) const;
    float rfloat(int num) const;

    // Encode into the image, then write. Each returns the debugger's reply ("OK" on success).
    std::string wr_char(std::uint8_t DD, int Index);
    std::string wr_int(std::int32_t DD, int Index);
    std::string wr_long(std::int32_t DD, int Index);
    std::string wr_float(float DD, int Index);

    // Stages a group at image 255..258 and writes it to register 0xFF; returns the reply.
    std::string writeCommand(const CommandGroup& group);

    // Board commands: replies are ignored, as the caller's next exchange finds a missing board.
    void OWI_ACTIVATE();
    void OWI_RELEASE();
    void OWI_DAC_DIRECT();
    void OWI_CALC_EN();  // then status "计算使能。"
    // Then status "保存数据。" and a 100 ms wait. Returns the write's reply: unlike the other
    // commands, a save the board did not confirm must reach the user, or the board keeps its
    // old parameters while the tool looks done.
    std::string OWI_SAVE();

  private:
    link::Link& link_;
    RegisterImage& image_;
};

}  // namespace vantor::registers
