#include "ui/common/repaint_throttle.h"

namespace lumaveil::ui {

bool RepaintThrottle::Change(Clock::time_point now) {
  pending_ = !frames_.Allow(now);
  return !pending_;
}

void RepaintThrottle::Flushed(Clock::time_point now) {
  frames_.Mark(now);
  pending_ = false;
}

}  // namespace lumaveil::ui
