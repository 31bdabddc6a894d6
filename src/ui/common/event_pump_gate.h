// How often a pass that offers the window's events a turn after every file really lets them run.
// A turn costs a poll of the display connection (about 10 us), as much as a file's own change,
// while events that wait a millisecond or two are still handled long before the next frame: so
// the events run at the first offer and then at most once per interval (a timing::RateLimiter).
#pragma once

#include <chrono>

#include "common/rate_limiter.h"

namespace lumaveil::ui {

inline constexpr std::chrono::milliseconds kEventPumpInterval{2};

}  // namespace lumaveil::ui
