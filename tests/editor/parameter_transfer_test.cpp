#include "editor/transfer/parameter_transfer.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/transfer/field_texts.h"

namespace vantor::editor {
namespace {

TEST(TextsAfterWriteAllAndApply, HoldersTextsButTheZeroClearAsZero) {
    const auto texts = textsAfterWriteAllAndApply(
        [](const Parameter& p) { return "written " + std::string(p.key); });

    // Every kept parameter, and only those (not the words only ever written 0).
    ASSERT_EQ(texts.size(), keptParameters().size());
    for (const Parameter* p : keptParameters()) {
        const std::string key(p->key);
        ASSERT_TRUE(texts.count(p)) << key;
        // Write all or the hardware parameters' write takes each from its holder.
        EXPECT_TRUE(p->has(kOpWrite) || p->has(kOpApply)) << key;
        const std::string expected = key == "zero_clear" ? "0" : "written " + key;
        EXPECT_EQ(texts.at(p), expected) << key;
    }
}

// The output range is refused only where both ends are valid values that the board stores as
// the same single-precision number; the message names both fields.
TEST(ZeroOutputSpanRefusal, OnlyBothEndsStoredAlike) {
    const struct {
        const char* zero;
        const char* fullScale;
        bool refused;
    } cases[] = {
        {"20", "20", true},      {"20", "20.000", true}, {"0", "-0", true}, {"20", "4", false},
        {"4", "4.001", false},   {"abc", "abc", false},  // the write refuses the text itself
        {"1e39", "1e39", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zero) + " to " + c.fullScale);
        const auto refusal = zeroOutputSpanRefusal([&](const Parameter& p) {
            return std::string(p.field == "Text_iul" ? c.zero : c.fullScale);
        });
        ASSERT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_TRUE(refusal->startsWith(QStringLiteral("“变送零位”与“变送满度”的值相同")))
                << refusal->toStdString();
        }
    }
}

// The window builds a refused field's message from its parts, so that it can be translated; in
// Chinese it is the codec's own message, byte for byte, for every reason and every kind of name
// (a label with either colon, a linearisation point's number).
TEST(RefusalMessage, ChineseIsTheCodecsMessage) {
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"Text_dsl", "abc"},    {"Text_dsl", "1e39"},      {"Text_ADACL", "65536"},
        {"Text_xfl", "65.536"}, {"Text_id", "2147483648"}, {"Text_lvbo", "256"},
        {"Text_pga", "9"},      {"Text_ds(3)", "超范围"},  {"Text_cj(4)", "%1 %2"},
        {"Text_gyhdsl", ""},    {"ComboBox_type", "-1"},
    };
    for (const auto& c : cases) {
        const Parameter* p = findByField(c.field);
        ASSERT_NE(p, nullptr) << c.field;
        const EncodeResult refused = encodeForWrite(*p, c.text, registers::RegisterImage{});
        ASSERT_FALSE(refused.value) << c.field;
        EXPECT_EQ(refusalMessage(*p, refused).toStdString(), refused.message) << c.field;
        const PlannedWrite plan = planWrite(*p, c.text, registers::RegisterImage{});
        EXPECT_EQ(plan.refusal.toStdString(), refused.message) << c.field;
    }
    const Parameter* type = findByField("ComboBox_type");
    const EncodeResult typed = refuseTypedListText(*type, "气体");
    EXPECT_EQ(refusalMessage(*type, typed).toStdString(), typed.message);
}

}  // namespace
}  // namespace vantor::editor
