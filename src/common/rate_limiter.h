// At most once per interval: the decision behind every throttle of the program (the windows'
// event pump, the labels' repaints, the terminal's progress line). The caller passes the time,
// from the system's clock or from a test's, so the decision is tested without waiting.
#pragma once

#include <chrono>

namespace lumaveil::timing {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(Clock::duration interval) : interval_(interval) {}

  // True at the first call, and then once a whole interval has gone since the interval last
  // started; the interval starts again at `now`. A clock that went back (it should not) must not
  // hold everything back for long, so that counts as a whole interval gone.
  bool Allow(Clock::time_point now);
  // The interval starts at `now` without asking: what was held back has just been done, or
  // nothing is wanted before a first interval has gone.
  void Mark(Clock::time_point now);
  // The next call is allowed, whatever the time.
  void Restart() { started_ = false; }
  // When the interval that started last is over.
  Clock::time_point NextAllowed() const { return last_ + interval_; }

 private:
  Clock::duration interval_;
  Clock::time_point last_{};
  bool started_ = false;
};

}  // namespace lumaveil::timing
