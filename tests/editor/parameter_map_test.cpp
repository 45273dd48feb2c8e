/*
 * Checks the editor's static parameter table against fixed expectations. It checks that each
 * parameter's bytes fit the register block without overlap, which start registers each operation
 * owns, and that field and address lookups agree. It also checks how list parameters and their
 * twin text fields name each other, and the fixed orders used by read all, write all and apply.
 * Most tests walk parameterMap() or a lookup result and compare it with a hand-written case table,
 * so a change to the table needs a matching change here. addressesWith is shared by several tests
 * to turn an operation flag into a set of start addresses.
 */
#include "editor/parameter_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vantor::editor {
namespace {

// Collects start addresses only, not every byte a multi-byte parameter covers, so the expected
// sets name each parameter once, at its first register. The std::set drops both order and
// duplicates.
std::set<int> addressesWith(Op op) {
    std::set<int> out;
    for (const auto& p : parameterMap())
        if (p.has(op)) out.insert(p.address);
    return out;
}

// Marks every byte a parameter covers, encodedSize(p.encoding) bytes from its address, with the
// parameter's table index; finding a byte already marked means two parameters overlap.
TEST(ParameterMap, ParametersDoNotOverlapAndStayInTheBlock) {
    // Holds the owning parameter's index per address, with -1 meaning no owner; 0x100 entries
    // leave room for any one-byte address.
    std::vector<int> owner(0x100, -1);
    const auto map = parameterMap();
    for (std::size_t i = 0; i < map.size(); ++i) {
        const auto& p = map[i];
        for (int k = 0; k < encodedSize(p.encoding); ++k) {
            const int a = p.address + k;
            // ASSERT rather than EXPECT, so a parameter running past 0x8F ends the test before its
            // bytes are marked.
            ASSERT_LE(a, 0x8F) << p.field;
            EXPECT_EQ(owner[a], -1) << p.field << " overlaps at " << a;
            owner[a] = static_cast<int>(i);
        }
    }
    // Bytes read with the block but belonging to no parameter.
    for (int a : {0x05, 0x06, 0x07, 0x08, 0x81, 0x85, 0x8A, 0x8F})
        EXPECT_EQ(owner[a], -1) << "register " << a << " must belong to no parameter";
}

// Each case pins the exact set of start addresses flagged for one operation, so gaining or losing
// a flag fails it. 0x65 is listed under both kOpLive and kOpAcquire, so one parameter may serve
// several operations.
TEST(ParameterMap, EachOperationTakesItsRegisters) {
    struct Case {
        Op op;
        std::set<int> addresses;
    };
    const std::vector<Case> cases = {
        {kOpApply, {0x09, 0x0A, 0x0B, 0x0C}},
        {kOpDac, {0x0D, 0x0F, 0x11, 0x13, 0x7D, 0x7F}},
        {kOpLive, {0x61, 0x65, 0x69}},
        {kOpAcquire, {0x35, 0x39, 0x3D, 0x41, 0x45, 0x73, 0x51, 0x55, 0x59, 0x5D, 0x65}},
    };
    for (const auto& c : cases) EXPECT_EQ(addressesWith(c.op), c.addresses) << c.op;
}

// Exactly these two fields, and no others, may use the Lenient parse rule; the comparison is by
// field name.
TEST(ParameterMap, OnlyGainAndCutOffParseLeniently) {
    std::set<std::string> lenient;
    for (const auto& p : parameterMap())
        if (p.parse == ParseRule::Lenient) lenient.insert(std::string(p.field));
    EXPECT_EQ(lenient, (std::set<std::string>{"Text_gain", "Text_pingbi"}));
}

// Each case is checked both ways: the field lookup must give the listed address and encoding, and
// the address lookup must return the same Parameter object.
TEST(ParameterMap, LookupByFieldAndAddress) {
    struct Case {
        std::string field;
        int address;
        Encoding encoding;
    };
    const std::vector<Case> cases = {
        {"ComboBox_type", 0x00, Encoding::ListIndex}, {"Text_id", 0x01, Encoding::Long},
        {"Text_pga", 0x09, Encoding::ListIndex},      {"Text_ADACH", 0x0F, Encoding::Word},
        {"Text_lvbo", 0x18, Encoding::Byte},          {"Text_dsl", 0x19, Encoding::Float},
        {"Text_ds(2)", 0x29, Encoding::Float},        {"Text_cj(2)", 0x3D, Encoding::Float},
        {"Text_cj(4)", 0x45, Encoding::Float},        {"Text_gain", 0x6D, Encoding::MilliWord},
        {"Text_clear", 0x73, Encoding::FloatFixed3},  {"Text_dbsh", 0x7F, Encoding::MilliWord},
    };
    for (const auto& c : cases) {
        const Parameter* byField = findByField(c.field);
        ASSERT_NE(byField, nullptr) << c.field;
        EXPECT_EQ(byField->address, c.address) << c.field;
        EXPECT_EQ(byField->encoding, c.encoding) << c.field;
        // Pointer equality, not just an equal address, so the table must hold one entry per start
        // address.
        EXPECT_EQ(findByAddress(static_cast<std::uint8_t>(c.address)), byField) << c.field;
    }
    // Unknown and empty field names both give null rather than a default parameter.
    EXPECT_EQ(findByField("Text_nothing"), nullptr);
    EXPECT_EQ(findByField(""), nullptr);
    // An address that no parameter owns gives null; findByAddress matches start addresses only.
    EXPECT_EQ(findByAddress(0x05), nullptr);
    EXPECT_EQ(findByAddress(0x1A), nullptr);  // inside Text_dsl, not its start
}

// The indexed names follow fixed patterns, and each pair of points sits four registers apart.
// Standard value i is at 0x21 + 4i (i = 3 gives 0x2D), and acquired value i is at 0x35 + 4i (i = 4
// gives 0x45). Each records its own index in point.
TEST(ParameterMap, IndexedFieldNames) {
    EXPECT_EQ(standardValueField(0), "Text_ds(0)");
    EXPECT_EQ(acquiredValueField(4), "Text_cj(4)");
    EXPECT_EQ(acquireButton(2), "Command_cj(2)");
    for (int i = 0; i < 5; ++i) {
        const Parameter* ds = findByField(standardValueField(i));
        const Parameter* cj = findByField(acquiredValueField(i));
        ASSERT_NE(ds, nullptr);
        ASSERT_NE(cj, nullptr);
        EXPECT_EQ(ds->address, 0x21 + 4 * i);
        EXPECT_EQ(cj->address, 0x35 + 4 * i);
        EXPECT_EQ(ds->point, i);
        EXPECT_EQ(cj->point, i);
    }
}

// displayName gives the label used in messages. Linearisation points show one-based, so Text_ds(2)
// ends in 3 and Text_cj(0) ends in 1.
TEST(ParameterMap, DisplayNamesForMessages) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Text_pga", "放大倍数"},  {"Text_si", "恒 流 源"},       {"Text_id", "ID"},
        {"Text_ds(2)", "标准值3"}, {"Text_cj(0)", "采集值1"},     {"ComboBox_type", "产品类型"},
        {"Text_dbsl", "电流L"},    {"Text_gyhdsh", "满度标准值"}, {"Text_ADACL", "BSL"},
    };
    for (const auto& [field, name] : cases) {
        const Parameter* p = findByField(field);
        ASSERT_NE(p, nullptr) << field;
        EXPECT_EQ(displayName(*p), name) << field;
    }
}

