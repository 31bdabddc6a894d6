/*
 * Gives the tree one 30 ms slice of expansion work, then says when the next turn should come.
 */
#include "ui/common/expansion_turns.h"

namespace lumaveil::ui {

NextTurn TakeExpansionTurn(tree::FolderTree& tree) {
  if (!tree.ContinueExpanding(tree::FolderTree::Clock::now() + kExpansionSlice)) {
    return NextTurn::kNone;
  }
  return tree.AwaitsListing() ? NextTurn::kLater : NextTurn::kSoon;
}

}  // namespace lumaveil::ui
