#include "verification/settling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantor::verification {
namespace {

// The settling rule on readings every 250 ms: when it first calls the current settled.
TEST(SettleWindow, SettlesOnceTheReadingsHoldForTheTime) {
    const struct {
        const char* name;
        std::vector<double> readings;
        std::optional<int> settledAt;  // index of the reading that settles it
    } cases[] = {
        // Nine readings over 2 s within 0.002 mA.
        {"steady", {12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 8},
        {"drifts, then holds",
         {11.9, 11.95, 11.98, 11.99, 12.0, 12.001, 12.0, 12.002, 12.001, 12.0, 12.001, 12.0, 12.001,
          12.0},
         12},
        // A step restarts the hold.
        {"steps",
         {12, 12, 12, 12, 12, 12, 12, 12.01, 12.01, 12.01, 12.01, 12.01, 12.01, 12.01, 12.01,
          12.01},
         15},
        {"never settles",
         {12.0, 12.003, 12.0, 12.003, 12.0, 12.003, 12.0, 12.003, 12.0, 12.003, 12.0, 12.003},
         std::nullopt},
        {"creeps beyond the band",
         {12.0, 12.0005, 12.001, 12.0015, 12.002, 12.0025, 12.003, 12.0035, 12.004, 12.0045,
          12.005},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettleWindow window(0.002, 2000);
        std::optional<int> settled;
        for (std::size_t i = 0; i < c.readings.size() && !settled; ++i)
            if (window.add(static_cast<std::int64_t>(i) * 250, c.readings[i]))
                settled = static_cast<int>(i);
        EXPECT_EQ(settled, c.settledAt);
    }
}

TEST(SettleWindow, NoHoldTimeSettlesOnTheSecondReading) {
    SettleWindow window(0.002, 0);
    EXPECT_FALSE(window.add(0, 12.0));
    EXPECT_TRUE(window.add(250, 12.001));
}

}  // namespace
}  // namespace vantor::verification
