/*
 * Implements the real clock, with steady_clock for time and a thread sleep for waits.
 */
#include "core/clock.h"

#include <chrono>
#include <thread>

namespace vantor {

std::int64_t SteadyClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleepMs(int ms) {
    // A zero or negative wait returns at once.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace vantor
