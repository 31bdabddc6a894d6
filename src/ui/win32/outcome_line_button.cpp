/*
 * Keeps an outcome line and shows it through an owner-drawn button created disabled: SetLine
 * stores the line, sets the button text and enables the button only for a non-empty line, and Draw
 * paints the face, an icon chosen by the line's mark, the text in its tone's colour and, when
 * focused, a focus rectangle.
 */
#include "ui/win32/outcome_line_button.h"

#include <algorithm>

#include "common/text_encoding.h"
#include "platform/gdi/types.h"

namespace lumaveil::win32 {

namespace {

// kDone, and any mark not listed, gets the information icon.
LPCWSTR IconOf(ui::OutcomeMark mark) {
  switch (mark) {
    case ui::OutcomeMark::kError: return IDI_ERROR;
    case ui::OutcomeMark::kWarning: return IDI_WARNING;
    case ui::OutcomeMark::kDone: break;
  }
  return IDI_INFORMATION;
}

}  // namespace

OutcomeLineButton::OutcomeLineButton(HWND parent, int id)
    : button_(CreateWindowExW(0, L"BUTTON", L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_DISABLED |
                                  BS_OWNERDRAW,
                              0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr)) {}

void OutcomeLineButton::SetLine(const ui::OutcomeLine& line) {
  line_ = line;
  SetWindowTextW(button_, text::Utf8ToUtf16OrEmpty(line.text).c_str());
  // An empty line (no warning) is nothing to open.
  EnableWindow(button_, !line.text.empty());
  // TRUE erases the face, so a shorter new text leaves nothing of the old one.
  InvalidateRect(button_, nullptr, TRUE);
}

void OutcomeLineButton::Draw(const DRAWITEMSTRUCT& item, HFONT font, UINT dpi) const {
  HDC dc = item.hDC;
  RECT box = item.rcItem;
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  if (line_.text.empty()) return;
  // The icon is 16 pixels at 96 dpi, scaled to the window's dpi, but never more than the button's
  // height less 4; e.g. at 144 dpi a 20-pixel-high button gets 16, not 24.
  const int side = std::min<int>(box.bottom - box.top - 4, MulDiv(16, int(dpi), 96));
  DrawIconEx(dc, box.left + 2, box.top + (box.bottom - box.top - side) / 2,
             LoadIconW(nullptr, IconOf(ui::MarkOf(line_.tone))), side, side, 0, nullptr,
             DI_NORMAL);
  RECT text = box;
  // The text starts 6 pixels right of the icon and keeps 2 pixels from the right edge; a text too
  // long ends in an ellipsis.
  text.left += side + 6;
  text.right -= 2;
  SetBkMode(dc, TRANSPARENT);
  const ui::Rgb colour = ui::TextColour(line_.tone);
  SetTextColor(dc, gdi::RGB(colour.red, colour.green, colour.blue));
  HGDIOBJ old = SelectObject(dc, font);
  const std::wstring wide = text::Utf8ToUtf16OrEmpty(line_.text);
  DrawTextW(dc, wide.c_str(), int(wide.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The device context's previous font is put back before returning.
  SelectObject(dc, old);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = box;
    // The focus rectangle is drawn one pixel inside the top and bottom edges.
    InflateRect(&focus, 0, -1);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace lumaveil::win32