// Only ListIndex parameters may name a list, and that list must exist. A list names a twin exactly
// when its parameter is a twin, and then the twin is that parameter's own field, so the two point
// at each other.
TEST(ParameterMap, TwinsAndListsPointAtEachOther) {
    for (const auto& p : parameterMap()) {
        if (p.encoding != Encoding::ListIndex) {
            EXPECT_TRUE(p.list.empty()) << p.field;
            continue;
        }
        const ListField* list = findList(p.list);
        ASSERT_NE(list, nullptr) << p.field;
        if (p.isTwin())
            EXPECT_EQ(list->twin, p.field);
        else
            EXPECT_TRUE(list->twin.empty()) << p.field;
    }
    // Exactly six parameters are twins; this set must change along with the table.
    std::set<std::string> twins;
    for (const auto& p : parameterMap())
        if (p.isTwin()) twins.insert(std::string(p.field));
    EXPECT_EQ(twins, (std::set<std::string>{"Text_pga", "Text_odr", "Text_si", "Text_vref",
                                            "Text_fdp", "Text_xf_en"}));
}

// Spot-checks single items, then the full length of each list. ASSERT_LT stops a case before items
// is indexed past its end. Positions are the codes apply writes: in the hardware test, picking
// "32" (position 5) writes 5 to 0x09.
TEST(ParameterMap, ListItemsAtTheirPositions) {
    struct Case {
        std::string list;
        std::size_t position;
        std::string item;
    };
    const std::vector<Case> cases = {
        {"ComboBox_pga", 3, "8"},         {"ComboBox_pga", 6, "64"},
        {"ComboBox_pga", 8, "256"},       {"ComboBox_vref", 0, "3"},
        {"ComboBox_vref", 4, "3.0"},      {"ComboBox_odr", 0, "2.5Hz"},
        {"ComboBox_odr", 7, "320Hz"},     {"ComboBox_si", 1, "0.3mA"},
        {"ComboBox_fdp", 2, "0.00"},      {"ComboBox_xfe", 0, "关闭"},
        {"ComboBox_type", 1, "温度类型"}, {"ComboBox_num", 4, "5"},
    };
    for (const auto& c : cases) {
        const ListField* list = findList(c.list);
        ASSERT_NE(list, nullptr) << c.list;
        ASSERT_LT(c.position, list->items.size()) << c.list;
        EXPECT_EQ(list->items[c.position], c.item) << c.list;
    }
    const std::vector<std::pair<std::string, std::size_t>> sizes = {
        {"ComboBox_pga", 9},  {"ComboBox_odr", 8}, {"ComboBox_si", 2},  {"ComboBox_vref", 5},
        {"ComboBox_type", 2}, {"ComboBox_num", 5}, {"ComboBox_fdp", 4}, {"ComboBox_xfe", 2},
    };
    for (const auto& [name, size] : sizes) {
        const ListField* list = findList(name);
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(list->items.size(), size) << name;
    }
}

