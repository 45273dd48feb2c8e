/*
 * Decodes register image bytes into the text and the number each field shows, and checks a field's
 * text before it is written, producing both the typed write argument and the big-endian bytes.
 * Reads choose width and format from the parameter's encoding. encodeForWrite parses the text by
 * the parameter's rule, rejects non-finite values, then range-checks per encoding. Every refusal
 * goes through refuse, so its message and its separate parts agree. Floats are rounded to 7
 * significant digits on every read.
 */
#include "editor/field_codec.h"

#include <bit>
#include <cmath>
#include <limits>

#include "text/number_text.h"

namespace vantor::editor {
namespace {

using registers::RegisterImage;

constexpr std::string_view kNotInList = QT_TRANSLATE_NOOP("Messages", "不是列表中的选项");

// Joins size bytes from address on, most significant first: bytes 0x4E 0x20 give 20000, which a
// milli-word shows as 20.000.
std::uint32_t readUnsigned(const RegisterImage& image, int address, int size) {
    std::uint32_t v = 0;
    for (int k = 0; k < size; ++k) v = (v << 8) | image[address + k];
    return v;
}

// The single at an address rounded to 7 significant digits, as every float read is; a pattern
// with fewer digits then rounds the same value the general text shows.
float readFloat(const RegisterImage& image, int address) {
    return text::roundTo7(std::bit_cast<float>(readUnsigned(image, address, 4)));
}

// Inverse of readUnsigned: the low size bytes of v, last byte filled first; bits above are
// dropped, so -1 as a long becomes FF FF FF FF.
std::vector<std::uint8_t> bigEndian(std::uint32_t v, int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
    for (int k = size - 1; k >= 0; --k, v >>= 8) out[static_cast<std::size_t>(k)] = v & 0xFF;
    return out;
}

// The message keeps the text as typed, not as parsed; text and reason are also returned apart for
// translation, the reason as a view of the caller's string.
EncodeResult refuse(const Parameter& p, std::string_view text, FieldError error,
                    std::string_view reason) {
    // The window shows it translated: "“%1”的值“%2”%3，写入已停止。" (see refusalMessage).
    std::string message = "“" + displayName(p) + "”的值“" + std::string(text) + "”" +
                          std::string(reason) + "，写入已停止。";
    return {std::nullopt, error, std::move(message), std::string(text), reason};
}

EncodeResult accept(WriteOp op, std::int32_t integer, float real, std::vector<std::uint8_t> bytes) {
    return {EncodedValue{op, integer, real, std::move(bytes)}, FieldError::None, {}, {}, {}};
}

// An integer in lo..hi from a number, rounded halves to even.
std::optional<std::int64_t> integerIn(double value, std::int64_t lo, std::int64_t hi) {
    // Bounds are checked after rounding, so 255.4 gives 255 and passes for a byte, while 255.6 is
    // refused.
    const auto v = text::toInt64(value);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

// Accepts any position 0 to size-1 of the parameter's list, or the byte the image holds now; if no
// list is found, only that byte passes. For the five reference items, 0 to 4 pass, and 7 passes
// only if the image holds 7.
bool isListPosition(const Parameter& p, std::int64_t v, const RegisterImage& image) {
    const ListField* list = findList(p.list);
    const auto size = list ? static_cast<std::int64_t>(list->items.size()) : 0;
    return (v >= 0 && v < size) || v == image[p.address];
}

}  // namespace

std::string fieldText(const Parameter& p, const RegisterImage& image) {
    switch (p.encoding) {
        case Encoding::Byte:
        case Encoding::ListIndex:
            // A list index shows its position, not its item text.
            return std::to_string(image[p.address]);
        case Encoding::Word:
            return std::to_string(readUnsigned(image, p.address, 2));
        case Encoding::MilliWord:
            return text::formatNumber(readUnsigned(image, p.address, 2) / 1000.0, "0.000");
        case Encoding::Long:
            // The cast makes the 32-bit pattern signed: 0xFFFFFFFF shows as -1.
            return std::to_string(static_cast<std::int32_t>(readUnsigned(image, p.address, 4)));
        case Encoding::Float:
            if (!p.pattern.empty())
                return text::formatNumber(readFloat(image, p.address), p.pattern);
            return text::generalText(readFloat(image, p.address));
        case Encoding::FloatFixed3:
            return text::formatNumber(readFloat(image, p.address), "0.000");
    }
    return {};
}

double fieldValue(const Parameter& p, const RegisterImage& image) {
    switch (p.encoding) {
        case Encoding::Byte:
        case Encoding::ListIndex:
            return image[p.address];
        case Encoding::Word:
            return readUnsigned(image, p.address, 2);
        case Encoding::MilliWord:
            // A correctly rounded quotient: the double nearest the three decimals shown.
            return readUnsigned(image, p.address, 2) / 1000.0;
        case Encoding::Long:
            return static_cast<std::int32_t>(readUnsigned(image, p.address, 4));
        case Encoding::Float:
            // Uses the same rounded single and pattern as fieldText, so the number and the text
            // agree.
            return text::shownNumber(readFloat(image, p.address), p.pattern);
        case Encoding::FloatFixed3:
            return text::shownNumber(readFloat(image, p.address), "0.000");
    }
    return 0;
}

WriteOp writeOpFor(Encoding encoding) {
    switch (encoding) {
        case Encoding::Byte:
        case Encoding::ListIndex:
            return WriteOp::Char;
        case Encoding::Word:
        case Encoding::MilliWord:
            return WriteOp::Int;
        case Encoding::Long:
            return WriteOp::Long;
        case Encoding::Float:
        case Encoding::FloatFixed3:
            return WriteOp::Float;
    }
    return WriteOp::Char;
}

EncodeResult encodeForWrite(const Parameter& p, std::string_view text, const RegisterImage& image) {
    const WriteOp op = writeOpFor(p.encoding);
    const int size = encodedSize(p.encoding);
    // Constant-zero words write zeros of their width before any parsing, so even an empty or
    // non-numeric text is accepted.
    if (p.isConstantZero()) return accept(op, 0, 0.0f, bigEndian(0, size));

    const std::optional<double> number =
        p.parse == ParseRule::Lenient ? text::leadingNumberIfAny(text) : text::strictNumber(text);
    if (!number)
        return refuse(p, text, FieldError::NotANumber,
                      QT_TRANSLATE_NOOP("Messages", "不是有效的数字"));
    // Caught before the per-encoding checks, so an infinite or NaN value gets the general
    // out-of-range reason and never reaches integer rounding.
    if (!std::isfinite(*number))
        return refuse(p, text, FieldError::OutOfRange, QT_TRANSLATE_NOOP("Messages", "超出范围"));

    switch (p.encoding) {
        case Encoding::Byte: {
            const auto v = integerIn(*number, 0, 255);
            if (!v)
                return refuse(p, text, FieldError::OutOfRange,
                              QT_TRANSLATE_NOOP("Messages", "超出范围0-255"));
            return accept(op, static_cast<std::int32_t>(*v), 0.0f,
                          bigEndian(static_cast<std::uint32_t>(*v), 1));
        }
        case Encoding::ListIndex: {
            const auto v = integerIn(*number, 0, 255);
            if (!v || !isListPosition(p, *v, image))
                return refuse(p, text, FieldError::NotInList, kNotInList);
            return accept(op, static_cast<std::int32_t>(*v), 0.0f,
                          bigEndian(static_cast<std::uint32_t>(*v), 1));
        }
        case Encoding::Word: {
            const auto v = integerIn(*number, 0, 65535);
            if (!v)
                return refuse(p, text, FieldError::OutOfRange,
                              QT_TRANSLATE_NOOP("Messages", "超出范围0-65535"));
            return accept(op, static_cast<std::int32_t>(*v), 0.0f,
                          bigEndian(static_cast<std::uint32_t>(*v), 2));
        }
        case Encoding::MilliWord: {
            // The check is on the scaled value: 1.5 becomes 1500 and passes; 65.6 becomes 65600,
            // above 65535, and is refused.
            const auto v = integerIn(*number * 1000.0, 0, 65535);
            if (!v)
                return refuse(p, text, FieldError::OutOfRange,
                              QT_TRANSLATE_NOOP("Messages", "超出范围0.000-65.535"));
            return accept(op, static_cast<std::int32_t>(*v), 0.0f,
                          bigEndian(static_cast<std::uint32_t>(*v), 2));
        }
        case Encoding::Long: {
            // The whole signed 32-bit range is accepted; the stored bytes are its two's-complement
            // pattern.
            const auto v = text::toInt32(*number);
            if (!v)
                return refuse(p, text, FieldError::OutOfRange,
                              QT_TRANSLATE_NOOP("Messages", "超出范围-2147483648-2147483647"));
            return accept(op, *v, 0.0f, bigEndian(static_cast<std::uint32_t>(*v), 4));
        }
        case Encoding::Float:
        case Encoding::FloatFixed3: {
            const float v = static_cast<float>(*number);
            if (!std::isfinite(v))
                return refuse(p, text, FieldError::OutOfRange,
                              QT_TRANSLATE_NOOP("Messages", "超出单精度浮点数范围"));
            // The stored bytes are the single's bit pattern, most significant first; the integer
            // stays 0 for the float write.
            return accept(op, 0, v, bigEndian(std::bit_cast<std::uint32_t>(v), 4));
        }
    }
    // Fallback for an encoding value outside the cases above.
    return refuse(p, text, FieldError::NotANumber, QT_TRANSLATE_NOOP("Messages", "不是有效的数字"));
}

EncodeResult refusal(const Parameter& p, std::string_view text, FieldError error,
                     std::string_view reason) {
    return refuse(p, text, error, reason);
}

EncodeResult refuseTypedListText(const Parameter& p, std::string_view typed) {
    // Always NotInList with the shared reason, whatever the typed text.
    return refuse(p, typed, FieldError::NotInList, kNotInList);
}

bool idInRange(std::string_view text) {
    const double v = text::leadingNumber(text);
    // Written as negations, so a NaN, which fails both comparisons, counts as in range; the bounds
    // themselves are allowed.
    return !(v > 2147483647.0) && !(v < -2147483648.0);
}

bool filterCoefficientInRange(std::string_view text) {
    const double v = text::leadingNumber(text);
    // Inclusive bounds: 0 and 50 pass, 50.5 fails; a NaN passes, as above.
    return !(v < 0.0) && !(v > 50.0);
}

}  // namespace vantor::editor
