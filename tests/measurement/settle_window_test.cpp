#include "measurement/settle_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace vantor::measurement {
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
        SettleWindow window({0.002, 2000});
        std::optional<int> settled;
        for (std::size_t i = 0; i < c.readings.size() && !settled; ++i)
            if (window.add(static_cast<std::int64_t>(i) * 250, c.readings[i]))
                settled = static_cast<int>(i);
        EXPECT_EQ(settled, c.settledAt);
    }
}

TEST(SettleWindow, NoHoldTimeSettlesOnTheSecondReading) {
    SettleWindow window({0.002, 0});
    EXPECT_FALSE(window.add(0, 12.0));
    EXPECT_TRUE(window.add(250, 12.001));
}

// The trend's use: the state between readings, and a reset when the monitor stops.
TEST(SettleWindow, SettledAfterHoldingWithinTheBandAndNotAfterAReset) {
    SettleWindow signal({0.01, 1000});
    // A step of the signal starts the hold again.
    const std::vector<std::pair<double, bool>> readings = {
        {5.000, false}, {5.004, false}, {5.009, true},  // 0, 500, 1000 ms
        {7.000, false}, {7.001, false}, {7.002, true},  // 1500 … 2500 ms: the step
        {7.013, false},                                 // 3000 ms: outside the band of 7.002
    };
    std::int64_t at = 0;
    for (const auto& [mv, steady] : readings) {
        SCOPED_TRACE(mv);
        EXPECT_EQ(signal.add(at, mv), steady);
        EXPECT_EQ(signal.settled(), steady);
        at += 500;
    }
    // Holding at the new value settles it again.
    EXPECT_FALSE(signal.add(3500, 7.013));
    ASSERT_TRUE(signal.add(4000, 7.013));
    signal.reset();
    EXPECT_FALSE(signal.settled());
    EXPECT_FALSE(signal.add(4500, 7.013)) << "the readings before the reset still counted";
}

}  // namespace
}  // namespace vantor::measurement
