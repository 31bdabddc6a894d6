/*
 * Runs the thread's message queue, offering each message to the shortcut table first, then to
 * dialog navigation, then to normal dispatch; the shortcut window and table are file-wide state
 * that SetShortcutKeys sets.
 */
#include "ui/win32/message_pump.h"

namespace lumaveil::win32 {

namespace {

HWND keys_window = nullptr;
HACCEL keys = nullptr;

void Dispatch(MSG& message) {
  HWND top = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  // Shortcuts apply only to messages for windows under the registered top-level window.
  if (keys != nullptr && top == keys_window && TranslateAcceleratorW(top, keys, &message)) {
    return;
  }
  // Only top-level windows with WS_EX_CONTROLPARENT get dialog navigation such as Tab.
  if (top != nullptr && (GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) &&
      IsDialogMessageW(top, &message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

void SetShortcutKeys(HWND window, HACCEL table) {
  keys_window = window;
  keys = table;
}

void RunPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Posted again so that RunMessageLoop still meets it.
      PostQuitMessage(int(message.wParam));
      return;
    }
    Dispatch(message);
  }
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    // -1 is GetMessageW's failure, which ends the loop with 1.
    if (got == -1) return 1;
    Dispatch(message);
  }
  return int(message.wParam);
}

}  // namespace lumaveil::win32
