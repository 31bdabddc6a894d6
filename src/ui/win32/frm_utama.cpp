/*
 * Runs the main window. The constructor builds the menus, sizes and creates the window at the
 * system dpi, and re-sizes it if the monitor's dpi differs. It then creates the scan commands with
 * the window as their host, builds and places the controls, fills the tree and sets up the Ctrl+Z
 * undo key. HandleMessage routes buttons, menus, tree notifications, owner drawing, dpi changes
 * and close requests to the handlers here. Scans and undos run through closing_.RunScan. A close
 * asked for meanwhile may destroy the window during RunScan, so each caller checks IsWindow before
 * touching the controls again.
 */
#include "ui/win32/frm_utama.h"

#include "common/text_encoding.h"
#include "platform/gdi/types.h"
#include "ui/common/path_label_text.h"
#include "ui/common/scan_lines.h"
#include "ui/common/undo_run.h"
#include "ui/win32/message_pump.h"
#include "ui/win32/outcome_report.h"
#include "ui/win32/pictures.h"
#include "ui/win32/resources.h"

namespace lumaveil::win32 {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                         WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// Adds a popup with a single item to the bar. Once appended, the popup belongs to the bar and is
// destroyed with it.
HMENU AddPopup(HMENU bar, const wchar_t* caption, int item_id, const wchar_t* item) {
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, UINT_PTR(item_id), item);
  AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), caption);
  return popup;
}

}  // namespace

