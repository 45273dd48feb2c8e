#include "trend/steady_signal.h"

#include <gtest/gtest.h>

namespace vantor::trend {
namespace {

TEST(SteadySignal, SteadyAfterHoldingWithinTheBandAndNotAfterAReset) {
    SteadySignal signal(SteadyRule{0.01, 1000});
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
        EXPECT_EQ(signal.steady(), steady);
        at += 500;
    }
    // Holding at the new value settles it again.
    EXPECT_FALSE(signal.add(3500, 7.013));
    ASSERT_TRUE(signal.add(4000, 7.013));
    signal.reset();
    EXPECT_FALSE(signal.steady());
    EXPECT_FALSE(signal.add(4500, 7.013)) << "the readings before the reset still counted";
}

}  // namespace
}  // namespace vantor::trend
