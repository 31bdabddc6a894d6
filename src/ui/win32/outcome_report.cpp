/*
 * Shows a modal report box built from a dialog template in memory: an edit box with the report's
 * text and Copy and Close buttons. ShowOutcomeReport builds the template, turns the report's line
 * ends into CR LF and passes the text as the dialog parameter; ReportProc sets it into the edit
 * box on WM_INITDIALOG, copies it for Copy and ends the box for Close, Enter or Escape.
 */
#include "ui/win32/outcome_report.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/text_encoding.h"

namespace lumaveil::win32 {
namespace {

// A dialog template built in memory: the box needs no resource of its own.
class DialogTemplate {
 public:
  // The template must start DWORD aligned; after the header come the menu, the class, the title
  // and, because of DS_SETFONT, the point size and the font face.
  DialogTemplate(const wchar_t* title, DWORD style, short width, short height) {
    Align(4);
    DLGTEMPLATE head{};
    head.style = style | DS_SETFONT;
    head.cx = width;
    head.cy = height;
    Append(&head, sizeof head);
    // Offset of the item count in the header; Item raises it there each time, so the count matches
    // the items appended.
    count_at_ = offsetof(DLGTEMPLATE, cdit);
    Word(0);  // no menu
    Word(0);  // the standard dialog class
    Text(title);
    Word(8);
    Text(L"MS Shell Dlg");
  }
  void Item(const wchar_t* window_class, const wchar_t* text, DWORD style, short x, short y,
            short width, short height, WORD id) {
    // Each item template must start on a DWORD boundary, so padding follows the previous item's
    // variable-length text.
    Align(4);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = width;
    item.cy = height;
    item.id = id;
    Append(&item, sizeof item);
    Text(window_class);
    Text(text);
    Word(0);  // no creation data
    WORD count;
    // The count is read and written through memcpy because the buffer holds plain bytes.
    std::memcpy(&count, bytes_.data() + count_at_, sizeof count);
    ++count;
    std::memcpy(bytes_.data() + count_at_, &count, sizeof count);
  }
  // The pointer holds only until the next Item call, which may reallocate the buffer.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Append(const void* data, std::size_t size) {
    const auto* from = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), from, from + size);
  }
  void Word(WORD value) { Append(&value, sizeof value); }
  void Text(const wchar_t* text) { Append(text, (std::wcslen(text) + 1) * sizeof(wchar_t)); }
  void Align(std::size_t to) {
    while (bytes_.size() % to != 0) bytes_.push_back(0);
  }

  std::vector<unsigned char> bytes_;
  std::size_t count_at_ = 0;
};

// A text box wants CR LF between lines.
std::wstring WithCarriageReturns(const std::string& text) {
  std::wstring wide = text::Utf8ToUtf16OrEmpty(text);
  std::wstring lines;
  for (const wchar_t c : wide) {
    // Each LF gets a CR in front of it; e.g. "a\nb" becomes "a\r\nb".
    if (c == L'\n') lines += L'\r';
    lines += c;
  }
  return lines;
}

INT_PTR CALLBACK ReportProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      // lparam is the text pointer from ShowOutcomeReport, which outlives the box because the
      // modal call returns only when the box ends.
      SetDlgItemTextW(box, kReportTextId, reinterpret_cast<const wchar_t*>(lparam));
      SetFocus(GetDlgItem(box, kReportTextId));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      // Enter and Escape arrive as IDOK and IDCANCEL, so both end the box as Close does.
      if (LOWORD(wparam) == IDCANCEL || LOWORD(wparam) == IDOK) {
        EndDialog(box, IDCANCEL);
      } else if (LOWORD(wparam) == kReportCopyId) {
        HWND text = GetDlgItem(box, kReportTextId);
        // Sized for the text plus its terminator; the resize drops the terminator and anything
        // GetWindowTextW did not fill.
        std::wstring all(std::size_t(GetWindowTextLengthW(text)) + 1, L'\0');
        all.resize(std::size_t(GetWindowTextW(text, all.data(), int(all.size()))));
        CopyToClipboard(box, all);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool CopyToClipboard(HWND owner, const std::wstring& text) {
  // The clipboard is emptied only once opened, so a failed open leaves its content as it was.
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool done = false;
  if (memory != nullptr) {
    if (void* at = GlobalLock(memory)) {
      std::memcpy(at, text.c_str(), bytes);
      GlobalUnlock(memory);
      done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    // Memory the clipboard did not take is freed here; once SetClipboardData succeeds the system
    // owns it.
    if (!done) GlobalFree(memory);
  }
  CloseClipboard();
  return done;
}

void ShowOutcomeReport(HWND owner, const ui::OutcomeLine& line) {
  // A title that fails to convert falls back to "Outcome".
  const std::wstring title = text::Utf8ToUtf16(line.reportTitle).value_or(L"Outcome");
  // Positions and sizes are dialog units of the 8-point font, not pixels.
  DialogTemplate box(title.c_str(), DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     360, 200);
  box.Item(L"EDIT", L"",
           WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
               ES_AUTOVSCROLL | ES_AUTOHSCROLL,
           7, 7, 346, 164, kReportTextId);
  box.Item(L"BUTTON", L"Copy", WS_TABSTOP | BS_PUSHBUTTON, 249, 178, 50, 14, kReportCopyId);
  box.Item(L"BUTTON", L"Close", WS_TABSTOP | BS_DEFPUSHBUTTON, 303, 178, 50, 14, IDCANCEL);
  const std::wstring text = WithCarriageReturns(line.report);
  // The report text goes in as the dialog parameter, which ReportProc receives on WM_INITDIALOG.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.Get(), owner, ReportProc,
                          reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace lumaveil::win32
