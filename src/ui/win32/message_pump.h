// The program's message loop and the "let pending events run" that the pass calls after every
// file. Both give keyboard messages to the window's dialog navigation first, so Tab walks the
// controls in their order.
#pragma once

#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

// The shortcut keys of `window` (Ctrl+Z of the main window), turned into its WM_COMMAND before
// anything else sees them, even while a text box has the focus; nullptr keys for none. The
// table is not owned.
void SetShortcutKeys(HWND window, HACCEL keys);

// Dispatches every message already queued, paints included, then returns; never waits. A quit
// request met on the way is left queued for the main loop.
void RunPendingMessages();

// Runs until the quit request; returns its exit code.
int RunMessageLoop();

}  // namespace lumaveil::win32
