// How both desktop programs give the folder tree's queued expansions their turns: a turn adds
// nodes until a slice of time has passed or the next listing is not made yet, and then the
// window's events run before the next one. The slice keeps every wait for the events well
// under a tenth of a second, and is long enough that the work is not mostly waiting.
#pragma once

#include <chrono>

#include "tree/folder_tree.h"

namespace lumaveil::ui {

inline constexpr std::chrono::milliseconds kExpansionSlice{30};
// How long a window leaves the lister alone when a turn found no listing made.
inline constexpr std::chrono::milliseconds kListingPause{5};

// When the window gives the next turn.
enum class NextTurn {
  kNone,   // the expansions are done: the busy cursor goes
  kSoon,   // nodes wait to be added: as soon as the window's waiting events have run
  kLater,  // the next listing is still being made: after a short while, not spinning meanwhile
};

// One turn from now.
NextTurn TakeExpansionTurn(tree::FolderTree& tree);

}  // namespace lumaveil::ui
