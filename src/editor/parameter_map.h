#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The board's parameter block as one table: where each parameter lives, how it is encoded,
// which window field shows it and which operations touch it. Read all and write all walk the
// order tables beside it.
namespace vantor::editor {

enum class Encoding {
    Byte,         // unsigned 8-bit
    ListIndex,    // unsigned 8-bit: 0-based position in a list field
    Word,         // unsigned 16-bit
    MilliWord,    // unsigned 16-bit holding the value × 1000, shown with "0.000"
    Long,         // signed 32-bit
    Float,        // single precision, shown by its general text
    FloatFixed3,  // single precision, shown with "0.000"
};

// Width of the stored form in bytes (most significant byte first).
int encodedSize(Encoding encoding);

enum class ParseRule {
    Strict,   // the whole text must be a number
    Lenient,  // the leading number of the text ("2.5x" is 2.5); a text without one is refused
};

// Operations that touch a parameter (bit flags).
enum Op : unsigned {
    kOpRead = 1u << 0,     // R: read all fills the field
    kOpWrite = 1u << 1,    // W: write all writes it
    kOpApply = 1u << 2,    // A: apply hardware parameters writes it
    kOpDac = 1u << 3,      // D: DAC calibration writes or uses it
    kOpLive = 1u << 4,     // L: the live monitor reads it
    kOpAcquire = 1u << 5,  // C: a calibration acquisition writes or reads it
};

// What a configuration file keeps of a parameter, and what loading one changes by default.
enum class ParameterClass {
    NotKept,        // live values and the words only ever written 0
    Identity,       // the board ID
    Calibration,    // the board's own calibration: DAC codes, normalisation and linearisation
    Configuration,  // everything else
};

struct ListField {
    std::string_view name;  // objectName of the list, "ComboBox_pga"
    std::string_view twin;  // hidden text box holding the position, empty when none
    std::span<const std::string_view> items;
};

struct Parameter {
    std::uint8_t address;
    Encoding encoding;
    std::string_view field;  // objectName; empty for the words that are only ever written 0
    std::string_view label;  // caption beside the field, used in messages
    ParseRule parse;
    unsigned ops;
    std::string_view list;     // list field of a list index ("ComboBox_pga"), else empty
    std::string_view pattern;  // display pattern of a live value ("0", "0.0"), else empty
    int point = -1;            // linearisation point 0..4 of Text_ds(i)/Text_cj(i), else -1
    std::string_view key;      // stable English key in configuration files; empty when not kept
    ParameterClass kind = ParameterClass::NotKept;
    std::string_view unit;  // unit of the value where it has one ("mA"), else empty

    bool has(Op op) const { return (ops & op) != 0; }
    // A list whose chosen position is kept in a hidden twin (the field is the twin).
    bool isTwin() const { return !list.empty() && list != field; }
    // A list that is its own field: its chosen position is the value (产品类型, 采集点数).
    bool isListWithoutTwin() const { return !list.empty() && list == field; }
    // Not shown anywhere; write all and the DAC calibration write it as 0.
    bool isConstantZero() const { return field.empty(); }
};

// The whole map, in address order.
std::span<const Parameter> parameterMap();
const Parameter* findByField(std::string_view field);
// The register of a field the map names (a programming fault when it names none).
std::uint8_t registerOf(std::string_view field);
const Parameter* findByAddress(std::uint8_t address);
const Parameter* findByKey(std::string_view key);
// The parameters a configuration file keeps, in address order.
std::span<const Parameter* const> keptParameters();

// The list fields and their items, in the order they are loaded.
std::span<const ListField> listFields();
const ListField* findList(std::string_view name);

// The label of a parameter as messages name it: the caption without its colon, with the
// point number for the five standard and acquired values ("放大倍数", "标准值3", "产品类型").
std::string displayName(const Parameter& p);

// Field names of the indexed controls: "Text_ds(2)", "Text_cj(0)", "Command_cj(4)".
std::string standardValueField(int i);
std::string acquiredValueField(int i);
std::string acquireButton(int i);

// Read all fills the fields from the image in this order (the order matters: filling a field
// runs its change handlers, and later fields overwrite what earlier handlers derived).
std::span<const Parameter* const> readAllFillOrder();

// Write all writes in this order. progressAfter is the progress bar value set after the write.
struct WriteStep {
    const Parameter* parameter;
    std::optional<int> progressAfter;
};
std::span<const WriteStep> writeAllOrder();

// Apply hardware parameters writes these, in this order.
std::span<const Parameter* const> applyHardwareOrder();

}  // namespace vantor::editor
