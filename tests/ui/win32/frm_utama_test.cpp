// The main window's controls, keyboard order, menus, tree, Quick Scan, About and Exit, against
// Wine's user32 and comctl32.
#include <gtest/gtest.h>

#include "tree/image_keys.h"
#include "ui/common/twips.h"
#include "ui/win32/gdi_objects.h"
#include "tests/ui/win32/win32_ui_test_support.h"

namespace lumaveil::win32 {
namespace {

using testing::ClassOf;
using testing::TextOf;

// Gives the control's rectangle in its parent's client coordinates, to match Designed.
RECT PlaceOf(HWND control) { return RectInParent(control); }

// Turns a designed place in twips into a pixel RECT at the window's DPI. At 96 DPI, where 15 twips
// make a pixel, a left of 120 becomes an x of 8, and right and bottom come from adding the width
// and height.
RECT Designed(HWND window, int left, int top, int width, int height) {
  const ui::PixelRect r = ui::TwipsToPixels(left, top, width, height, WindowDpi(window));
  return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

class FrmUtamaTest : public ::testing::Test, public testing::FrmUtamaFixture {};

TEST_F(FrmUtamaTest, EveryControlWithItsCaptionPlaceAndKind) {
  HWND main = Window().hwnd();
  EXPECT_EQ(TextOf(main), L"Lumaveil V.1.0");
  RECT client;
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, ui::TwipsToPixels(5910, WindowDpi(main)));
  // Grown by the rows of the outcome line and the warning, below every other control.
  EXPECT_EQ(client.bottom, ui::TwipsToPixels(6690, WindowDpi(main)));
  // Minimize allowed, maximize not, while the frame can still be resized.
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_THICKFRAME);

