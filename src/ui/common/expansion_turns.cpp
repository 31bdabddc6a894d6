#include "ui/common/expansion_turns.h"

namespace lumaveil::ui {

bool TakeExpansionTurn(tree::FolderTree& tree) {
  return tree.ContinueExpanding(tree::FolderTree::Clock::now() + kExpansionSlice);
}

}  // namespace lumaveil::ui
