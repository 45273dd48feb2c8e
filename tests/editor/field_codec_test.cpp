/*
 * Checks the codec between a register image and the editor's fields: bytes to shown text, bytes to
 * the number that text stands for, typed text to the bytes and typed write that store it, and
 * refusal of text that cannot be written. Each case looks up a Parameter by field name through
 * param, builds an image holding only that parameter's bytes with imageWith, and compares
 * fieldText, fieldValue or encodeForWrite against fixed bytes. As the cases show, multi-byte
 * values are stored most significant byte first, and floats are IEEE singles. Two plain range
 * checks, idInRange and filterCoefficientInRange, close the file.
 */
#include "editor/field_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor::editor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Throws for an unknown field, so a misspelt case fails with the field's name instead of
// dereferencing null.
const Parameter& param(const std::string& field) {
    const Parameter* p = findByField(field);
    if (!p) throw std::invalid_argument("no field " + field);
    return *p;
}

// Puts the bytes at consecutive addresses starting at address, first byte lowest. Every other
// address keeps the image's default.
registers::RegisterImage imageWith(int address, const Bytes& bytes) {
    registers::RegisterImage image;
    for (std::size_t k = 0; k < bytes.size(); ++k) image[address + static_cast<int>(k)] = bytes[k];
    return image;
}

struct DecodeCase {
    std::string field;
    Bytes stored;
    std::string shown;
};