// Turns a span of parameter pointers into their field names, so fill and apply orders can be
// compared as strings.
std::vector<std::string> fields(std::span<const Parameter* const> order) {
    std::vector<std::string> out;
    for (const Parameter* p : order) out.emplace_back(p->field);
    return out;
}

// Both sides are multisets, so a readable field filled twice or never filled makes them differ,
// even before the order is checked.
TEST(ParameterMap, ReadAllFillsEveryReadFieldOnceInOrder) {
    const auto order = fields(readAllFillOrder());
    std::multiset<std::string> filled(order.begin(), order.end());
    std::multiset<std::string> readable;
    for (const auto& p : parameterMap())
        if (p.has(kOpRead)) readable.insert(std::string(p.field));
    EXPECT_EQ(filled, readable);

    // Filling a field runs its change handlers, so the order decides what the fields end with:
    // the calibration range and the point count come before the output range and the points
    // they derive.
    const std::vector<std::string> expected = {
        "Text_dsl",      "Text_dsh",                                   //
        "Text_gain",     "Text_pianyi", "Text_clear",  "Text_pingbi",  //
        "Text_xf_en",    "Text_xfl",    "Text_xfh",                    //
        "Text_pga",      "Text_odr",    "Text_si",     "Text_vref",    //
        "ComboBox_type",                                               //
        "Text_iul",      "Text_iuh",                                   //
        "Text_fdp",                                                    //
        "Text_gyhcjl",   "Text_gyhcjh", "Text_gyhdsl", "Text_gyhdsh",  //
        "ComboBox_num",                                                //
        "Text_ds(0)",    "Text_cj(0)",  "Text_ds(1)",  "Text_cj(1)",   //
        "Text_ds(2)",    "Text_cj(2)",  "Text_ds(3)",  "Text_cj(3)",   //
        "Text_ds(4)",    "Text_cj(4)",                                 //
        "Text_id",                                                     //
        "Text_lvbo",                                                   //
        "Text_ADACL",    "Text_ADACH",                                 //
        "Text_dbsl",     "Text_dbsh",
    };
    // ASSERT on the size first, so the element loop never indexes past expected.
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], expected[i]) << "fill " << i + 1;
}

