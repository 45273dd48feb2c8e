/*
 * Holds the fixed tables that tie each board register to its field, encoding, parsing rule and
 * allowed operations. They sit alongside the item lists of the list fields and the orders in which
 * read all fills fields, write all writes registers, and hardware settings are applied. Lookups by
 * field, address, key or list name scan the tables linearly and return the first match or null.
 * The order accessors build their pointer vectors once, on first call, resolving names and
 * addresses through helpers that throw std::logic_error when a table refers to something the map
 * lacks, so such a mismatch surfaces at that first call.
 */
#include "editor/parameter_map.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "core/translatable.h"

namespace vantor::editor {
namespace {

// Position n of a list is index n of its array; isListPosition accepts 0 to size-1.
constexpr std::array<std::string_view, 2> kTypeItems = {QT_TRANSLATE_NOOP("Window", "压力类型"),
                                                        QT_TRANSLATE_NOOP("Window", "温度类型")};
constexpr std::array<std::string_view, 9> kPgaItems = {"1",  "2",  "4",   "8",  "16",
                                                       "32", "64", "128", "256"};
constexpr std::array<std::string_view, 8> kOdrItems = {"2.5Hz", "5Hz",  "10Hz",  "20Hz",
                                                       "40Hz",  "80Hz", "160Hz", "320Hz"};
constexpr std::array<std::string_view, 2> kSiItems = {"0.5mA", "0.3mA"};
// "3" and "3.0" are separate entries of the board's reference list.
constexpr std::array<std::string_view, 5> kVrefItems = {"3", "1.5", "2.0", "2.4", "3.0"};
constexpr std::array<std::string_view, 5> kNumItems = {"1", "2", "3", "4", "5"};
constexpr std::array<std::string_view, 4> kFdpItems = {"0", "0.0", "0.00", "0.000"};
constexpr std::array<std::string_view, 2> kXfeItems = {QT_TRANSLATE_NOOP("Window", "关闭"),
                                                       QT_TRANSLATE_NOOP("Window", "打开")};

// ComboBox_type and ComboBox_num have an empty second member, and their map rows use the list's
// own name as the field; the other lists are reached through a separate text field such as
// Text_pga.
constexpr std::array<ListField, 8> kLists = {{
    {"ComboBox_type", "", kTypeItems},
    {"ComboBox_pga", "Text_pga", kPgaItems},
    {"ComboBox_odr", "Text_odr", kOdrItems},
    {"ComboBox_si", "Text_si", kSiItems},
    {"ComboBox_vref", "Text_vref", kVrefItems},
    {"ComboBox_num", "", kNumItems},
    {"ComboBox_fdp", "Text_fdp", kFdpItems},
    {"ComboBox_xfe", "Text_xf_en", kXfeItems},
}};

using E = Encoding;
// Short aliases keep the table rows short: S and L pick the parse rule, and the others are bits of
// the ops mask, combined with |.
constexpr ParseRule S = ParseRule::Strict;
constexpr ParseRule L = ParseRule::Lenient;
constexpr unsigned R = kOpRead, W = kOpWrite, A = kOpApply, D = kOpDac, LV = kOpLive,
                   C = kOpAcquire;

// A table row: rows give only the members they need, the rest keep their defaults.
constexpr Parameter entry(std::uint8_t address, Encoding encoding, std::string_view field,
                          std::string_view label, ParseRule parse, unsigned ops,
                          std::string_view list = {}, std::string_view pattern = {},
                          int point = -1) {
    // Value-initialised first, so every member no argument sets keeps its default; point -1 makes
    // displayName add no number.
    Parameter p{};
    p.address = address;
    p.encoding = encoding;
    p.field = field;
    p.label = label;
    p.parse = parse;
    p.ops = ops;
    p.list = list;
    p.pattern = pattern;
    p.point = point;
    return p;
}

// A parameter that configuration files keep, under its key, in its class, with its unit.
constexpr Parameter kept(std::string_view key, ParameterClass kind, std::string_view unit,
                         std::uint8_t address, Encoding encoding, std::string_view field,
                         std::string_view label, ParseRule parse, unsigned ops,
                         std::string_view list = {}, std::string_view pattern = {},
                         int point = -1) {
    // Same as entry, then sets the key, class and unit that configuration files use.
    Parameter p = entry(address, encoding, field, label, parse, ops, list, pattern, point);
    p.key = key;
    p.kind = kind;
    p.unit = unit;
    return p;
}

// A live value or a word only ever written 0: not a setting of the board.
constexpr Parameter notKept(std::uint8_t address, Encoding encoding, std::string_view field,
                            std::string_view label, ParseRule parse, unsigned ops,
                            std::string_view list = {}, std::string_view pattern = {}) {
    // Passes no point, so it stays -1; key, class and unit keep the defaults of Parameter.
    return entry(address, encoding, field, label, parse, ops, list, pattern);
}

constexpr ParameterClass Id = ParameterClass::Identity;
constexpr ParameterClass Cal = ParameterClass::Calibration;
constexpr ParameterClass Cf = ParameterClass::Configuration;

// clang-format off
constexpr auto kMap = std::to_array<Parameter>({
    kept("product_type", Cf, "", 0x00, E::ListIndex, "ComboBox_type", QT_TRANSLATE_NOOP("Window", "产品类型"), S, R | W, "ComboBox_type"),
    kept("board_id", Id, "", 0x01, E::Long, "Text_id", "ID:", S, R | W),
    kept("amplifier_gain_code", Cf, "", 0x09, E::ListIndex, "Text_pga", QT_TRANSLATE_NOOP("Window", "放大倍数:"), S, R | W | A, "ComboBox_pga"),
    kept("sample_rate_code", Cf, "", 0x0A, E::ListIndex, "Text_odr", QT_TRANSLATE_NOOP("Window", "采集速率:"), S, R | W | A, "ComboBox_odr"),
    kept("excitation_current_code", Cf, "", 0x0B, E::ListIndex, "Text_si", QT_TRANSLATE_NOOP("Window", "恒 流 源:"), S, R | W | A, "ComboBox_si"),
    kept("reference_voltage_code", Cf, "", 0x0C, E::ListIndex, "Text_vref", QT_TRANSLATE_NOOP("Window", "基准电压:"), S, R | A, "ComboBox_vref"),
    kept("dac_code_low", Cal, "", 0x0D, E::Word, "Text_ADACL", "BSL:", S, R | W | D),
    kept("dac_code_high", Cal, "", 0x0F, E::Word, "Text_ADACH", "BSH:", S, R | W | D),
    notKept(0x11, E::Word, "", "", S, W | D),
    notKept(0x13, E::Word, "", "", S, W | D),
    kept("linearisation_point_count_code", Cf, "", 0x15, E::ListIndex, "ComboBox_num", QT_TRANSLATE_NOOP("Window", "采集点数:"), S, R | W, "ComboBox_num"),
    kept("decimal_places_code", Cf, "", 0x16, E::ListIndex, "Text_fdp", QT_TRANSLATE_NOOP("Window", "工厂小数点:"), S, R | W, "ComboBox_fdp"),
    kept("output_limit_enable_code", Cf, "", 0x17, E::ListIndex, "Text_xf_en", QT_TRANSLATE_NOOP("Window", "限幅使能:"), S, R | W, "ComboBox_xfe"),
    kept("filter_coefficient", Cf, "", 0x18, E::Byte, "Text_lvbo", QT_TRANSLATE_NOOP("Window", "滤波系数:"), S, R | W),
    kept("calibration_zero", Cf, "", 0x19, E::Float, "Text_dsl", QT_TRANSLATE_NOOP("Window", "校准零位:"), S, R | W),
    kept("calibration_full_scale", Cf, "", 0x1D, E::Float, "Text_dsh", QT_TRANSLATE_NOOP("Window", "校准满度:"), S, R | W),
    kept("linearisation_standard_0", Cal, "", 0x21, E::Float, "Text_ds(0)", QT_TRANSLATE_NOOP("Window", "标准值："), S, R | W, "", "", 0),
    kept("linearisation_standard_1", Cal, "", 0x25, E::Float, "Text_ds(1)", QT_TRANSLATE_NOOP("Window", "标准值："), S, R | W, "", "", 1),
    kept("linearisation_standard_2", Cal, "", 0x29, E::Float, "Text_ds(2)", QT_TRANSLATE_NOOP("Window", "标准值："), S, R | W, "", "", 2),
    kept("linearisation_standard_3", Cal, "", 0x2D, E::Float, "Text_ds(3)", QT_TRANSLATE_NOOP("Window", "标准值："), S, R | W, "", "", 3),
    kept("linearisation_standard_4", Cal, "", 0x31, E::Float, "Text_ds(4)", QT_TRANSLATE_NOOP("Window", "标准值："), S, R | W, "", "", 4),
    kept("linearisation_acquired_0", Cal, "", 0x35, E::Float, "Text_cj(0)", QT_TRANSLATE_NOOP("Window", "采集值："), S, R | W | C, "", "", 0),
    kept("linearisation_acquired_1", Cal, "", 0x39, E::Float, "Text_cj(1)", QT_TRANSLATE_NOOP("Window", "采集值："), S, R | W | C, "", "", 1),
    kept("linearisation_acquired_2", Cal, "", 0x3D, E::Float, "Text_cj(2)", QT_TRANSLATE_NOOP("Window", "采集值："), S, R | W | C, "", "", 2),
    kept("linearisation_acquired_3", Cal, "", 0x41, E::Float, "Text_cj(3)", QT_TRANSLATE_NOOP("Window", "采集值："), S, R | W | C, "", "", 3),
    kept("linearisation_acquired_4", Cal, "", 0x45, E::Float, "Text_cj(4)", QT_TRANSLATE_NOOP("Window", "采集值："), S, R | W | C, "", "", 4),
    kept("output_range_zero", Cf, "", 0x49, E::Float, "Text_iul", QT_TRANSLATE_NOOP("Window", "变送零位:"), S, R | W),
    kept("output_range_full_scale", Cf, "", 0x4D, E::Float, "Text_iuh", QT_TRANSLATE_NOOP("Window", "变送满度:"), S, R | W),
    kept("normalisation_zero_standard", Cal, "", 0x51, E::Float, "Text_gyhdsl", QT_TRANSLATE_NOOP("Window", "零位标准值:"), S, R | W | C),
    kept("normalisation_full_scale_standard", Cal, "", 0x55, E::Float, "Text_gyhdsh", QT_TRANSLATE_NOOP("Window", "满度标准值:"), S, R | W | C),
    kept("normalisation_zero_acquired", Cal, "", 0x59, E::Float, "Text_gyhcjl", QT_TRANSLATE_NOOP("Window", "零位采集:"), S, R | W | C),
    kept("normalisation_full_scale_acquired", Cal, "", 0x5D, E::Float, "Text_gyhcjh", QT_TRANSLATE_NOOP("Window", "满度采集:"), S, R | W | C),
    notKept(0x61, E::Float, "Text_gyh", QT_TRANSLATE_NOOP("Window", "归一化:"), S, LV, "", "0.0"),
    notKept(0x65, E::Float, "Text_adc", QT_TRANSLATE_NOOP("Window", "压力ADC:"), S, LV | C, "", "0"),
    // Shown with the chosen item text of ComboBox_fdp as its pattern.
    notKept(0x69, E::Float, "Text_dsp", QT_TRANSLATE_NOOP("Window", "校准值:"), S, LV),
    kept("gain_coefficient", Cf, "", 0x6D, E::MilliWord, "Text_gain", QT_TRANSLATE_NOOP("Window", "增益系数:"), L, R | W),
    kept("offset", Cf, "", 0x6F, E::Float, "Text_pianyi", QT_TRANSLATE_NOOP("Window", "偏移值:"), S, R | W),
    kept("zero_clear", Cf, "", 0x73, E::FloatFixed3, "Text_clear", QT_TRANSLATE_NOOP("Window", "清零值:"), S, R | W | C),
    kept("small_signal_cutoff", Cf, "", 0x77, E::MilliWord, "Text_pingbi", QT_TRANSLATE_NOOP("Window", "小信号切除:"), L, R | W),
    kept("output_limit_low", Cf, "mA", 0x79, E::MilliWord, "Text_xfl", QT_TRANSLATE_NOOP("Window", "限幅零位:"), S, R | W),
    kept("output_limit_high", Cf, "mA", 0x7B, E::MilliWord, "Text_xfh", QT_TRANSLATE_NOOP("Window", "限幅满度:"), S, R | W),
    kept("dac_target_low", Cf, "mA", 0x7D, E::MilliWord, "Text_dbsl", QT_TRANSLATE_NOOP("Window", "电流L"), S, R | W | D),
    kept("dac_target_high", Cf, "mA", 0x7F, E::MilliWord, "Text_dbsh", QT_TRANSLATE_NOOP("Window", "电流H"), S, R | W | D),
});

// Fields in the order read all fills them, resolved to parameters by readAllFillOrder. The ds and
// cj fields of each point are interleaved, the two lists without text fields appear under their
// list names, and the live rows Text_gyh, Text_adc and Text_dsp are absent.
constexpr auto kFillOrder = std::to_array<std::string_view>({
    "Text_dsl", "Text_dsh",
    "Text_gain", "Text_pianyi", "Text_clear", "Text_pingbi",
    "Text_xf_en", "Text_xfl", "Text_xfh",
    "Text_pga", "Text_odr", "Text_si", "Text_vref",
    "ComboBox_type",
    "Text_iul", "Text_iuh",
    "Text_fdp",
    "Text_gyhcjl", "Text_gyhcjh", "Text_gyhdsl", "Text_gyhdsh",
    "ComboBox_num",
    "Text_ds(0)", "Text_cj(0)", "Text_ds(1)", "Text_cj(1)", "Text_ds(2)", "Text_cj(2)",
    "Text_ds(3)", "Text_cj(3)", "Text_ds(4)", "Text_cj(4)",
    "Text_id", "Text_lvbo", "Text_ADACL", "Text_ADACH", "Text_dbsl", "Text_dbsh",
});

// One step of write all: a register, and the progress value to report after writing it.
struct WriteEntry {
    std::uint8_t address;
    int progressAfter;  // 0 = none
};
// Every address here must be in kMap, or writeAllOrder throws on its first call. 0x0C, whose row
// lacks W, appears only in the apply order, and the live rows 0x61, 0x65 and 0x69 are absent. The
// constant-zero words 0x11 and 0x13 come last, and progress reaches 100 three times.
constexpr auto kWriteOrder = std::to_array<WriteEntry>({
    {0x0D, 0}, {0x0F, 0},
    {0x21, 0}, {0x35, 0}, {0x25, 0}, {0x39, 0}, {0x29, 0}, {0x3D, 0}, {0x2D, 0}, {0x41, 0},
    {0x31, 0}, {0x45, 30},
    {0x6D, 0}, {0x4D, 0}, {0x49, 0}, {0x19, 0}, {0x1D, 0}, {0x6F, 0}, {0x73, 0}, {0x77, 50},
    {0x18, 0}, {0x00, 0}, {0x09, 0}, {0x0A, 0}, {0x0B, 0}, {0x16, 0}, {0x15, 100},
    {0x17, 0}, {0x79, 0}, {0x7B, 100},
    {0x59, 0}, {0x5D, 0}, {0x51, 0}, {0x55, 0}, {0x01, 0}, {0x7D, 0}, {0x7F, 0},
    {0x11, 0}, {0x13, 100},
});
// clang-format on

constexpr auto kApplyOrder = std::to_array<std::uint8_t>({0x09, 0x0A, 0x0B, 0x0C});

// Used while building the order tables, where every name is expected to exist; a missing one
// throws on the first call of that accessor.
const Parameter& byField(std::string_view field) {
    if (const Parameter* p = findByField(field)) return *p;
    throw std::logic_error("parameter map has no field " + std::string(field));
}

// Same for addresses, used by the write and apply orders.
const Parameter& byAddress(std::uint8_t address) {
    if (const Parameter* p = findByAddress(address)) return *p;
    throw std::logic_error("parameter map has no address " + std::to_string(address));
}

// indexed("Text_ds", 2) gives "Text_ds(2)", the form the map's point fields use.
std::string indexed(std::string_view base, int i) {
    return std::string(base) + "(" + std::to_string(i) + ")";
}

}  // namespace

// Bytes a register of the encoding occupies: for example, the floats at 0x19 and 0x1D are four
// apart. It is 0 only for a value outside the cases.
int encodedSize(Encoding encoding) {
    switch (encoding) {
        case Encoding::Byte:
        case Encoding::ListIndex:
            return 1;
        case Encoding::Word:
        case Encoding::MilliWord:
            return 2;
        case Encoding::Long:
        case Encoding::Float:
        case Encoding::FloatFixed3:
            return 4;
    }
    return 0;
}

std::span<const Parameter> parameterMap() {
    // The whole table, in ascending address order; the span refers to static storage.
    return kMap;
}

const Parameter* findByField(std::string_view field) {
    // An empty field never matches, so the two constant-zero rows, which have no field, cannot be
    // found by field.
    if (field.empty()) return nullptr;
    for (const auto& p : kMap)
        if (p.field == field) return &p;
    return nullptr;
}

// Unlike findByField, it throws std::logic_error for an unknown or empty field, so callers can use
// the address directly.
std::uint8_t registerOf(std::string_view field) {
    const Parameter* p = findByField(field);
    if (p == nullptr)
        throw std::logic_error("the parameter map has no field " + std::string(field));
    return p->address;
}

const Parameter* findByAddress(std::uint8_t address) {
    // Each address occurs once in kMap, so the first match is the only one.
    for (const auto& p : kMap)
        if (p.address == address) return &p;
    return nullptr;
}

const Parameter* findByKey(std::string_view key) {
    if (key.empty()) return nullptr;
    for (const auto& p : kMap)
        if (p.key == key) return &p;
    return nullptr;
}

std::span<const Parameter* const> keptParameters() {
    // Built once, on the first call, in table order; the pointers point into kMap, which lives for
    // the whole program, so the span stays valid.
    static const std::vector<const Parameter*> kept = [] {
        std::vector<const Parameter*> out;
        for (const auto& p : kMap)
            if (p.kind != ParameterClass::NotKept) out.push_back(&p);
        return out;
    }();
    return kept;
}

std::span<const ListField> listFields() {
    return kLists;
}

// Linear search by list name, as stored in a row's list member; it gives null for an unknown or
// empty name.
const ListField* findList(std::string_view name) {
    for (const auto& l : kLists)
        if (l.name == name) return &l;
    return nullptr;
}

std::string displayName(const Parameter& p) {
    std::string name(p.label);
    // Strips an ASCII colon and a full-width one, each when the label ends with it: "ID:" gives
    // "ID". A point row then gets its one-based number, so point 0 gives the label without its
    // colon followed by 1.
    for (std::string_view colon : {":", "："}) {
        if (name.size() >= colon.size() && name.ends_with(colon))
            name.resize(name.size() - colon.size());
    }
    if (p.point >= 0) name += std::to_string(p.point + 1);
    return name;
}

// Field names of point i, counted from 0, matching the map's point rows; acquireButton follows the
// same pattern but has no map row.
std::string standardValueField(int i) {
    return indexed("Text_ds", i);
}
std::string acquiredValueField(int i) {
    return indexed("Text_cj", i);
}
std::string acquireButton(int i) {
    return indexed("Command_cj", i);
}

std::span<const Parameter* const> readAllFillOrder() {
    // Built on first call; byField throws if kFillOrder names a field kMap lacks.
    static const std::vector<const Parameter*> order = [] {
        std::vector<const Parameter*> out;
        for (auto f : kFillOrder) out.push_back(&byField(f));
        return out;
    }();
    return order;
}

std::span<const WriteStep> writeAllOrder() {
    static const std::vector<WriteStep> order = [] {
        std::vector<WriteStep> out;
        for (const auto& w : kWriteOrder) {
            std::optional<int> progress;
            // A 0 in the table means no progress report and becomes an empty optional; any other
            // value is carried over.
            if (w.progressAfter != 0) progress = w.progressAfter;
            out.push_back({&byAddress(w.address), progress});
        }
        return out;
    }();
    return order;
}

std::span<const Parameter* const> applyHardwareOrder() {
    static const std::vector<const Parameter*> order = [] {
        std::vector<const Parameter*> out;
        // The four list registers, in the order hardware settings are applied; 0x0C appears here
        // although it is never written.
        for (auto a : kApplyOrder) out.push_back(&byAddress(a));
        return out;
    }();
    return order;
}

}  // namespace vantor::editor
