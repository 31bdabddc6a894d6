// How both desktop programs give the folder tree's queued expansions their turns: a turn adds
// nodes until a slice of time has passed or the next listing is not ready yet, and then the
// window's events run before the next one. The slice keeps every wait for the events well
// under a tenth of a second, and is long enough that the work is not mostly waiting.
#pragma once

#include <chrono>

#include "tree/folder_tree.h"

namespace lumaveil::ui {

inline constexpr std::chrono::milliseconds kExpansionSlice{30};

// One turn from now. True while work remains: the window keeps its busy cursor and comes back
// for another turn once its events have run.
bool TakeExpansionTurn(tree::FolderTree& tree);

}  // namespace lumaveil::ui