FrmUtama::FrmUtama(fs::FileSystem& file_system, attrib::FolderPicker& picker,
                   EndProgram end_program, TopLevelWindows& windows)
    : file_system_(file_system),
      picker_(picker),
      end_program_(std::move(end_program)),
      windows_(windows),
      layout_(SystemDpi()),
      banner_(LoadPicture(IDB_BANNER)) {
  // The menu bar must exist before Create, which attaches it to the window.
  BuildMenus();
  const SIZE outer = layout_.WindowSize(kStyle, kExStyle);
  Create(L"LumaveilMain", kExStyle, kStyle, L"Lumaveil V.1.0", CW_USEDEFAULT, CW_USEDEFAULT,
         outer.cx, outer.cy, nullptr, menu_, GetSysColorBrush(COLOR_BTNFACE));
  windows_.Opened();
  // The window may have come up on a monitor of another dpi than the system's.
  if (const UINT dpi = WindowDpi(hwnd()); dpi != layout_.Dpi()) {
    layout_.SetDpi(dpi);
    const SIZE resized = layout_.WindowSize(kStyle, kExStyle);
    SetWindowPos(hwnd(), nullptr, 0, 0, resized.cx, resized.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Created only once the window exists, since the autorun callback below needs the window's
  // handle.
  commands_ = std::make_unique<attrib::ScanCommands>(file_system_, *this, journals_);
  commands_->SetWatcher(&watcher_);
  commands_->SetAutorunOver(
      [window = hwnd()] { PostMessageW(window, kAutorunOverMessage, 0, 0); });
  BuildControls();
  // The controls are created with zero size; this call gives each its place and font at the
  // current dpi.
  layout_.Place(controls_);
  InvalidateRect(hwnd(), nullptr, TRUE);
  // Fills the tree before the window is first shown.
  tv_folders_->Form_Load();
  // Ctrl+Z sends the same WM_COMMAND id as the Undo menu item, so both go through MnUndo_Click.
  ACCEL undo{FCONTROL | FVIRTKEY, 'Z', kMnUndoId};
  shortcut_keys_ = CreateAcceleratorTableW(&undo, 1);
  SetShortcutKeys(hwnd(), shortcut_keys_);
  RefreshUndo();
}

FrmUtama::~FrmUtama() {
  // Unhooks the accelerator table before destroying it, so the message loop no longer translates
  // keys through a freed table.
  SetShortcutKeys(nullptr, nullptr);
  if (shortcut_keys_ != nullptr) DestroyAcceleratorTable(shortcut_keys_);
}

void FrmUtama::BuildMenus() {
  menu_ = CreateMenu();
  AddPopup(menu_, L"File", kMnQScanId, L"Quick Scan");
  AddPopup(menu_, L"Edit", kMnUndoId, L"Undo Last Scan\tCtrl+Z");
  AddPopup(menu_, L"Help", kMnAboutId, L"About");
  AddPopup(menu_, L"Exit", kMnExiteId, L"Exit");
}

void FrmUtama::BuildControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto child = [&](const wchar_t* class_name, const wchar_t* text, DWORD style,
                         DWORD ex_style, int id) {
    // Every control starts at zero size until layout_.Place sizes it.
    return CreateWindowExW(ex_style, class_name, text,
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, hwnd(),
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  };
  // Created in the keyboard's order: tree, path box, Archive, Read-Only, Hidden, System, Scan,
  // Stop, the outcome line and the warning. Labels take no focus and come after them.
  tv_folders_ = std::make_unique<FolderTreeControl>(
      hwnd(), kTreeId, file_system_, [this](const std::string& path) {
        SetWindowTextW(path_box_, text::Utf8ToUtf16OrEmpty(path).c_str());
      });
  path_box_ = child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kPathBoxId);
  const wchar_t* captions[] = {L"Archive", L"Read-Only", L"Hidden", L"System"};
  for (int i = 0; i < 4; ++i) {
    // The box ids run 110 to 113 in caption order: Archive, Read-Only, Hidden, System. IsTicked
    // and SetBoxEnabled reach them through attrib::BoxIndex.
    check1_[i] = child(L"BUTTON", captions[i], WS_TABSTOP | BS_AUTOCHECKBOX, 0, kCheck1Id + i);
  }
  command1_[0] = child(L"BUTTON", L"Scan", WS_TABSTOP | BS_PUSHBUTTON, 0, kCommand1Id);
  command1_[1] = child(L"BUTTON", L"Stop", WS_TABSTOP | BS_PUSHBUTTON, 0, kCommand1Id + 1);
  outcome_ = std::make_unique<OutcomeLineButton>(hwnd(), kOutcomeId);
  decoys_ = std::make_unique<OutcomeLineButton>(hwnd(), kDecoysId);

  const COLORREF black = gdi::RGB(0, 0, 0);
  using Fit = Label::Fit;
  using Repaint = Label::Repaint;
  label2_ = std::make_unique<Label>(hwnd(), kLabel2Id, L"Lumaveil", Fit::Clip, Repaint::AtOnce,
                                    black);
  lbl_value1_ = std::make_unique<Label>(hwnd(), kLblValue1Id, L": 0", Fit::Clip,
                                        Repaint::OncePerFrame, black);
  lbl_info3_ = std::make_unique<Label>(hwnd(), kLblInfo3Id, L"Fle(s)", Fit::Clip,
                                       Repaint::AtOnce, black);
  label1_ = std::make_unique<Label>(hwnd(), kLabel1Id, L"Set Attribute For File / Folder",
                                    Fit::Clip, Repaint::AtOnce, black);
  lbl_file_name_ = std::make_unique<Label>(hwnd(), kLblFileNameId, L"", Fit::PathTail,
                                           Repaint::OncePerFrame, GetSysColor(COLOR_WINDOWTEXT));
  lbl_dir_ = std::make_unique<Label>(hwnd(), kLblDirId, L"", Fit::Clip, Repaint::AtOnce, black);

  // Gathers the handles and label pointers for layout_.Place. The labels stay owned by the
  // unique_ptr members above.
  controls_ = FrmUtamaControls{tv_folders_->hwnd(), path_box_,          check1_,
                               command1_,          outcome_->hwnd(),   decoys_->hwnd(),
                               label2_.get(),      label1_.get(),      lbl_dir_.get(),
                               lbl_file_name_.get(), lbl_value1_.get(), lbl_info3_.get()};
}

void FrmUtama::ShowCentred() {
  CentreOnScreen(hwnd());
  ShowWindow(hwnd(), SW_SHOW);
  UpdateWindow(hwnd());
  SetFocus(tv_folders_->hwnd());
}

void FrmUtama::PaintBackground(HDC dc) {
  RECT client;
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  DrawPicture(dc, banner_.get(), layout_.Banner());
}

void FrmUtama::Command1_Click(int index) {
  // Stop (index 1) goes straight to the commands, so it can act while a scan is running. Only Scan
  // goes through the closing wrapper.
  if (index != 0) {
    commands_->Command1_Click(index);
    return;
  }
  // A close asked for during the pass happens after it, with everything put back.
  watcher_.Begin(EnteredPath());
  SetUndoEnabled(false);
  // Restarts the rate limiter that PumpEvents consults, once for each pass.
  pump_gate_.Restart();
  HWND window = hwnd();
  // The window is captured by handle, so the deferred close needs nothing but the handle.
  closing_.RunScan([&] { commands_->Command1_Click(index); }, [window] { DestroyWindow(window); });
  // If a close asked for during the pass destroyed the window, nothing more is shown.
  if (!IsWindow(window)) return;
  // ScanOutcomeLine may give no line, and then the outcome line keeps what it showed before.
  if (const auto line = ui::ScanOutcomeLine(*commands_, failures_)) ShowOutcome(*line);
  ShowDecoys();
  RefreshUndo();
}

void FrmUtama::MnUndo_Click() {
  // UndoLastScan drives the undo through these callbacks: ask puts the yes/no question, offer
  // greys or enables the menu item, run performs the undo under the closing wrapper, and show
  // writes the outcome line.
  ui::UndoLastScan(
      closing_, journals_, file_system_, *this, failures_,
      {.ask =
           [this](const std::string& question) {
             return MessageBoxW(hwnd(), text::Utf8ToUtf16OrEmpty(question).c_str(),
                                L"Undo Last Scan",
                                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
           },
       .offer = [this](bool offered) { SetUndoEnabled(offered); },
       .run =
           [this](const std::function<void()>& undo) {
             pump_gate_.Restart();
             HWND window = hwnd();
             closing_.RunScan(undo, [window] { DestroyWindow(window); });
             // Tells UndoLastScan whether the window survived the run, so it knows whether it may
             // go on.
             return IsWindow(window) != FALSE;
           },
       .show = [this](const ui::OutcomeLine& line) { ShowOutcome(line); }});
}

void FrmUtama::RefreshUndo() {
  SetUndoEnabled(ui::UndoOffered(closing_, journals_));
}

void FrmUtama::SetUndoEnabled(bool enabled) {
  // MF_BYCOMMAND finds the item by its id inside the Edit popup, wherever it sits.
  EnableMenuItem(menu_, kMnUndoId, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void FrmUtama::ShowOutcome(const ui::OutcomeLine& line) {
  outcome_->SetLine(line);
  // The focus goes to the line, so that Space opens its list and a screen reader reads it.
  if (IsWindowVisible(hwnd())) SetFocus(outcome_->hwnd());
}

void FrmUtama::ShowDecoys() { decoys_->SetLine(ui::ScanDecoyWarning(*commands_)); }

void FrmUtama::MnQScan_Click() {
  const std::string chosen = attrib::BrowseForFolder(
      picker_, reinterpret_cast<attrib::WindowHandle>(hwnd()), attrib::kQuickScanPrompt);
  // Set even when the choice is empty, so cancelling the picker clears any earlier target.
  commands_->TargetPath = chosen;
  if (chosen.empty()) return;
  SetWindowTextW(path_box_, text::Utf8ToUtf16OrEmpty(chosen).c_str());
  // Position 0 is the File popup, greyed once a quick-scan folder is chosen. DrawMenuBar is needed
  // for a change on the bar to show.
  EnableMenuItem(menu_, 0, MF_BYPOSITION | MF_GRAYED);
  DrawMenuBar(hwnd());
}

void FrmUtama::MnAbout_Click() {
  about_.Open(windows_).Show();
}

void FrmUtama::MnExite_Click() { end_program_(); }

bool FrmUtama::IsTicked(attrib::Attribute attribute) {
  // Any state but unchecked, including indeterminate, counts as ticked. at() throws if BoxIndex
  // gives an index outside 0 to 3.
  return SendMessageW(check1_.at(attrib::BoxIndex(attribute)), BM_GETCHECK, 0, 0) !=
         BST_UNCHECKED;
}

// The label shows the end of a path too long for it, so only the path's last bytes are copied.
void FrmUtama::ShowCurrentFile(std::string_view folder, std::string_view name) {
  lbl_file_name_->SetText(text::Utf8ToUtf16OrEmpty(ui::PathLabelTail(folder, name)));
}

void FrmUtama::ShowFileCount(const std::string& text) {
  lbl_value1_->SetText(text::Utf8ToUtf16OrEmpty(text));
}

void FrmUtama::PumpEvents() {
  // The pass calls this after every file, but the messages run only when the gate allows, at most
  // once per kEventPumpInterval.
  if (pump_gate_.Allow(timing::RateLimiter::Clock::now())) RunPendingMessages();
}

std::string FrmUtama::EnteredPath() {
  // Leaves room for the terminating null. For "C:\" the length is 3, the buffer 4, and
  // GetWindowTextW returns 3, which resize keeps.
  std::wstring text(std::size_t(GetWindowTextLengthW(path_box_)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(path_box_, text.data(), int(text.size()))));
  return fs::DisplayText(text);
}

void FrmUtama::ShowWarning(const std::string& text, const std::string& title) {
  MessageBoxW(hwnd(), text::Utf8ToUtf16OrEmpty(text).c_str(),
              text::Utf8ToUtf16OrEmpty(title).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// Scan is command1_[0].
void FrmUtama::SetScanEnabled(bool enabled) { EnableWindow(command1_.at(0), enabled); }

void FrmUtama::SetBoxEnabled(attrib::Attribute attribute, bool enabled) {
  EnableWindow(check1_.at(attrib::BoxIndex(attribute)), enabled);
}

LRESULT FrmUtama::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id == kCommand1Id || id == kCommand1Id + 1) {
        // Ids 120 and 121 give indexes 0 (Scan) and 1 (Stop); only clicks count.
        if (HIWORD(wparam) == BN_CLICKED) Command1_Click(id - kCommand1Id);
      } else if (id == kOutcomeId || id == kDecoysId) {
        if (HIWORD(wparam) == BN_CLICKED) {
          // A click on either owner-drawn line opens the report of the line it shows.
          ShowOutcomeReport(hwnd(), (id == kOutcomeId ? outcome_ : decoys_)->Line());
        }
      } else if (id == kMnQScanId) {
        MnQScan_Click();
      } else if (id == kMnUndoId) {
        MnUndo_Click();
      } else if (id == kMnAboutId) {
        MnAbout_Click();
      } else if (id == kMnExiteId) {
        MnExite_Click();
      }
      return 0;  // Enter and Escape (IDOK, IDCANCEL) do nothing
    }
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      // Notifications from any other control fall through to the default handling.
      if (header.hwndFrom != tv_folders_->hwnd()) break;
      tv_folders_->Notified(header);
      return 0;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      // Only the two outcome buttons are owner-drawn here; other items fall through.
      if (item.CtlID != UINT(kOutcomeId) && item.CtlID != UINT(kDecoysId)) break;
      (item.CtlID == UINT(kOutcomeId) ? outcome_ : decoys_)
          ->Draw(item, layout_.TextFont(), layout_.Dpi());
      return TRUE;
    }
    case kAutorunOverMessage:
      ShowDecoys();
      return 0;
    case WM_INITMENUPOPUP:
      // Another program (lumaveil-cli) may have journaled or undone a pass meanwhile.
      RefreshUndo();
      break;
    case WM_CTLCOLORSTATIC:
      // Check boxes on the window's own face colour.
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case 0x02E0: {  // WM_DPICHANGED: the window moved to a monitor of another dpi
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      // HIWORD of wparam is the new vertical dpi. The fonts are rebuilt and the controls re-placed
      // only after the window has taken its suggested rectangle.
      layout_.SetDpi(HIWORD(wparam));
      layout_.Place(controls_);
      InvalidateRect(hwnd(), nullptr, TRUE);
      return 0;
    }
    case WM_CLOSE:
      // CloseRequested destroys the window at once when no pass runs. Otherwise it raises the stop
      // flag, and RunScan's closing callback destroys the window after the pass.
      if (closing_.CloseRequested([this] { SetStopRequested(true); })) DestroyWindow(hwnd());
      return 0;
    default:
      break;
  }
  return BackgroundWindow::HandleMessage(message, wparam, lparam);
}

// Balances windows_.Opened() in the constructor.
void FrmUtama::Destroyed() { windows_.Closed(); }

}  // namespace lumaveil::win32
