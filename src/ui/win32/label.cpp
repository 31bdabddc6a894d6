/*
 * Implements the label window: it keeps its own text rather than the default window text, paints
 * itself off screen over what its parent prints beneath it, and draws its text either clipped on
 * one line or as the tail of a path broken over as many lines as fit. WM_SETTEXT stores a changed
 * text and hands it to TextChanged, which repaints at once or, for a throttled label, asks the
 * RepaintThrottle whether this frame allows it and otherwise sets one timer whose WM_TIMER paints
 * the held-back text. The frame length comes from the current display's refresh rate.
 */
#include "ui/win32/label.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "ui/win32/gdi_objects.h"

namespace lumaveil::win32 {

namespace {

// The one timer id a label uses; WM_TIMER with any other id goes on to the base handler.
constexpr UINT_PTR kHeldBackTimer = 1;

// Length of one refresh of the current display; e.g. 144 Hz gives about 6.94 ms.
ui::RepaintThrottle::Clock::duration FrameOfScreen() {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  double hz = 0;
  if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) hz = mode.dmDisplayFrequency;
  // 0 and 1 stand for the hardware's default rate.
  if (!(hz >= 2 && hz <= 1000)) hz = 60;
  // A rate that could not be read or lies outside 2 to 1000 Hz falls back to 60, giving about
  // 16.67 ms.
  return std::chrono::duration_cast<ui::RepaintThrottle::Clock::duration>(
      std::chrono::duration<double>(1.0 / hz));
}

// A low surrogate is the second unit of a UTF-16 pair; no line may start with one, or a character
// would be split.
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

Label::Label(HWND parent, int id, const std::wstring& text, Fit fit, Repaint repaint,
             COLORREF color)
    : text_(text), fit_(fit), repaint_(repaint), color_(color), throttle_(FrameOfScreen()) {
  // The label starts at zero size; Place gives it its rectangle later.
  Create(L"LumaveilLabel", 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, text.c_str(), 0, 0, 0, 0,
         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

// Goes through WM_SETTEXT, so HandleMessage decides whether the text changed and when to repaint.
void Label::SetText(const std::wstring& text) { SetWindowTextW(hwnd(), text.c_str()); }

// TRUE asks for a repaint with the new font.
void Label::SetFont(HFONT font) { SendMessageW(hwnd(), WM_SETFONT, WPARAM(font), TRUE); }

void Label::Place(const RECT& rect) {
  SetWindowPos(hwnd(), nullptr, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only widens, to the right: a label already as wide as its text keeps its size, and the height
// never changes.
void Label::GrowToText() {
  SIZE size{0, 0};
  {
    // Measured with the label's own font, or the stock GUI font when none was set, as Paint draws
    // it.
    const WindowDc dc(hwnd());
    Selection selected(dc.get(),
                       font_ != nullptr ? HGDIOBJ(font_) : GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc.get(), text_.c_str(), int(text_.size()), &size);
  }
  RECT place = RectInParent(hwnd());
  if (place.right - place.left >= size.cx) return;
  place.right = place.left + size.cx;
  Place(place);
}

void Label::TextChanged() {
  // FALSE in every invalidate because the label paints its whole background itself.
  if (repaint_ == Repaint::AtOnce) {
    InvalidateRect(hwnd(), nullptr, FALSE);
    return;
  }
  const auto now = ui::RepaintThrottle::Clock::now();
  // The throttle allows this frame: any pending timer is dropped, since this repaint already shows
  // the newest text.
  if (throttle_.Change(now)) {
    if (held_back_) KillTimer(hwnd(), kHeldBackTimer);
    held_back_ = false;
    InvalidateRect(hwnd(), nullptr, FALSE);
    return;
  }
  // Within a frame only one timer is set; later changes just replace text_ and the timer paints
  // whichever is latest. E.g. a due time 3.2 ms away gives a 4 ms timer, and one already passed
  // gives 1 ms, as the wait is raised to at least 1.
  if (!held_back_) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(throttle_.Due() - now);
    SetTimer(hwnd(), kHeldBackTimer, UINT(std::max<long long>(wait.count(), 1)), nullptr);
    held_back_ = true;
  }
}

LRESULT Label::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // A text equal to the current one costs nothing: no repaint and no throttle step. A null text
    // is taken as empty.
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const wchar_t*>(lparam);
      std::wstring next = text != nullptr ? text : L"";
      if (next != text_) {
        text_ = std::move(next);
        TextChanged();
      }
      return TRUE;
    }
    case WM_GETTEXTLENGTH:
      return LRESULT(text_.size());
    // Copies at most room - 1 units, always ends with a terminator and returns the count without
    // it; e.g. room 5 for "folder" gives "fold" and 4.
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<wchar_t*>(lparam);
      const std::size_t room = wparam;
      if (buffer == nullptr || room == 0) return 0;
      const std::size_t count = std::min(room - 1, text_.size());
      std::copy_n(text_.data(), count, buffer);
      buffer[count] = L'\0';
      return LRESULT(count);
    }
    case WM_SETFONT:
      // The handle is only stored, never deleted; the caller keeps the font alive while the label
      // uses it.
      font_ = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_TIMER:
      if (wparam != kHeldBackTimer) break;
      KillTimer(hwnd(), kHeldBackTimer);
      held_back_ = false;
      // Tells the throttle that the held-back text is painted now.
      throttle_.Flushed(ui::RepaintThrottle::Clock::now());
      InvalidateRect(hwnd(), nullptr, FALSE);
      return 0;
    // Clicks pass through to the window beneath, so the label takes none.
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    // Erasing is skipped; Paint fills the whole client area with the parent's pixels instead,
    // which avoids a flash.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd(), &paint);
      RECT client;
      GetClientRect(hwnd(), &client);
      // A zero-size label, as it is before its first Place, draws nothing but still ends the
      // paint.
      if (client.right > 0 && client.bottom > 0) {
        // Drawn off screen first, so a label that changes for every file never flickers.
        MemoryDc buffer(CreateCompatibleDC(dc));
        Bitmap pixels(CreateCompatibleBitmap(dc, client.right, client.bottom));
        Selection selected(buffer.get(), pixels.get());
        Paint(buffer.get(), client);
        BitBlt(dc, 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
      }
      EndPaint(hwnd(), &paint);
      return 0;
    }
    default:
      break;
  }
  return Window::HandleMessage(message, wparam, lparam);
}

