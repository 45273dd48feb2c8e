#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/translatable.h"
#include "editor/parameter_map.h"
#include "registers/register_image.h"

// Conversions between the register image and the field texts, per encoding, and the
// validation of a field's text before it is written.
namespace vantor::editor {

// The text read all puts into the field (for a list without twin: its position in decimal).
// Byte and list index: the decimal byte. Word: unsigned decimal. Milli-word: value / 1000 with
// "0.000". Long: signed decimal. Float: the general text, or the parameter's display pattern.
// Text_clear: "0.000". A float is rounded to 7 significant digits before any pattern applies.
std::string fieldText(const Parameter& p, const registers::RegisterImage& image);

// The number fieldText shows, decoded from the image without reading a text back: a byte, list
// code, word or long as it is, a milli-word as its value (20000 gives 20), a float rounded to
// the 7 significant digits (or the pattern) its text shows, as the double nearest that decimal
// (12.3f gives 12.3). A float that is not finite is given back as it is.
double fieldValue(const Parameter& p, const registers::RegisterImage& image);

// The typed write that stores an encoding: wr_char, wr_int, wr_long or wr_float.
enum class WriteOp { Char, Int, Long, Float };
WriteOp writeOpFor(Encoding encoding);

struct EncodedValue {
    WriteOp op;
    std::int32_t integer = 0;         // argument of wr_char, wr_int, wr_long
    float real = 0.0f;                // argument of wr_float
    std::vector<std::uint8_t> bytes;  // the stored form, most significant byte first
};

enum class FieldError { None, NotANumber, OutOfRange, NotInList };

struct EncodeResult {
    std::optional<EncodedValue> value;  // set exactly when error is None
    FieldError error = FieldError::None;
    std::string message;  // names the field by its label; shown when the write is refused
    // The parts of the message, for showing it in another language: the refused text and the
    // reason (a source text of the catalogue context "Messages").
    std::string text;
    std::string_view reason;
};

// Validates the text a field holds at the moment of its write and gives what to write.
// text is the field's text; for a list index the twin's text, or the chosen position in decimal
// for a list without twin ("-1" when nothing is chosen). Refused: a strictly parsed text that
// is not a number, a leniently parsed text that does not start with one ("", "abc", "nan"), a
// byte outside 0..255, a word outside 0..65535 or a milli-word whose × 1000 value is (nothing
// is cut to 16 bits), a long outside the signed 32-bit range, a float beyond single precision,
// and a list index that is not a position of its list. A list index may also
// hold the number the image has at its address: a board value beyond the end of the list,
// kept by the twin since read all, is so written back unchanged. The words that are only ever
// written 0 ignore the text. Integers are rounded halves to even.
EncodeResult encodeForWrite(const Parameter& p, std::string_view text,
                            const registers::RegisterImage& image);

// The refusal encodeForWrite gives p for a text whose check by the same rules has already
// found this error and reason (a value the board model holds).
EncodeResult refusal(const Parameter& p, std::string_view text, FieldError error,
                     std::string_view reason);

// Refuses text typed into a list field that is none of its items (the field keeps its old
// position meanwhile, which must not be written in its place).
EncodeResult refuseTypedListText(const Parameter& p, std::string_view typed);

// Typed-in checks of two fields, run on each change of their text (leading numbers).
inline const std::string kIdOutOfRangeMessage = QT_TRANSLATE_NOOP("Messages", "数据超范围");
inline const std::string kIdResetText = "000000";
// False when the number is above 2147483647 or below -2147483648: show kIdOutOfRangeMessage
// and set kIdResetText.
bool idInRange(std::string_view text);

inline const std::string kFilterOutOfRangeMessage = QT_TRANSLATE_NOOP("Messages", "数据在0-50之间");
inline const std::string kFilterResetText = "3";
// False when the number is below 0 or above 50: show kFilterOutOfRangeMessage and set
// kFilterResetText.
bool filterCoefficientInRange(std::string_view text);

}  // namespace vantor::editor
