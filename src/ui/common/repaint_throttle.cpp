/*
 * Both calls pass the time to the frame limiter, which alone decides.
 */
#include "ui/common/repaint_throttle.h"

namespace lumaveil::ui {

bool RepaintThrottle::Change(Clock::time_point now) { return frames_.Allow(now); }

void RepaintThrottle::Flushed(Clock::time_point now) { frames_.Mark(now); }

}  // namespace lumaveil::ui
