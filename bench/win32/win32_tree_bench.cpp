// The Windows program's main window expanding a folder of very many sub-folders, as
// gui_tree_bench does for the Linux window: time to the tree's first repaint after the
// expansion, the longest stall of the message loop (the largest gap between the ticks of a
// 5 ms timer; timer messages come last, so input and paint waited no longer) with the processor
// time the window's thread spent in it, and the time until the tree has all its nodes (its busy
// cursor gone). Steps:
// "parent" gives the big folder its N nodes, "big" lists each of them, "big again" collapses
// and expands it once more.
//
//   wine win32_tree_bench.exe [--folders N] [--root DIR]
// The folders are made in DIR\big. Without --root, DIR is a new folder under C:\, removed
// afterwards; a DIR given (a folder of C:\ itself) is kept, and a DIR\big already there is used
// as it is: Wine makes folders slowly, and 100,000 of them are quicker made beforehand in the
// prefix's drive_c with `seq 0 99999 | xargs mkdir`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/text_encoding.h"
#include "ui/win32/frm_utama.h"
#include "ui/win32/desktop_drawing.h"
#include "ui/win32/message_pump.h"
#include "ui/win32/shell_folder_picker.h"

namespace {

using namespace lumaveil;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of the calling thread, in 100 ns units.
long long ThreadTime() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto value = [](FILETIME t) { return (long long)t.dwHighDateTime << 32 | t.dwLowDateTime; };
  return value(kernel) + value(user);
}

struct Watch {
  Clock::time_point start, last_tick, first_paint;
  Clock::duration longest{};
  long long last_tick_cpu = 0, longest_cpu = 0;
  bool painted = false;
} watch;

LRESULT CALLBACK SeePaints(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR) {
  if (message == WM_PAINT && !watch.painted) {
    watch.painted = true;
    watch.first_paint = Clock::now();
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  const Clock::time_point now = Clock::now();
  const long long cpu = ThreadTime();
  if (now - watch.last_tick > watch.longest) {
    watch.longest = now - watch.last_tick;
    watch.longest_cpu = cpu - watch.last_tick_cpu;
  }
  watch.last_tick = now;
  watch.last_tick_cpu = cpu;
}

bool Busy(HWND tree) {
  SendMessageW(tree, WM_SETCURSOR, WPARAM(tree), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor() == LoadCursorW(nullptr, IDC_APPSTARTING);
}

// Runs `act` from the message loop's side and the loop until the tree is done with it.
template <typename Act>
void Measure(const char* name, HWND tree, Act act) {
  watch = Watch{};
  watch.start = watch.last_tick = Clock::now();
  watch.last_tick_cpu = ThreadTime();
  const UINT_PTR ticks = SetTimer(nullptr, 0, 5, Tick);
  act();
  MSG message;
  while (Busy(tree) || !watch.painted) {
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  const double done = Ms(Clock::now() - watch.start);
  // One more stretch of the loop, so that a stall at the very end is seen too.
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(30);
  while (Clock::now() < until) win32::RunPendingMessages();
  KillTimer(nullptr, ticks);
  std::printf("%-10s first repaint %8.1f ms, longest stall %7.1f ms (%5.1f ms busy), "
              "done %8.1f ms\n",
              name, Ms(watch.first_paint - watch.start), Ms(watch.longest),
              watch.longest_cpu / 1e4, done);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int folders = 100000;
  std::wstring root = L"C:\\lumaveil-tree-bench-" + std::to_wstring(GetCurrentProcessId());
  bool keep = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--folders") folders = std::atoi(argv[i + 1]);
    if (option == "--root") root = text::Utf8ToUtf16(argv[i + 1]).value_or(root), keep = true;
  }
  const std::wstring big = root + L"\\big";
  CreateDirectoryW(root.c_str(), nullptr);
  if (CreateDirectoryW(big.c_str(), nullptr)) {
    for (int i = 0; i < folders; ++i) {
      CreateDirectoryW((big + L"\\" + std::to_wstring(i)).c_str(), nullptr);
    }
  }
  std::printf("sub-folders in %s\n", fs::DisplayText(big).c_str());

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  win32::InstallDesktopDrawing(win32::SystemDpi());
  {
    const std::unique_ptr<fs::FileSystem> file_system = fs::CreateFileSystem();
    win32::ShellFolderPicker picker;
    win32::TopLevelWindows windows(nullptr);
    win32::FrmUtama window(*file_system, picker, [] {}, windows);
    window.ShowCentred();
    win32::RunPendingMessages();
    HWND tree = window.Control(win32::FrmUtama::kTreeId);
    SetWindowSubclass(tree, SeePaints, 1, 0);
    // The pointer over the tree, so that its cursor is the tree's to say.
    RECT box{};
    GetWindowRect(tree, &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);

    const auto expand = [&](const std::string& key) {
      SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(window.Nodes().Item(key)));
    };
    const std::string root_key = fs::DisplayText(root);
    const std::string big_key = fs::DisplayText(big);
    Measure("C:", tree, [&] { expand("C:"); });
    Measure("parent", tree, [&] { expand(root_key); });
    Measure("big", tree, [&] { expand(big_key); });
    // Again from the keyboard: the control tells of a message's expansion only the first time.
    Measure("big again", tree, [&] {
      SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(window.Nodes().Item(big_key)));
      SendMessageW(tree, WM_KEYDOWN, VK_LEFT, 0);
      SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0);
    });
    DestroyWindow(window.hwnd());
  }
  if (keep) return 0;
  for (int i = 0; i < folders; ++i) RemoveDirectoryW((big + L"\\" + std::to_wstring(i)).c_str());
  RemoveDirectoryW(big.c_str());
  RemoveDirectoryW(root.c_str());
  return 0;
}
