// The folder tree's expansions given their turns in the Windows program, and before them the
// children an opened node still holds back (win32_tree_view.h). A turn that leaves
// nodes to add posts the next one to the tree control, so that turns follow each other without
// waiting for a timer; but a posted message comes before input, paint and timer messages, so
// while any of those waits the next turn comes from a timer instead, which comes after them
// all. While nodes are still to come, the pointer over the tree shows that the program works in
// the background.
#pragma once

#include "tree/folder_tree.h"
#include "ui/win32/win32_tree_view.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

class TreeTurns {
 public:
  // `tree` is the tree control whose expansions `handlers` work through and whose opened
  // nodes' held children `nodes` adds; all must outlive this object or go with it.
  TreeTurns(HWND tree, tree::FolderTree& handlers, Win32TreeView& nodes);
  ~TreeTurns();
  TreeTurns(const TreeTurns&) = delete;
  TreeTurns& operator=(const TreeTurns&) = delete;

  // After an expansion's handler: the turns start when it or the opening left nodes to add.
  void Expanded();

  // The message that brings a turn: private to the tree control's subclass.
  static constexpr UINT kTurnMessage = WM_APP + 0x4C54;

 private:
  static LRESULT CALLBACK TreeMessages(HWND tree, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR, DWORD_PTR self);
  void TakeTurn();
  // Asks for the next turn as soon as the messages that wait have been handled.
  void NextTurnSoon();
  void NextTurnAfter(UINT milliseconds);
  // Shows the cursor that fits now, when the pointer is over the tree.
  void RefreshCursor();

  HWND tree_;
  tree::FolderTree& handlers_;
  Win32TreeView& nodes_;
  bool running_ = false;
};

}  // namespace lumaveil::win32
