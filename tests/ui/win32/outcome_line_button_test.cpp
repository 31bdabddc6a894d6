// The outcome line's button drawn into a bitmap of its own: its text in the colour of the
// line's tone, nothing on an empty line, and a click taken only when there is something to open.
#include "ui/win32/outcome_line_button.h"

#include <gtest/gtest.h>

#include "ui/win32/gdi_objects.h"
#include "tests/ui/win32/win32_ui_test_support.h"

namespace lumaveil::win32 {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 40;

// How many pixels of the line drawn with `font` are exactly `colour` (0x00RRGGBB).
int PixelsOf(const OutcomeLineButton& line, HFONT font, DWORD colour) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.hwndItem = line.hwnd();
  item.hDC = dc;
  item.rcItem = RECT{0, 0, kWidth, kHeight};
  line.Draw(item, font, 96);
  GdiFlush();
  int count = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    if ((static_cast<const DWORD*>(bits)[i] & 0xFFFFFF) == colour) ++count;
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return count;
}

TEST(OutcomeLineButtonTest, EachToneDrawsItsTextInItsColourAndAnEmptyLineNothing) {
  testing::SetUpWindows();
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(parent, nullptr);
  OutcomeLineButton line(parent, 7);
  EXPECT_EQ(GetDlgItem(parent, 7), line.hwnd());
  EXPECT_FALSE(IsWindowEnabled(line.hwnd())) << "nothing to open before the first pass";
  // Large and without smoothing, so that the strokes are the text's colour itself.
  const Font font(CreateFontW(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                              NONANTIALIASED_QUALITY, 0, L"Tahoma"));
  const struct {
    ui::OutcomeTone tone;
    DWORD colour;
  } tones[] = {{ui::OutcomeTone::kAllRight, 0x006400},
               {ui::OutcomeTone::kStopped, 0x805000},
               {ui::OutcomeTone::kFailed, 0xB00000},
               {ui::OutcomeTone::kWarning, 0xB00000}};
  for (const auto& t : tones) {
    SCOPED_TRACE(int(t.tone));
    line.SetLine(ui::OutcomeLine{"Undone: 3 restored.", t.tone});
    EXPECT_EQ(testing::TextOf(line.hwnd()), L"Undone: 3 restored.");
    EXPECT_TRUE(IsWindowEnabled(line.hwnd()));
    EXPECT_GT(PixelsOf(line, font.get(), t.colour), 50);
  }
  line.SetLine(ui::OutcomeLine{});
  EXPECT_FALSE(IsWindowEnabled(line.hwnd())) << "an empty line is nothing to open";
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const DWORD face_rgb = DWORD(gdi::GetRValue(face)) << 16 | DWORD(gdi::GetGValue(face)) << 8 |
                         DWORD(gdi::GetBValue(face));
  EXPECT_EQ(PixelsOf(line, font.get(), face_rgb), kWidth * kHeight);
  DestroyWindow(parent);
}

}  // namespace
}  // namespace lumaveil::win32