// Two-byte milli-words show a thousandth of the unsigned word: 0x05DC is 1500, shown as 1.500.
// Text_id is a signed 32-bit value, so 0xFFFFFFFF shows -1. Singles show their shortest decimal,
// e.g. 0x40800000 is 4, and a large one switches to E notation.
TEST(FieldCodec, ImageBytesToFieldText) {
    const std::vector<DecodeCase> cases = {
        {"Text_gain", {0xFF, 0xFF}, "65.535"},
        {"Text_gain", {0x05, 0xDC}, "1.500"},
        {"Text_gain", {0x00, 0x00}, "0.000"},
        {"Text_dbsl", {0x0F, 0xA0}, "4.000"},
        {"Text_id", {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {"Text_id", {0x80, 0x00, 0x00, 0x00}, "-2147483648"},
        {"Text_id", {0x00, 0x01, 0xE2, 0x40}, "123456"},
        {"Text_dsl", {0x40, 0x80, 0x00, 0x00}, "4"},
        {"Text_dsl", {0x3D, 0xCC, 0xCC, 0xCD}, "0.1"},
        {"Text_iuh", {0xC1, 0x48, 0x00, 0x00}, "-12.5"},
        {"Text_gyhcjl", {0x4B, 0x3C, 0x61, 0x50}, "1.234568E+07"},
        {"Text_clear", {0x3F, 0xC0, 0x00, 0x00}, "1.500"},
        {"Text_clear", {0x00, 0x00, 0x00, 0x00}, "0.000"},
        {"Text_clear", {0x3F, 0x9E, 0x04, 0x18}, "1.235"},  // 1.2344999.. is read as 1.2345
        {"Text_clear", {0x3A, 0x03, 0x12, 0x6E}, "0.001"},  // 0.00049999997 is read as 0.0005
        {"Text_ADACL", {0x4E, 0x20}, "20000"},
        {"Text_ADACH", {0xFF, 0xFF}, "65535"},
        {"Text_pga", {0x03}, "3"},
        {"Text_pga", {0x09}, "9"},
        {"Text_lvbo", {0xFF}, "255"},
        {"ComboBox_type", {0x01}, "1"},
        {"Text_gyh", {0x46, 0x40, 0xE6, 0x8F}, "12345.6"},  // live value with "0.0"
        {"Text_adc", {0x47, 0xF1, 0x20, 0x00}, "123456"},   // live value with "0"
    };
    // Each case gets its own image, so no case sees bytes left by another.
    for (const auto& c : cases) {
        const Parameter& p = param(c.field);
        EXPECT_EQ(fieldText(p, imageWith(p.address, c.stored)), c.shown) << c.field;
    }
}

// Every address up to 0x8F holds 0xEE, so reading any byte beyond the field's width would change
// the text. The expectations place Text_ADACL at the word 0x0D–0x0E (0x0FA0 = 4000) and Text_pga
// at byte 0x09.
TEST(FieldCodec, NeighbouringBytesDoNotLeakIn) {
    registers::RegisterImage image;
    for (int a = 0; a < 0x90; ++a) image[a] = 0xEE;
    image[0x0D] = 0x0F;
    image[0x0E] = 0xA0;
    EXPECT_EQ(fieldText(param("Text_ADACL"), image), "4000");
    image[0x09] = 7;
    EXPECT_EQ(fieldText(param("Text_pga"), image), "7");
}

struct ValueCase {
    std::string field;
    Bytes stored;
    double value;
};

// The number a field shows, decoded from the image: a float as the decimal its text shows,
// not as the single it is stored as.
TEST(FieldCodec, ImageBytesToTheNumberItsFieldShows) {
    // EXPECT_EQ compares doubles exactly. This works only because fieldValue returns the decimal
    // the field shows, not the single widened to a double.
    const std::vector<ValueCase> cases = {
        {"Text_gain", {0xFF, 0xFF}, 65.535},
        {"Text_gain", {0x05, 0xDC}, 1.5},
        {"Text_dbsl", {0x0F, 0xA0}, 4.0},
        {"Text_id", {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {"Text_id", {0x80, 0x00, 0x00, 0x00}, -2147483648.0},
        {"Text_dsl", {0x3D, 0xCC, 0xCC, 0xCD}, 0.1},  // the single is 0.10000000149
        {"Text_iul", {0x41, 0x44, 0xCC, 0xCD}, 12.3},
        {"Text_iuh", {0xC1, 0x48, 0x00, 0x00}, -12.5},
        {"Text_gyhcjl", {0x4B, 0x3C, 0x61, 0x50}, 12345680},  // 12345678 shown "1.234568E+07"
        {"Text_gyhdsl", {0x37, 0x27, 0xC5, 0xAC}, 1e-05},
        {"Text_clear", {0x3F, 0x9E, 0x04, 0x18}, 1.235},
        {"Text_clear", {0x3A, 0x03, 0x12, 0x6E}, 0.001},
        {"Text_ADACH", {0xFF, 0xFF}, 65535},
        {"Text_pga", {0x09}, 9},
        {"Text_lvbo", {0xFF}, 255},
        {"ComboBox_type", {0x01}, 1},
        {"Text_gyh", {0x46, 0x40, 0xE6, 0x8F}, 12345.6},  // live value with "0.0"
        {"Text_adc", {0x47, 0xF1, 0x20, 0x00}, 123456},   // live value with "0"
    };
    for (const auto& c : cases) {
        const Parameter& p = param(c.field);
        EXPECT_EQ(fieldValue(p, imageWith(p.address, c.stored)), c.value) << c.field;
    }
    // A NaN pattern gives NaN, which needs isnan because NaN never equals itself. The negative
    // infinity pattern comes back as -infinity rather than being refused.
    const Parameter& range = param("Text_iuh");
    EXPECT_TRUE(std::isnan(fieldValue(range, imageWith(range.address, {0x7F, 0xC0, 0x00, 0x00}))));
    EXPECT_EQ(fieldValue(range, imageWith(range.address, {0xFF, 0x80, 0x00, 0x00})),
              -std::numeric_limits<double>::infinity());
}

// op names the typed write used for the parameter. In these cases it follows the width: a two-byte
// word uses Int, Text_id uses Long, singles use Float and one-byte fields use Char.
struct EncodeCase {
    std::string field;
    std::string text;
    Bytes stored;
    WriteOp op;
};

// Ties round to even here too: Text_id 2.5 gives 2 and 3.5 gives 4, and Text_lvbo 2.5 gives 2.
// Fields parsed leniently take the leading number, as in "2.5x" and " 0.1 mm".
TEST(FieldCodec, FieldTextToStoredValue) {
    const std::vector<EncodeCase> cases = {
        {"Text_gain", "1.5", {0x05, 0xDC}, WriteOp::Int},
        {"Text_gain", "65.535", {0xFF, 0xFF}, WriteOp::Int},
        {"Text_gain", "0.0005", {0x00, 0x00}, WriteOp::Int},  // 0.5 rounds to the even 0
        {"Text_gain", "0.0015", {0x00, 0x02}, WriteOp::Int},  // 1.5 rounds to the even 2
        {"Text_gain", "2.5x", {0x09, 0xC4}, WriteOp::Int},
        {"Text_pingbi", " 0.1 mm", {0x00, 0x64}, WriteOp::Int},
        {"Text_xfl", "65.535", {0xFF, 0xFF}, WriteOp::Int},
        {"Text_dbsh", "20", {0x4E, 0x20}, WriteOp::Int},
        {"Text_dbsl", "-0.0004", {0x00, 0x00}, WriteOp::Int},
        {"Text_ADACL", "20000", {0x4E, 0x20}, WriteOp::Int},
        {"Text_ADACL", "4000.5", {0x0F, 0xA0}, WriteOp::Int},
        {"Text_ADACH", "65535", {0xFF, 0xFF}, WriteOp::Int},
        {"Text_id", "-1", {0xFF, 0xFF, 0xFF, 0xFF}, WriteOp::Long},
        {"Text_id", "2147483647", {0x7F, 0xFF, 0xFF, 0xFF}, WriteOp::Long},
        {"Text_id", "-2147483648", {0x80, 0x00, 0x00, 0x00}, WriteOp::Long},
        {"Text_id", "2.5", {0x00, 0x00, 0x00, 0x02}, WriteOp::Long},
        {"Text_id", "3.5", {0x00, 0x00, 0x00, 0x04}, WriteOp::Long},
        {"Text_dsl", "4", {0x40, 0x80, 0x00, 0x00}, WriteOp::Float},
        {"Text_dsh", "0.1", {0x3D, 0xCC, 0xCC, 0xCD}, WriteOp::Float},
        {"Text_iul", " -12.5 ", {0xC1, 0x48, 0x00, 0x00}, WriteOp::Float},
        {"Text_gyhcjl", "1.234568E+07", {0x4B, 0x3C, 0x61, 0x50}, WriteOp::Float},
        {"Text_cj(2)", "12345.6", {0x46, 0x40, 0xE6, 0x66}, WriteOp::Float},
        {"Text_clear", "0", {0x00, 0x00, 0x00, 0x00}, WriteOp::Float},
        {"Text_lvbo", "50", {0x32}, WriteOp::Char},
        {"Text_lvbo", "255", {0xFF}, WriteOp::Char},
        {"Text_lvbo", "2.5", {0x02}, WriteOp::Char},
        {"Text_pga", "6", {0x06}, WriteOp::Char},
        {"Text_vref", "4", {0x04}, WriteOp::Char},
        {"Text_vref", "0", {0x00}, WriteOp::Char},
        {"Text_fdp", "2", {0x02}, WriteOp::Char},
        {"ComboBox_type", "1", {0x01}, WriteOp::Char},
        {"ComboBox_num", "4", {0x04}, WriteOp::Char},
    };
    // An empty image is enough because none of these texts needs the board's current byte. Only
    // list-checked fields consult it, as later tests show.
    const registers::RegisterImage image;
    for (const auto& c : cases) {
        const auto r = encodeForWrite(param(c.field), c.text, image);
        ASSERT_EQ(r.error, FieldError::None) << c.field << " \"" << c.text << "\": " << r.message;
        ASSERT_TRUE(r.value.has_value());
        EXPECT_EQ(r.value->bytes, c.stored) << c.field << " \"" << c.text << "\"";
        EXPECT_EQ(r.value->op, c.op) << c.field;
    }
}

// The result also carries the argument of the typed write. For gain, 1.5 becomes the scaled word
// 1500. Text_id carries its signed value. Float fields carry the single in real, so 1.234568E+07
// becomes 12345680.
TEST(FieldCodec, ArgumentsOfTheTypedWrites) {
    const registers::RegisterImage image;
    const auto gain = encodeForWrite(param("Text_gain"), "1.5", image);
    ASSERT_TRUE(gain.value);
    EXPECT_EQ(gain.value->integer, 1500);
    const auto id = encodeForWrite(param("Text_id"), "-1", image);
    ASSERT_TRUE(id.value);
    EXPECT_EQ(id.value->integer, -1);
    const auto zero = encodeForWrite(param("Text_dsl"), "4", image);
    ASSERT_TRUE(zero.value);
    EXPECT_EQ(zero.value->real, 4.0f);
    const auto live = encodeForWrite(param("Text_gyhcjl"), "1.234568E+07", image);
    ASSERT_TRUE(live.value);
    EXPECT_EQ(live.value->real, 12345680.0f);
}

// The parameters at 0x11 and 0x13 are found by address. Whatever text they hold, including empty
// or non-numeric text, they encode to a zero word with an Int write.
TEST(FieldCodec, ConstantZeroWordsIgnoreTheText) {
    const registers::RegisterImage image;
    for (int address : {0x11, 0x13}) {
        const Parameter* p = findByAddress(static_cast<std::uint8_t>(address));
        ASSERT_NE(p, nullptr);
        for (std::string text : {"", "123", "abc"}) {
            const auto r = encodeForWrite(*p, text, image);
            ASSERT_TRUE(r.value) << address;
            EXPECT_EQ(r.value->bytes, (Bytes{0x00, 0x00})) << address;
            EXPECT_EQ(r.value->op, WriteOp::Int);
        }
    }
}

// Encoding and then decoding must give back the same text. So each text is already in its field's
// display form, e.g. gain "1.500", not "1.5".
TEST(FieldCodec, WrittenTextReadsBackTheSame) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Text_dsl", "0.1"},       {"Text_dsh", "100"},       {"Text_pianyi", "-12.5"},
        {"Text_ds(1)", "25.7098"}, {"Text_cj(3)", "12345.6"}, {"Text_gain", "1.500"},
        {"Text_xfh", "65.535"},    {"Text_dbsl", "4.000"},    {"Text_id", "-1"},
        {"Text_id", "2147483647"}, {"Text_ADACL", "65535"},   {"Text_lvbo", "3"},
        {"Text_pga", "6"},         {"Text_clear", "0.000"},
    };
    for (const auto& [field, text] : cases) {
        const Parameter& p = param(field);
        registers::RegisterImage image;
        const auto r = encodeForWrite(p, text, image);
        ASSERT_TRUE(r.value) << field << " " << text;
        // Stores the encoded bytes the way imageWith does, into a fresh image per case.
        for (std::size_t k = 0; k < r.value->bytes.size(); ++k)
            image[p.address + static_cast<int>(k)] = r.value->bytes[k];
        EXPECT_EQ(fieldText(p, image), text) << field;
    }
}

struct RefusedCase {
    std::string field;
    std::string text;
    FieldError error;
    // Only list-checked fields use this byte. A text equal to the board's own value is accepted
    // there, so Text_pga is given 3 to make its "9" a refused value.
    int boardValue = 0;  // the image byte at the parameter's address
};

// Lenient fields keep "2.5x" but strict ones refuse "4x" and "4mA". Parsing comes before the list
// check: an empty Text_pga is NotANumber, not NotInList. Values that round outside the word, such
// as gain 65.5355, are OutOfRange.
TEST(FieldCodec, InvalidFieldsAreRefusedBeforeTheirWrite) {
    const std::vector<RefusedCase> cases = {
        {"Text_dsl", "abc", FieldError::NotANumber},
        {"Text_dsl", "", FieldError::NotANumber},
        {"Text_dsl", "4x", FieldError::NotANumber},
        {"Text_dsl", "1.2.3", FieldError::NotANumber},
        {"Text_dsl", "1e39", FieldError::OutOfRange},
        {"Text_cj(0)", "ERR", FieldError::NotANumber},
        {"Text_gyhdsl", "", FieldError::NotANumber},
        {"Text_ds(3)", "超范围", FieldError::NotANumber},
        {"Text_clear", "ERR", FieldError::NotANumber},
        {"Text_ADACL", "65536", FieldError::OutOfRange},  // refused, not cut to 0
        {"Text_ADACL", "-1", FieldError::OutOfRange},
        {"Text_ADACH", "20000x", FieldError::NotANumber},
        {"Text_xfl", "65.536", FieldError::OutOfRange},
        {"Text_xfh", "-0.001", FieldError::OutOfRange},
        {"Text_dbsl", "4mA", FieldError::NotANumber},
        {"Text_gain", "70", FieldError::OutOfRange},
        {"Text_gain", "65.5355", FieldError::OutOfRange},  // 65535.5 rounds to 65536
        {"Text_pingbi", "-1", FieldError::OutOfRange},
        {"Text_id", "2147483648", FieldError::OutOfRange},
        {"Text_id", "-2147483649", FieldError::OutOfRange},
        {"Text_id", "---------", FieldError::NotANumber},
        {"Text_lvbo", "256", FieldError::OutOfRange},
        {"Text_lvbo", "-1", FieldError::OutOfRange},
        {"Text_lvbo", "3a", FieldError::NotANumber},
        {"Text_pga", "9", FieldError::NotInList, 3},
        {"Text_pga", "-1", FieldError::NotInList},
        {"Text_pga", "256", FieldError::NotInList},
        {"Text_pga", "", FieldError::NotANumber},
        {"Text_si", "2", FieldError::NotInList, 0},
        {"Text_xf_en", "2", FieldError::NotInList, 1},
        {"ComboBox_type", "-1", FieldError::NotInList},
        {"ComboBox_num", "5", FieldError::NotInList},
    };
    for (const auto& c : cases) {
        const Parameter& p = param(c.field);
        registers::RegisterImage image;
        // Only the byte at the parameter's own address is set; the rest of the image stays
        // default.
        image[p.address] = static_cast<std::uint8_t>(c.boardValue);
        const auto r = encodeForWrite(p, c.text, image);
        EXPECT_EQ(r.error, c.error) << c.field << " \"" << c.text << "\"";
        EXPECT_FALSE(r.value.has_value()) << c.field << " \"" << c.text << "\"";
        // Each message must name the field by displayName and quote the refused text in curly
        // quotes.
        EXPECT_NE(r.message.find(displayName(p)), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("“" + c.text + "”"), std::string::npos) << r.message;
    }
}

// The same texts in a leniently and a strictly parsed milli-word: the lenient reading takes a
// leading number, but neither invents one for a text that holds none.
TEST(FieldCodec, NumberTextsPerParseRule) {
    struct Case {
        std::string text;
        std::optional<Bytes> lenient;  // Text_gain; nullopt: refused
        std::optional<Bytes> strict;   // Text_xfl
    };
    // An empty optional marks a text that must be refused.
    const std::optional<Bytes> refused;
    // The lenient field reads a leading number and ignores the rest: "2e" gives 2, stored as
    // 0x07D0 = 2000, and "1.5.2" gives 1.5. Both fields refuse nan and inf spellings, lone signs
    // or dots, control characters, and numbers too large for a single.
    const std::vector<Case> cases = {
        {"1.5", Bytes{0x05, 0xDC}, Bytes{0x05, 0xDC}},
        {" 1.5\t", Bytes{0x05, 0xDC}, Bytes{0x05, 0xDC}},
        {"0", Bytes{0x00, 0x00}, Bytes{0x00, 0x00}},  // a typed zero is a number
        {".5", Bytes{0x01, 0xF4}, Bytes{0x01, 0xF4}},
        {"+.5", Bytes{0x01, 0xF4}, Bytes{0x01, 0xF4}},
        {"2.5x", Bytes{0x09, 0xC4}, refused},
        {"2e", Bytes{0x07, 0xD0}, refused},
        {"1.5.2", Bytes{0x05, 0xDC}, refused},
        {"", refused, refused},
        {"   ", refused, refused},
        {"abc", refused, refused},
        {"x1.5", refused, refused},
        {"nan", refused, refused},
        {"NaN", refused, refused},
        {"inf", refused, refused},
        {"-inf", refused, refused},
        {"infinity", refused, refused},
        {"-", refused, refused},
        {".", refused, refused},
        {"+.", refused, refused},
        {"e5", refused, refused},
        {"\x01", refused, refused},
        {"\a2", refused, refused},
        {"\r\n", refused, refused},
        {"1e999", refused, refused},  // no single holds it
    };
    const registers::RegisterImage image;
    // Each text is tried on both fields, so one table covers the lenient and the strict rule.
    for (const auto& c : cases) {
        for (const auto& [field, expected] :
             {std::pair{"Text_gain", c.lenient}, std::pair{"Text_xfl", c.strict}}) {
            SCOPED_TRACE(std::string(field) + " \"" + c.text + "\"");
            const Parameter& p = param(field);
            const auto r = encodeForWrite(p, c.text, image);
            if (expected) {
                ASSERT_TRUE(r.value) << r.message;
                EXPECT_EQ(r.value->bytes, *expected);
            } else {
                EXPECT_FALSE(r.value);
                EXPECT_NE(r.message.find(displayName(p)), std::string::npos) << r.message;
            }
        }
    }
}

// For list-checked fields, a board byte outside the list reads back as its number. Writing that
// same text back returns the byte unchanged. Text_pga 9 passes here because the image holds 9,
// while it was refused above when the image held 3.
TEST(FieldCodec, BoardValueBeyondTheListIsWrittenBackUnchanged) {
    struct Case {
        std::string twin;
        int boardValue;
    };
    const std::vector<Case> cases = {{"Text_pga", 9},  {"Text_odr", 200}, {"Text_si", 2},
                                     {"Text_vref", 5}, {"Text_fdp", 255}, {"Text_xf_en", 7}};
    for (const auto& c : cases) {
        const Parameter& p = param(c.twin);
        registers::RegisterImage image;
        image[p.address] = static_cast<std::uint8_t>(c.boardValue);
        const std::string kept = fieldText(p, image);  // what the twin holds after read all
        const auto r = encodeForWrite(p, kept, image);
        ASSERT_TRUE(r.value) << c.twin << ": " << r.message;
        EXPECT_EQ(r.value->bytes, Bytes{static_cast<std::uint8_t>(c.boardValue)}) << c.twin;
        // Another number beyond the list is still refused.
        const int otherValue = c.boardValue == 255 ? 254 : c.boardValue + 1;
        const auto other = encodeForWrite(p, std::to_string(otherValue), image);
        EXPECT_FALSE(other.value) << c.twin;
    }
}

// Only a text read as a number outside the signed 32-bit range, or with a fraction, fails. Texts
// that are not a full number pass, including "12abc", the empty text and "---------".
TEST(FieldCodec, IdentificationRangeCheck) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"2147483647", true},
        {"2147483648", false},
        {"-2147483648", true},
        {"-2147483649", false},
        {"000000", true},
        {"---------", true},
        {"1e10", false},
        {"-1e10", false},
        {"2147483647.5", false},
        {"12abc", true},
        {"", true},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(idInRange(text), ok) << text;
    // The reset text must always pass the check.
    EXPECT_TRUE(idInRange(kIdResetText));
}

// Only whole numbers from 0 through 50 pass among numeric texts, so 50.5 and -0.5 fail. Texts that
// are not a full number, such as "abc", "20x" and the empty text, pass.
TEST(FieldCodec, FilterCoefficientCheck) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0", true},     {"50", true},  {"3", true},   {"20", true},
        {"51", false},   {"60", false}, {"-1", false}, {"50.5", false},
        {"-0.5", false}, {"abc", true}, {"20x", true}, {"", true},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(filterCoefficientInRange(text), ok) << text;
    // As with the ID, the filter's reset text must always pass.
    EXPECT_TRUE(filterCoefficientInRange(kFilterResetText));
}

}  // namespace
}  // namespace vantor::editor
