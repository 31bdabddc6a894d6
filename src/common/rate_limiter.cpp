/*
 * Decides whether an action may run now, from when it last ran and a fixed interval.
 */
#include "common/rate_limiter.h"

namespace lumaveil::timing {

bool RateLimiter::Allow(Clock::time_point now) {
  if (started_ && now >= last_ && now - last_ < interval_) return false;
  Mark(now);
  return true;
}

void RateLimiter::Mark(Clock::time_point now) {
  started_ = true;
  last_ = now;
}

}  // namespace lumaveil::timing
