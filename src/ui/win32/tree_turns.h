// The folder tree's expansions given their turns in the Windows program. A timer on the tree
// control brings each turn: timer messages come only once the input and paint messages that
// wait have been handled, so the window answers between the turns. While nodes are still to
// come, the pointer over the tree shows that the program works in the background.
#pragma once

#include "tree/folder_tree.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

class TreeTurns {
 public:
  // `tree` is the tree control whose expansions `handlers` work through; both must outlive
  // this object or go with it.
  TreeTurns(HWND tree, tree::FolderTree& handlers);
  ~TreeTurns();
  TreeTurns(const TreeTurns&) = delete;
  TreeTurns& operator=(const TreeTurns&) = delete;

  // After an expansion's handler: the turns start when it left nodes to add.
  void Expanded();

 private:
  static LRESULT CALLBACK TreeMessages(HWND tree, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR, DWORD_PTR self);
  void TakeTurn();
  // Shows the cursor that fits now, when the pointer is over the tree.
  void RefreshCursor();

  HWND tree_;
  tree::FolderTree& handlers_;
  bool running_ = false;
};

}  // namespace lumaveil::win32
