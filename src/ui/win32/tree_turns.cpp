#include "ui/win32/tree_turns.h"

#include "ui/common/expansion_turns.h"

namespace lumaveil::win32 {

namespace {

// Far from the numbers the tree control gives its own timers and subclasses.
constexpr UINT_PTR kTimerId = 0x4C54;
constexpr UINT_PTR kSubclassId = 0x4C54;

}  // namespace

TreeTurns::TreeTurns(HWND tree, tree::FolderTree& handlers) : tree_(tree), handlers_(handlers) {
  SetWindowSubclass(tree_, TreeMessages, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TreeTurns::~TreeTurns() {
  if (!IsWindow(tree_)) return;
  KillTimer(tree_, kTimerId);
  RemoveWindowSubclass(tree_, TreeMessages, kSubclassId);
}

void TreeTurns::Expanded() {
  if (running_ || !handlers_.Expanding()) return;
  // The shortest period there is: the turn itself, not the timer, sets the pace.
  SetTimer(tree_, kTimerId, USER_TIMER_MINIMUM, nullptr);
  running_ = true;
  RefreshCursor();
}

void TreeTurns::TakeTurn() {
  // Set again, the timer comes due only after every other one that fell due during the turn.
  if (ui::TakeExpansionTurn(handlers_)) {
    SetTimer(tree_, kTimerId, USER_TIMER_MINIMUM, nullptr);
    return;
  }
  KillTimer(tree_, kTimerId);
  running_ = false;
  RefreshCursor();
}

void TreeTurns::RefreshCursor() {
  POINT at{};
  if (!GetCursorPos(&at) || WindowFromPoint(at) != tree_) return;
  SendMessageW(tree_, WM_SETCURSOR, WPARAM(tree_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

LRESULT CALLBACK TreeTurns::TreeMessages(HWND tree, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR self) {
  auto& turns = *reinterpret_cast<TreeTurns*>(self);
  if (message == WM_TIMER && wparam == kTimerId) {
    turns.TakeTurn();
    return 0;
  }
  if (message == WM_SETCURSOR && turns.running_ && LOWORD(lparam) == HTCLIENT) {
    SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
    return TRUE;
  }
  return DefSubclassProc(tree, message, wparam, lparam);
}

}  // namespace lumaveil::win32