// Each step names a parameter and the progress bar value set after writing it, if any. The bar
// reaches 30, then 50, then 100 at several steps. The two steps with an empty field write
// registers 0x11 and 0x13 as the constant 0.
TEST(ParameterMap, WriteAllOrderAndProgress) {
    struct Step {
        std::string field;  // empty: the constant 0
        int address;
        std::optional<int> progress;
    };
    const std::vector<Step> expected = {
        {"Text_ADACL", 0x0D, {}},
        {"Text_ADACH", 0x0F, {}},
        {"Text_ds(0)", 0x21, {}},
        {"Text_cj(0)", 0x35, {}},
        {"Text_ds(1)", 0x25, {}},
        {"Text_cj(1)", 0x39, {}},
        {"Text_ds(2)", 0x29, {}},
        {"Text_cj(2)", 0x3D, {}},
        {"Text_ds(3)", 0x2D, {}},
        {"Text_cj(3)", 0x41, {}},
        {"Text_ds(4)", 0x31, {}},
        {"Text_cj(4)", 0x45, 30},
        {"Text_gain", 0x6D, {}},
        {"Text_iuh", 0x4D, {}},
        {"Text_iul", 0x49, {}},
        {"Text_dsl", 0x19, {}},
        {"Text_dsh", 0x1D, {}},
        {"Text_pianyi", 0x6F, {}},
        {"Text_clear", 0x73, {}},
        {"Text_pingbi", 0x77, 50},
        {"Text_lvbo", 0x18, {}},
        {"ComboBox_type", 0x00, {}},
        {"Text_pga", 0x09, {}},
        {"Text_odr", 0x0A, {}},
        {"Text_si", 0x0B, {}},
        {"Text_fdp", 0x16, {}},
        {"ComboBox_num", 0x15, 100},
        {"Text_xf_en", 0x17, {}},
        {"Text_xfl", 0x79, {}},
        {"Text_xfh", 0x7B, 100},
        {"Text_gyhcjl", 0x59, {}},
        {"Text_gyhcjh", 0x5D, {}},
        {"Text_gyhdsl", 0x51, {}},
        {"Text_gyhdsh", 0x55, {}},
        {"Text_id", 0x01, {}},
        {"Text_dbsl", 0x7D, {}},
        {"Text_dbsh", 0x7F, {}},
        {"", 0x11, {}},
        {"", 0x13, 100},
    };
    // Each step holds the parameter to write and an optional progressAfter value.
    const auto order = writeAllOrder();
    ASSERT_EQ(order.size(), expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& step = order[i];
        // ASSERT, because the lines below dereference step.parameter; the constant-zero steps must
        // have a parameter too.
        ASSERT_NE(step.parameter, nullptr) << "write " << i + 1;
        EXPECT_EQ(step.parameter->field, expected[i].field) << "write " << i + 1;
        EXPECT_EQ(step.parameter->address, expected[i].address) << "write " << i + 1;
        EXPECT_EQ(step.progressAfter, expected[i].progress) << "write " << i + 1;
        // A step's parameter reports isConstantZero exactly when its expected field is empty.
        EXPECT_EQ(step.parameter->isConstantZero(), expected[i].field.empty()) << "write " << i + 1;
    }

    // Exactly the W entries, each once; the reference voltage is not among them.
    std::multiset<int> written;
    // The written addresses form a multiset compared with the unique kOpWrite start addresses, so
    // a repeated write or a missing one both fail.
    for (const auto& s : order) written.insert(s.parameter->address);
    const auto w = addressesWith(kOpWrite);
    EXPECT_EQ(written, std::multiset<int>(w.begin(), w.end()));
    // 0x0C is the one kOpApply address that write all leaves out, so only apply writes it.
    EXPECT_EQ(written.count(0x0C), 0u);
}

// Apply writes exactly the four twins, in register order 0x09 to 0x0C; the hardware test checks
// the same order on the wire.
TEST(ParameterMap, ApplyHardwareWritesTheFourTwins) {
    EXPECT_EQ(fields(applyHardwareOrder()),
              (std::vector<std::string>{"Text_pga", "Text_odr", "Text_si", "Text_vref"}));
}

}  // namespace
}  // namespace vantor::editor
