// The Windows program's main window expanding a folder of very many sub-folders, as
// gui_tree_bench does for the Linux window: time to the tree's first repaint after the
// expansion, the longest stall of the message loop (the largest gap between the handling of the
// messages another thread posts to the window's every 5 ms) with the processor time the window's
// thread spent in it, the time until the tree control holds every node the window has (a wide
// folder's children go in after it opens), and the time until the tree has all its nodes (its
// busy cursor gone). The ticks are posted rather than a timer's, because a timer that is always
// due would make each turn of the tree yield to it, which the program's own window does not
// meet. Steps:
// "parent" gives the big folder its N nodes, "big" lists each of them, "big again" collapses
// and expands it once more. For an expansion the bench asks for itself, the expand message is
// parted too: the control's work before it tells the window (TVN_ITEMEXPANDING), between that
// and TVN_ITEMEXPANDED (opening the node), the window's handler of the latter, and the rest
// (for "big again", the key that reopens the node).
//
//   wine win32_tree_bench.exe [--folders N] [--root DIR]
// The folders are made in DIR\big. Without --root, DIR is a new folder under C:\, removed
// afterwards; a DIR given (a folder of C:\ itself) is kept, and a DIR\big already there is used
// as it is: Wine makes folders slowly, and 100,000 of them are quicker made beforehand in the
// prefix's drive_c with `seq 0 99999 | xargs mkdir`.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/text_encoding.h"
#include "ui/win32/frm_utama.h"
#include "ui/win32/desktop_drawing.h"
#include "ui/win32/message_pump.h"
#include "ui/win32/shell_folder_picker.h"
#include "ui/win32/win32_tree_view.h"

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
  double all_in = -1, done = 0;
  bool painted = false;
} watch;

// Where the expand message's time goes, when the bench sends it.
struct ExpandParts {
  Clock::time_point sent, expanding, expanded, handled, returned;
  bool seen = false;
} parts;

LRESULT CALLBACK SeeExpansions(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR) {
  if (message != WM_NOTIFY) return DefSubclassProc(window, message, wparam, lparam);
  const UINT code = reinterpret_cast<const NMHDR*>(lparam)->code;
  if (code == TVN_ITEMEXPANDINGW) parts.expanding = Clock::now();
  const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
  if (code == TVN_ITEMEXPANDEDW) {
    parts.handled = Clock::now();
    parts.seen = true;
  }
  return result;
}

LRESULT CALLBACK SeeExpandedStart(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR, DWORD_PTR) {
  // Installed last, so called first: the moment the notification arrives.
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == TVN_ITEMEXPANDEDW) {
    parts.expanded = Clock::now();
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

LRESULT CALLBACK SeePaints(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR) {
  if (message == WM_PAINT && !watch.painted) {
    watch.painted = true;
    watch.first_paint = Clock::now();
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

constexpr UINT kTick = WM_APP + 1;

void Tick() {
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

// Posts a tick to the window's thread every 5 ms while it lives.
class Ticker {
 public:
  Ticker() : window_thread_(GetCurrentThreadId()), thread_([this] { Run(); }) {}
  ~Ticker() {
    running_ = false;
    thread_.join();
  }

 private:
  void Run() {
    while (running_) {
      PostThreadMessageW(window_thread_, kTick, 0, 0);
      Sleep(5);
    }
  }
  const DWORD window_thread_;
  std::atomic<bool> running_ = true;
  std::thread thread_;
};

void Handle(const MSG& message) {
  if (message.hwnd == nullptr && message.message == kTick) return Tick();
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

// Runs `act` from the message loop's side and the loop until the tree is done with it.
template <typename Act>
void Measure(const char* name, HWND tree, const win32::Win32TreeView& nodes, Act act) {
  watch = Watch{};
  parts = ExpandParts{};
  watch.start = watch.last_tick = Clock::now();
  watch.last_tick_cpu = ThreadTime();
  MSG message;
  {
    Ticker ticks;
    act();
    while (Busy(tree) || !watch.painted) {
      if (watch.all_in < 0 && !nodes.Adding()) watch.all_in = Ms(Clock::now() - watch.start);
      if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
      Handle(message);
    }
    if (watch.all_in < 0) watch.all_in = Ms(Clock::now() - watch.start);
    watch.done = Ms(Clock::now() - watch.start);
    // One more stretch of the loop, so that a stall at the very end is seen too.
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(30);
    while (Clock::now() < until) {
      if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Handle(message);
    }
  }
  while (PeekMessageW(&message, nullptr, kTick, kTick, PM_REMOVE)) {
  }
  std::printf("%-10s first repaint %8.1f ms, longest stall %7.1f ms (%5.1f ms busy), "
              "all in the control %8.1f ms, done %8.1f ms\n",
              name, Ms(watch.first_paint - watch.start), Ms(watch.longest),
              watch.longest_cpu / 1e4, watch.all_in, watch.done);
  if (parts.seen) {
    std::printf("%-10s expand message %8.1f ms: before TVN_ITEMEXPANDING %.1f, opening %.1f, "
                "handler %.1f, after %.1f\n",
                "", Ms(parts.returned - parts.sent), Ms(parts.expanding - parts.sent),
                Ms(parts.expanded - parts.expanding), Ms(parts.handled - parts.expanded),
                Ms(parts.returned - parts.handled));
  }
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
    SetWindowSubclass(window.hwnd(), SeeExpansions, 1, 0);
    SetWindowSubclass(window.hwnd(), SeeExpandedStart, 2, 0);
    // The pointer over the tree, so that its cursor is the tree's to say.
    RECT box{};
    GetWindowRect(tree, &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);

    const auto expand = [&](const std::string& key) {
      parts.sent = Clock::now();
      SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(window.Nodes().Item(key)));
      parts.returned = Clock::now();
    };
    const std::string root_key = fs::DisplayText(root);
    const std::string big_key = fs::DisplayText(big);
    const win32::Win32TreeView& nodes = window.Nodes();
    Measure("C:", tree, nodes, [&] { expand("C:"); });
    Measure("parent", tree, nodes, [&] { expand(root_key); });
    Measure("big", tree, nodes, [&] { expand(big_key); });
    // Again from the keyboard: the control tells of a message's expansion only the first time.
    Measure("big again", tree, nodes, [&] {
      SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(window.Nodes().Item(big_key)));
      SendMessageW(tree, WM_KEYDOWN, VK_LEFT, 0);
      parts.sent = Clock::now();
      SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0);
      parts.returned = Clock::now();
    });
    DestroyWindow(window.hwnd());
  }
  if (keep) return 0;
  for (int i = 0; i < folders; ++i) RemoveDirectoryW((big + L"\\" + std::to_wstring(i)).c_str());
  RemoveDirectoryW(big.c_str());
  RemoveDirectoryW(root.c_str());
  return 0;
}
