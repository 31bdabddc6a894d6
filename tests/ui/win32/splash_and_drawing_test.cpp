// The splash's twenty ticks and its hand-over, the bar's pixels on screen, the GDI text renderer
// and the long-path label.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi.h"
#include "ui/win32/gdi_objects.h"
#include "ui/win32/gdi_text_renderer.h"
#include "ui/win32/label.h"
#include "ui/win32/program.h"
#include "tests/ui/win32/win32_ui_test_support.h"

namespace lumaveil::win32 {
namespace {

using testing::TextOf;

// Twenty timer ticks move the splash on in steps of 5%: the first shows 5%, the twentieth 100%,
// and only the twentieth builds the main window and hides the splash.
TEST(SplashScreenTest, TwentyTicksFillTheBarAndHandOverToTheMainWindow) {
  testing::SetUpWindows();
  auto file_system = fs::CreateFileSystem();
  testing::ScriptedPicker picker;
  int all_closed = 0;
  // The second callback counts how often the last window closes; the test expects exactly one.
  Program program(*file_system, picker, [] {}, [&] { ++all_closed; });
  program.Start();
  SplashScreen& splash = *program.Splash();
  HWND window = splash.hwnd();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_CAPTION);
  EXPECT_EQ(TextOf(window), L"Lumaveil");
  const auto caption = [&](int id) { return TextOf(GetDlgItem(window, id)); };
  EXPECT_EQ(caption(SplashScreen::kLblLoadId), L"Please wait LMV is configuring environment.");

  // How many pixels across the middle of the bar on the screen are of a blue hue.
  const auto bluish = [&] {
    HWND bar = GetDlgItem(window, SplashScreen::kP2Id);
    UpdateWindow(bar);
    RECT client{};
    GetClientRect(bar, &client);
    const WindowDc dc(bar);
    int count = 0;
    for (int x = 0; x < client.right; ++x) {
      const COLORREF pixel = GetPixel(dc.get(), x, client.bottom / 2);
      // A pixel counts as blue when its blue channel beats red by more than 32; CLR_INVALID, which
      // GetPixel returns for pixels it cannot read, never counts.
      count += pixel != CLR_INVALID && gdi::GetBValue(pixel) > gdi::GetRValue(pixel) + 32;
    }
    return count;
  };
  // Taken before any tick, so the later count is compared with the bar's starting look rather than
  // with zero.
  const int empty = bluish();  // the empty bar's first block

  // Stops at nineteen so the hand-over can be checked as not yet having happened.
  for (int tick = 1; tick <= 19; ++tick) {
    SendMessageW(window, WM_TIMER, SplashScreen::kTimer1, 0);
    if (tick == 1) {
      EXPECT_EQ(caption(SplashScreen::kLblLoadId), L"Loading LMV System : 5% of 100%");
    }
    if (tick == 10) {
      EXPECT_EQ(caption(SplashScreen::kLblProcessId), L" Please Wait ...");
    }
  }
  EXPECT_EQ(program.MainWindow(), nullptr) << "not before the twentieth tick";

  // The bar's own pixels reach the screen: its left part is filled in the stored dark blue.
  EXPECT_GT(bluish(), empty + 50) << "the screen shows the bar's fill";

  // The twentieth tick reaches 100% and hands over.
  SendMessageW(window, WM_TIMER, SplashScreen::kTimer1, 0);
  EXPECT_EQ(caption(SplashScreen::kLblLoadId), L"Loading LMV System : 100% of 100%");
  EXPECT_FALSE(IsWindowVisible(window));
  ASSERT_NE(program.MainWindow(), nullptr);
  // A tick already on its way when the window unloaded changes nothing and hands over once.
  const auto* handed_to = program.MainWindow();
  // An extra tick after the hand-over must leave the caption at 100% and the same main window in
  // place.
  SendMessageW(window, WM_TIMER, SplashScreen::kTimer1, 0);
  EXPECT_EQ(caption(SplashScreen::kLblLoadId), L"Loading LMV System : 100% of 100%");
  EXPECT_EQ(program.MainWindow(), handed_to);
  EXPECT_TRUE(IsWindowVisible(program.MainWindow()->hwnd()));
  // Running pending messages lets the splash window be destroyed, after which its handle reads
  // null.
  RunPendingMessages();
  EXPECT_EQ(splash.hwnd(), nullptr) << "the splash window is gone";

  SendMessageW(program.MainWindow()->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(all_closed, 1) << "the last window closed ends the program";
}

// The test measures text and checks that drawing stays inside the clip rectangle.
TEST(GdiTextRendererTest, MeasuresWithTheFontsMetricsAndDrawsOnlyInsideTheClip) {
  GdiTextRenderer renderer(96);
  gdi::FontDescription font;
  font.face = "Tahoma";
  const gdi::TextExtent empty = renderer.Measure(font, "");
  const gdi::TextExtent some = renderer.Measure(font, "50%");
  EXPECT_EQ(empty.width, 0);
  EXPECT_GT(empty.height, 8);
  EXPECT_EQ(some.height, empty.height);
  EXPECT_GT(some.width, 10);
  font.weight = 700;
  EXPECT_GE(renderer.Measure(font, "50%").width, some.width) << "bold is no narrower";

  // A 40 by 20 white buffer with a zero top byte, so any pixel the renderer touches differs from
  // 0x00FFFFFF.
  std::vector<std::uint32_t> pixels(40 * 20, 0x00FFFFFF);
  const gdi::PixelBuffer target{pixels.data(), 40, 20};
  // The clip covers only the left 20 columns while "WWWW" runs wider, so every change in the right
  // half would be drawing past the clip.
  renderer.Draw(font, "WWWW", 0, 2, gdi::RGB(0, 0, 128), target, gdi::RECT{0, 0, 20, 20});
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const std::uint32_t p = pixels[std::size_t(y) * 40 + x];
      // The top byte must stay zero on every pixel, drawn or not.
      EXPECT_EQ(p >> 24, 0u);
      if (p != 0x00FFFFFF) ++(x < 20 ? inside : outside);
    }
  }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
}

// The test uses a path of over 300000 characters and checks that it is cut into at most three
// lines of 393 pixels taken from its end.
TEST(PathTailLinesTest, AVeryLongPathLaysOutOnlyTheEndThatShows) {
  const Font tahoma = TahomaFont(96);
  const MemoryDc memory(CreateCompatibleDC(nullptr));
  const HDC dc = memory.get();
  const Selection selected(dc, tahoma.get());
  std::wstring path = L"C:\\";
  while (path.size() < 300000) path += L"folder\\";
  path += L"last-file.txt";
  const std::vector<TextLine> lines = PathTailLines(dc, path, 393, 3);
  ASSERT_EQ(lines.size(), 3u);
  // The last line must end exactly at the path's last character.
  EXPECT_EQ(lines.back().start + std::size_t(lines.back().length), path.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SIZE size{};
    GetTextExtentPoint32W(dc, path.data() + lines[i].start, lines[i].length, &size);
    EXPECT_LE(size.cx, 393) << i;
    if (i > 0) {
      // Each line starts where the one before it ends, so no character is skipped or repeated.
      EXPECT_EQ(lines[i].start, lines[i - 1].start + std::size_t(lines[i - 1].length));
    }
  }
  // A path that fits gives a single line starting at index 0.
  const std::vector<TextLine> short_one = PathTailLines(dc, L"C:\\a.txt", 393, 3);
  ASSERT_EQ(short_one.size(), 1u);
  EXPECT_EQ(short_one[0].start, 0u);
}

}  // namespace
}  // namespace lumaveil::win32