  // One row per control: its id, its window class, its caption and its designed place in twips.
  struct Expected {
    int id;
    const wchar_t* kind;
    const wchar_t* caption;
    int left, top, width, height;
  };
  const Expected controls[] = {
      {FrmUtama::kPathBoxId, L"Edit", L"", 120, 3240, 5625, 285},
      {FrmUtama::kCheck1Id + 0, L"Button", L"Archive", 120, 4365, 1275, 195},
      {FrmUtama::kCheck1Id + 1, L"Button", L"Read-Only", 120, 4605, 1275, 195},
      {FrmUtama::kCheck1Id + 2, L"Button", L"Hidden", 1470, 4365, 1275, 195},
      {FrmUtama::kCheck1Id + 3, L"Button", L"System", 1470, 4605, 1275, 195},
      {FrmUtama::kCommand1Id + 0, L"Button", L"Scan", 3240, 4320, 1215, 375},
      {FrmUtama::kCommand1Id + 1, L"Button", L"Stop", 4440, 4320, 1335, 375},
      {FrmUtama::kLabel1Id, L"LumaveilLabel", L"Set Attribute For File / Folder", 120, 4080, 2100,
       195},
      {FrmUtama::kLabel2Id, L"LumaveilLabel", L"Lumaveil", 120, 1200, 4575, 495},
      {FrmUtama::kLblFileNameId, L"LumaveilLabel", L"", 0, 5280, 5895, 615},
      {FrmUtama::kLblDirId, L"LumaveilLabel", L"", 120, 4920, 4575, 255},
  };
  for (const Expected& e : controls) {
    HWND control = Control(e.id);
    ASSERT_NE(control, nullptr) << e.id;
    EXPECT_EQ(ClassOf(control), e.kind) << e.id;
    EXPECT_EQ(TextOf(control), e.caption) << e.id;
    const RECT at = PlaceOf(control);
    const RECT designed = Designed(main, e.left, e.top, e.width, e.height);
    // EqualRect asks for an exact match, so any rounding difference in a control's place fails
    // here.
    EXPECT_TRUE(EqualRect(&at, &designed)) << e.id;
    EXPECT_TRUE(IsWindowEnabled(control)) << e.id;
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(SendMessageW(Control(FrmUtama::kCheck1Id + i), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }
  // The tree ends just above the path box.
  EXPECT_EQ(ClassOf(Control(FrmUtama::kTreeId)), L"SysTreeView32");
  // Only the top of a designed rectangle is used here, so the width and height of 1 are
  // placeholders.
  EXPECT_EQ(PlaceOf(Control(FrmUtama::kTreeId)).top, Designed(main, 0, 1920, 1, 1).top);
  EXPECT_LT(PlaceOf(Control(FrmUtama::kTreeId)).bottom, PlaceOf(Control(FrmUtama::kPathBoxId)).top);
  EXPECT_EQ(TextOf(Control(FrmUtama::kLblValue1Id)), L": 0");
  // The caption is checked exactly as the window shows it.
  EXPECT_EQ(TextOf(Control(FrmUtama::kLblInfo3Id)), L"Fle(s)");
  const RECT outcome = PlaceOf(Control(FrmUtama::kOutcomeId));
  const RECT outcomeDesigned = Designed(main, 120, 5940, 5670, 330);
  EXPECT_TRUE(EqualRect(&outcome, &outcomeDesigned));
  // The outcome line stays disabled until a pass or an undo has something to report.
  EXPECT_FALSE(IsWindowEnabled(Control(FrmUtama::kOutcomeId))) << "nothing to say yet";
}

TEST_F(FrmUtamaTest, TheCounterShowsTheWidestCountWholeInsideTheWindow) {
  HWND main = Window().hwnd();
  HWND counter = Control(FrmUtama::kLblValue1Id);
  HWND caption = Control(FrmUtama::kLblInfo3Id);
  // 2147483647 is the largest 32-bit int, the longest number the counter can show.
  const std::wstring widest = L": 2147483647";
  SIZE size{};
  {
    const WindowDc dc(counter);
    // Measures with the font the counter itself uses, so the width matches what it draws.
    const Selection font(dc.get(), reinterpret_cast<HFONT>(SendMessageW(counter, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc.get(), widest.c_str(), int(widest.size()), &size);
  }
  const RECT place = PlaceOf(counter);
  RECT client;
  GetClientRect(main, &client);
  EXPECT_GE(place.right - place.left, size.cx);
  EXPECT_LE(place.right, client.right);
  // The caption must end at or before the point where the count begins, so the two never overlap.
  EXPECT_LE(PlaceOf(caption).right, place.left) << "the caption stays left of the count";
  EXPECT_EQ(place.top, PlaceOf(caption).top);
}

TEST_F(FrmUtamaTest, TabWalksTreePathBoxBoxesScanStopAndTheTreeHasTheFocus) {
  HWND main = Window().hwnd();
  EXPECT_EQ(GetFocus(), Control(FrmUtama::kTreeId));
  // After Stop the walk comes back to the tree; the outcome line, still disabled, is skipped.
  const int order[] = {FrmUtama::kPathBoxId,      FrmUtama::kCheck1Id + 0,
                       FrmUtama::kCheck1Id + 1,   FrmUtama::kCheck1Id + 2,
                       FrmUtama::kCheck1Id + 3,   FrmUtama::kCommand1Id + 0,
                       FrmUtama::kCommand1Id + 1, FrmUtama::kTreeId};
  HWND at = Control(FrmUtama::kTreeId);
  for (int id : order) {
    at = GetNextDlgTabItem(main, at, FALSE);
    EXPECT_EQ(at, Control(id)) << id;
  }
  // Enter and Escape reach the window as IDOK and IDCANCEL and start nothing.
  SendMessageW(main, WM_COMMAND, IDOK, 0);
  SendMessageW(main, WM_COMMAND, IDCANCEL, 0);
  // Scan still enabled and the counter still at 0 show that neither key started a pass.
  EXPECT_TRUE(IsWindowEnabled(Control(FrmUtama::kCommand1Id)));
  EXPECT_EQ(TextOf(Control(FrmUtama::kLblValue1Id)), L": 0");
}

TEST_F(FrmUtamaTest, MenusFileEditHelpExitEachWithOneItem) {
  HMENU bar = GetMenu(Window().hwnd());
  ASSERT_EQ(GetMenuItemCount(bar), 4);
  const wchar_t* menus[] = {L"File", L"Edit", L"Help", L"Exit"};
  // The tab in the Edit item separates its text from the shortcut shown beside it.
  const wchar_t* items[] = {L"Quick Scan", L"Undo Last Scan\tCtrl+Z", L"About", L"Exit"};
  for (int i = 0; i < 4; ++i) {
    wchar_t text[32] = {};
    GetMenuStringW(bar, UINT(i), text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, menus[i]);
    HMENU popup = GetSubMenu(bar, i);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    GetMenuStringW(popup, 0, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, items[i]);
  }
}

TEST_F(FrmUtamaTest, QuickScanCancelledChangesNothingAndAPickedFolderDisablesFile) {
  HWND main = Window().hwnd();
  SetPath(L"D:\\kept");
  // An empty answer stands for a cancelled picker.
  Picker().answer = "";
  SendMessageW(main, WM_COMMAND, FrmUtama::kMnQScanId, 0);
  EXPECT_EQ(TextOf(Control(FrmUtama::kPathBoxId)), L"D:\\kept");
  // Position 0 is the File menu, which a cancelled Quick Scan leaves enabled.
  EXPECT_FALSE(GetMenuState(GetMenu(main), 0, MF_BYPOSITION) & MF_GRAYED);

  Picker().answer = "C:\\windows\\";
  SendMessageW(main, WM_COMMAND, FrmUtama::kMnQScanId, 0);
  // Both Quick Scans asked once each, the cancelled one included.
  ASSERT_EQ(Picker().prompts.size(), 2u);
  EXPECT_EQ(Picker().prompts[1], "Select Driver or Folder to set Attribute");
  // The picked folder's trailing backslash is dropped before it reaches the path box.
  EXPECT_EQ(TextOf(Control(FrmUtama::kPathBoxId)), L"C:\\windows");
  EXPECT_TRUE(GetMenuState(GetMenu(main), 0, MF_BYPOSITION) & MF_GRAYED);
}

// The About windows on screen.
std::vector<HWND> AboutWindows() {
  std::vector<HWND> found;
  // Walks the thread's non-child windows and keeps the visible ones of the About class; returning
  // TRUE lets the walk go on, and the list pointer travels in the LPARAM because the callback
  // captures nothing.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) {
        if (ClassOf(window) == L"LumaveilAbout" && IsWindowVisible(window)) {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(FrmUtamaTest, AboutOpensOnceWithItsContentsAndExitEnds) {
  SendMessageW(Window().hwnd(), WM_COMMAND, FrmUtama::kMnAboutId, 0);
  const std::vector<HWND> first = AboutWindows();
  ASSERT_EQ(first.size(), 1u);
  SendMessageW(Window().hwnd(), WM_COMMAND, FrmUtama::kMnAboutId, 0);
  // A second About command brings back the open window rather than making a new one.
  EXPECT_EQ(AboutWindows(), first) << "the same window again";

  HWND about = first.front();
  EXPECT_EQ(TextOf(about), L"About");
  EXPECT_FALSE(GetWindowLongW(about, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_EQ(TextOf(GetDlgItem(about, About::kFrame1Id)), L"About : ");
  HWND list = GetDlgItem(about, About::kList1Id);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 4);
  wchar_t line[128] = {};
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_STREQ(line, L"Program ini tersedia 4 checklist yang memiliki Fungsi masing-masing ");
  EXPECT_EQ(TextOf(GetDlgItem(about, About::kFirstLabelId + 1)), L"V . 1 . 0");
  // Two open windows: the main window and About.
  EXPECT_EQ(Windows().Open(), 2);

  // Closed, it can be opened again; the main window stays open throughout.
  SendMessageW(about, WM_CLOSE, 0, 0);
  EXPECT_TRUE(AboutWindows().empty());
  EXPECT_EQ(Windows().Open(), 1);
  SendMessageW(Window().hwnd(), WM_COMMAND, FrmUtama::kMnAboutId, 0);
  EXPECT_EQ(AboutWindows().size(), 1u);

  SendMessageW(Window().hwnd(), WM_COMMAND, FrmUtama::kMnExiteId, 0);
  // Exits counts the ends of the program that the Exit command asked for.
  EXPECT_EQ(Exits(), 1);
}

TEST_F(FrmUtamaTest, TheTreeHoldsWinesDrivesWithTheirPictures) {
  // Wine maps C: to the prefix's drive_c and Z: to the root of the Linux file system.
  HWND tree = Control(FrmUtama::kTreeId);
  ASSERT_NE(testing::ItemOf(tree, "C:"), nullptr);
  ASSERT_NE(testing::ItemOf(tree, "Z:"), nullptr);
  EXPECT_EQ(testing::PictureOf(tree, testing::ItemOf(tree, "C:")),
            std::string(tree::image::kHardDrive));
  TVITEMW item{};
  // Sixteen characters hold the node's text " C:" with room to spare.
  wchar_t text[16] = {};
  item.mask = TVIF_TEXT | TVIF_IMAGE;
  item.hItem = testing::ItemOf(tree, "C:");
  item.pszText = text;
  item.cchTextMax = 16;
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, L" C:");
  // The tree keeps a picture's index in its image list, not its name.
  EXPECT_EQ(item.iImage, 10) << "harddrive is the eleventh picture of imgMain";
  auto* images = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
  EXPECT_EQ(ImageList_GetImageCount(images), 12);
}

}  // namespace
}  // namespace lumaveil::win32
