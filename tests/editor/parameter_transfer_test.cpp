#include "editor/transfer/parameter_transfer.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor::editor {
namespace {

TEST(TextsAfterWriteAll, HoldersTextsButTheZeroClearAsZeroAndTheReferenceVoltageAsBefore) {
    const auto texts =
        textsAfterWriteAll([](const Parameter& p) { return "written " + std::string(p.key); },
                           [](const Parameter& p) { return "before " + std::string(p.key); });

    // Every kept parameter, and only those (not the words only ever written 0).
    ASSERT_EQ(texts.size(), keptParameters().size());
    for (const Parameter* p : keptParameters()) {
        const std::string key(p->key);
        ASSERT_TRUE(texts.count(p)) << key;
        std::string expected = "written " + key;
        if (key == "zero_clear") expected = "0";  // whatever the holder gives
        // Written only with the hardware parameters.
        if (key == "reference_voltage_code") expected = "before " + key;
        EXPECT_EQ(texts.at(p), expected) << key;
    }
}

}  // namespace
}  // namespace vantor::editor
