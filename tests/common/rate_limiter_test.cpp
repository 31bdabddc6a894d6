/*
 * Tests RateLimiter with times built from one Clock::now() reading, so intervals are checked
 * exactly. Allow passes once per interval, counted from its last pass. Mark starts an interval
 * without a pass, and Restart lets the next call through.
 */
#include "common/rate_limiter.h"

#include <gtest/gtest.h>

namespace lumaveil::timing {
namespace {

using namespace std::chrono_literals;
using Clock = RateLimiter::Clock;

TEST(RateLimiterTest, TheFirstCallPassesThenOncePerInterval) {
  RateLimiter limiter(2ms);
  const Clock::time_point t0 = Clock::now();
  EXPECT_TRUE(limiter.Allow(t0)) << "Stop pressed before the first file is seen at once";
  EXPECT_FALSE(limiter.Allow(t0));
  EXPECT_FALSE(limiter.Allow(t0 + 1999us));
  EXPECT_TRUE(limiter.Allow(t0 + 2ms));
  EXPECT_FALSE(limiter.Allow(t0 + 3ms)) << "the interval counts from the last pass";
  // The last pass was at 2 ms and the interval is 2 ms, so the next pass is allowed at 4 ms.
  EXPECT_EQ(limiter.NextAllowed(), t0 + 4ms);
  EXPECT_TRUE(limiter.Allow(t0 + 4ms));
  EXPECT_TRUE(limiter.Allow(t0 + 1ms)) << "a clock that went back lets the call through";
  limiter.Restart();
  EXPECT_TRUE(limiter.Allow(t0 + 1ms)) << "the first call after a restart";
}

TEST(RateLimiterTest, AMarkStartsTheIntervalWithoutPassing) {
  RateLimiter limiter(250ms);
  const Clock::time_point t0 = Clock::now();
  limiter.Mark(t0);
  EXPECT_FALSE(limiter.Allow(t0 + 249ms)) << "nothing before the first interval is over";
  EXPECT_TRUE(limiter.Allow(t0 + 250ms));
  limiter.Mark(t0 + 400ms);
  EXPECT_FALSE(limiter.Allow(t0 + 500ms));
  // The Mark at 400 ms replaced the pass at 250 ms as the start, giving 400 + 250 = 650 ms.
  EXPECT_EQ(limiter.NextAllowed(), t0 + 650ms);
}

}  // namespace
}  // namespace lumaveil::timing