void Label::Paint(HDC dc, const RECT& client) {
  // What the parent shows beneath the label.
  const RECT place = RectInParent(hwnd());
  POINT previous;
  // The origin is shifted so the parent prints itself at the label's offset, leaving in the buffer
  // exactly the part of the parent behind the label; it is restored before the text is drawn.
  SetViewportOrgEx(dc, -place.left, -place.top, &previous);
  SendMessageW(GetParent(hwnd()), WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_ERASEBKGND);
  SetViewportOrgEx(dc, previous.x, previous.y, nullptr);

  Selection selected(dc, font_ != nullptr ? HGDIOBJ(font_) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color_);
  RECT area = client;
  switch (fit_) {
    case Fit::Clip:
      DrawTextW(dc, text_.c_str(), int(text_.size()), &area, DT_LEFT | DT_TOP | DT_NOPREFIX |
                                                                DT_SINGLELINE);
      break;
    case Fit::PathTail:
      DrawPathTail(dc, client);
      break;
  }
}

void Label::DrawPathTail(HDC dc, const RECT& client) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // A zero text height is raised to 1 so the division cannot be by zero; e.g. a 40-pixel label
  // with 13-pixel lines holds 3 lines, and one shorter than a line still holds 1.
  const int line_height = std::max<int>(1, metrics.tmHeight);
  const int lines = std::max(1, int(client.bottom / line_height));
  int y = 0;
  // Lines are drawn from the top, one line height apart.
  for (const TextLine& line : PathTailLines(dc, text_, client.right, lines)) {
    TextOutW(dc, 0, y, text_.data() + line.start, line.length);
    y += line_height;
  }
}

std::vector<TextLine> PathTailLines(HDC dc, std::wstring_view text, int width, int lines) {
  width = std::max(1, width);
  lines = std::max(1, lines);
  // No glyph is narrower than a pixel, so a label never shows more than this many characters.
  const std::size_t most = std::size_t(lines) * std::size_t(width + 1);
  std::size_t at = text.size() > most ? text.size() - most : 0;
  // A cut that falls between the two halves of a surrogate pair moves on by one unit.
  if (at > 0 && at < text.size() && IsLowSurrogate(text[at])) ++at;

  std::vector<TextLine> broken;
  while (at < text.size()) {
    int fit = 0;
    SIZE size;
    const int rest = int(text.size() - at);
    // GetTextExtentExPointW reports in `fit` how many units fit within `width`.
    GetTextExtentExPointW(dc, text.data() + at, rest, width, &fit, nullptr, &size);
    fit = std::clamp(fit, 1, rest);  // a glyph wider than the label still gets a line
    // A break that would start the next line with a low surrogate moves back one unit, unless the
    // line holds a single unit.
    if (fit < rest && fit > 1 && IsLowSurrogate(text[at + fit])) --fit;
    broken.push_back(TextLine{at, fit});
    at += std::size_t(fit);
  }
  // Only the last `lines` lines are kept, so the end of the text is on the final line.
  if (broken.size() > std::size_t(lines)) broken.erase(broken.begin(), broken.end() - lines);
  return broken;
}

}  // namespace lumaveil::win32
