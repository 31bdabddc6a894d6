// The once-a-frame rule of labels that a pass rewrites for every file.
#include "ui/common/repaint_throttle.h"

#include <gtest/gtest.h>

namespace lumaveil::ui {
namespace {

using namespace std::chrono_literals;
using Clock = RepaintThrottle::Clock;

// With a 16 ms frame, the paint at t0 opens a frame ending at t0+16ms. Changes at +1 and +15 are
// held and Due names that end, while the change at exactly +16 falls outside it and paints.
TEST(RepaintThrottleTest, OneRepaintPerFrameAndTheRestHeldBack) {
  RepaintThrottle throttle(16ms);
  const Clock::time_point t0 = Clock::now();
  EXPECT_TRUE(throttle.Change(t0)) << "the first change paints at once";
  EXPECT_FALSE(throttle.Change(t0 + 1ms));
  EXPECT_FALSE(throttle.Change(t0 + 15ms));
  EXPECT_EQ(throttle.Due(), t0 + 16ms);
  EXPECT_TRUE(throttle.Change(t0 + 16ms)) << "a new frame paints at once again";
  EXPECT_FALSE(throttle.Change(t0 + 17ms)) << "and starts a frame of its own";
}

// Flushed at t0+10ms opens a fresh 10 ms frame, so Due moves to t0+20ms and the change at +12 is
// held.
TEST(RepaintThrottleTest, FlushStartsANewFrame) {
  RepaintThrottle throttle(10ms);
  const Clock::time_point t0 = Clock::now();
  EXPECT_TRUE(throttle.Change(t0));
  EXPECT_FALSE(throttle.Change(t0 + 2ms));
  throttle.Flushed(t0 + 10ms);
  EXPECT_FALSE(throttle.Change(t0 + 12ms)) << "still inside the frame the flush began";
  EXPECT_EQ(throttle.Due(), t0 + 20ms);
}

}  // namespace
}  // namespace lumaveil::ui
