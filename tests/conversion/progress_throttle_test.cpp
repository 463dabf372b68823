/*
 * Checks that ProgressThrottle allows one paint per interval, counted from the last painted()
 * time, and that reset() makes a paint due at once.
 */
#include "conversion/run/progress_throttle.hpp"

#include <gtest/gtest.h>

using calvaro::ProgressThrottle;
using namespace std::chrono_literals;

TEST(ProgressThrottle, OnePaintAnInterval)
{
    ProgressThrottle throttle(16ms);
    const auto start = ProgressThrottle::Clock::time_point{} + 1h;
    EXPECT_TRUE(throttle.due(start));  // the first paint is due at once
    throttle.painted(start);
    EXPECT_FALSE(throttle.due(start));
    EXPECT_FALSE(throttle.due(start + 15ms));
    EXPECT_TRUE(throttle.due(start + 16ms));
    // Painting at +20ms moves the next due time to +36ms, so +30ms is not due.
    throttle.painted(start + 20ms);
    EXPECT_FALSE(throttle.due(start + 30ms));
    throttle.reset();
    EXPECT_TRUE(throttle.due(start + 30ms));
}
