#include "ui/win32/tree_turns.h"

#include "ui/common/expansion_turns.h"

namespace lumaveil::win32 {

namespace {

// Far from the numbers the tree control gives its own timers and subclasses.
constexpr UINT_PTR kTimerId = 0x4C54;
constexpr UINT_PTR kSubclassId = 0x4C54;

}  // namespace

TreeTurns::TreeTurns(HWND tree, tree::FolderTree& handlers, Win32TreeView& nodes)
    : tree_(tree), handlers_(handlers), nodes_(nodes) {
  SetWindowSubclass(tree_, TreeMessages, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TreeTurns::~TreeTurns() {
  if (!IsWindow(tree_)) return;
  KillTimer(tree_, kTimerId);
  RemoveWindowSubclass(tree_, TreeMessages, kSubclassId);
}

void TreeTurns::Expanded() {
  if (running_ || !(handlers_.Expanding() || nodes_.Adding())) return;
  running_ = true;
  RefreshCursor();
  // Not inside the event: the control repaints the node it has just opened first.
  NextTurnAfter(USER_TIMER_MINIMUM);
}

void TreeTurns::TakeTurn() {
  KillTimer(tree_, kTimerId);
  // What the user has just opened comes first; the listings meanwhile go on being made.
  if (nodes_.Adding()) {
    nodes_.ContinueAdding(Win32TreeView::Clock::now() + ui::kExpansionSlice);
    NextTurnSoon();
    return;
  }
  switch (ui::TakeExpansionTurn(handlers_)) {
    case ui::NextTurn::kSoon:
      NextTurnSoon();
      return;
    case ui::NextTurn::kLater:
      NextTurnAfter(UINT(ui::kListingPause.count()));
      return;
    case ui::NextTurn::kNone:
      running_ = false;
      RefreshCursor();
      return;
  }
}

void TreeTurns::NextTurnSoon() {
  // The timers that fell due meanwhile count too: the file label of a pass repaints by one.
  if (HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT | QS_TIMER)) != 0 ||
      !PostMessageW(tree_, kTurnMessage, 0, 0)) {
    NextTurnAfter(USER_TIMER_MINIMUM);
  }
}

void TreeTurns::NextTurnAfter(UINT milliseconds) { SetTimer(tree_, kTimerId, milliseconds, nullptr); }

void TreeTurns::RefreshCursor() {
  POINT at{};
  if (!GetCursorPos(&at) || WindowFromPoint(at) != tree_) return;
  SendMessageW(tree_, WM_SETCURSOR, WPARAM(tree_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

LRESULT CALLBACK TreeTurns::TreeMessages(HWND tree, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR self) {
  auto& turns = *reinterpret_cast<TreeTurns*>(self);
  if ((message == WM_TIMER && wparam == kTimerId) || message == kTurnMessage) {
    if (turns.running_) turns.TakeTurn();
    return 0;
  }
  if (message == WM_SETCURSOR && turns.running_ && LOWORD(lparam) == HTCLIENT) {
    SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
    return TRUE;
  }
  return DefSubclassProc(tree, message, wparam, lparam);
}

}  // namespace lumaveil::win32
