// Scan, Stop and closing during a pass on real folders of Wine's drive C:, the tree's expansion
// and its error box, with the attributes read back by the system's own calls.
#include <gtest/gtest.h>

#include <cstring>

#include "tree/image_keys.h"
#include "tests/ui/win32/win32_ui_test_support.h"

namespace lumaveil::win32 {
namespace {

using fs::testing::ScratchFolder;
using testing::MessageBoxWatcher;
using testing::TextOf;

// Both bits a scan must set when Hidden and System are ticked; Changed counts only entries that
// carry both.
constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

class FrmUtamaScanTest : public ::testing::Test, public testing::FrmUtamaFixture {
 protected:
  // Three folders of four files each.
  void MakeTree() {
    // Three folders of four files each: 3 folders plus 12 files gives the 15 entries listed in
    // entries_.
    for (const wchar_t* folder : {L"a", L"a\\b", L"c"}) {
      ASSERT_TRUE(scratch_.MakeFolder(folder));
      for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(scratch_.MakeFile(std::wstring(folder) + L"\\f" + std::to_wstring(i)));
      }
    }
  }
  // Paths relative to scratch_, folders first, matching what MakeTree makes; both the scan check
  // and Changed walk this list.
  const wchar_t* const entries_[15] = {L"a",        L"a\\b",      L"c",        L"a\\f0",
                                       L"a\\f1",    L"a\\f2",     L"a\\f3",    L"a\\b\\f0",
                                       L"a\\b\\f1", L"a\\b\\f2",  L"a\\b\\f3", L"c\\f0",
                                       L"c\\f1",    L"c\\f2",     L"c\\f3"};
  // 15 means every entry was changed; the Stop and close tests expect fewer, which shows the pass
  // ended early.
  int Changed() const {
    int changed = 0;
    for (const wchar_t* entry : entries_) {
      if ((scratch_.Raw(entry) & kHiddenSystem) == kHiddenSystem) ++changed;
    }
    return changed;
  }
  // Clicking toggles, so this ticks Hidden and System only when both start unticked, as they do in
  // a new window.
  void TickHiddenAndSystem() {
    Click(FrmUtama::kCheck1Id + 2);
    Click(FrmUtama::kCheck1Id + 3);
  }

  ScratchFolder scratch_;
};

TEST_F(FrmUtamaScanTest, ScanGivesEveryEntryBeneathExactlyTheTickedAttributes) {
  MakeTree();
  // Set before the scan so the test can show that an unticked attribute already present is
  // cleared, not kept.
  ASSERT_TRUE(scratch_.SetRaw(L"a\\f0", FILE_ATTRIBUTE_READONLY));
  TickHiddenAndSystem();
  SetPath(scratch_.Display());
  Click(FrmUtama::kCommand1Id);
  for (const wchar_t* entry : entries_) {
    const DWORD attributes = scratch_.Raw(entry);
    EXPECT_EQ(attributes & kHiddenSystem, kHiddenSystem) << entry;
    EXPECT_FALSE(attributes & FILE_ATTRIBUTE_READONLY) << entry;
  }
  // The empty relative path names the scratch folder itself, which the scan walks but leaves
  // unchanged.
  EXPECT_FALSE(scratch_.Raw(L"") & FILE_ATTRIBUTE_HIDDEN) << "the chosen folder itself stays";
  // 12 counts the files only; the three folders are changed but not counted.
  EXPECT_EQ(TextOf(Control(FrmUtama::kLblValue1Id)), L": 12");
  EXPECT_EQ(TextOf(Control(FrmUtama::kLblFileNameId)).rfind(scratch_.Display(), 0), 0u);
  EXPECT_TRUE(IsWindowEnabled(Control(FrmUtama::kCommand1Id)));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(IsWindowEnabled(Control(FrmUtama::kCheck1Id + i)));
  // The test expects the stop flag still set after a pass that ran to its end.
  EXPECT_TRUE(Window().StopRequested());
}

TEST_F(FrmUtamaScanTest, APathWithoutAColonGivesThePathNotFoundBoxAndNothingElse) {
  MessageBoxWatcher boxes;
  // The space in " C:\" shows that a colon elsewhere is not enough: it must follow the first
  // character, which the UNC path and the empty path also lack.
  for (const wchar_t* path : {L"", L"C", L" C:\\", L"\\\\server\\share"}) {
    SetPath(path);
    Click(FrmUtama::kCommand1Id);
  }
  ASSERT_EQ(boxes.Boxes().size(), 4u);
  for (const auto& box : boxes.Boxes()) {
    EXPECT_EQ(box.title, L"LMV ");
    EXPECT_EQ(box.text, L"Path not found !");
    EXPECT_NE(box.icon, nullptr) << "the exclamation icon";
  }
  // A refused path starts no pass: the counter stays at 0 and no stop is requested.
  EXPECT_EQ(TextOf(Control(FrmUtama::kLblValue1Id)), L": 0");
  EXPECT_FALSE(Window().StopRequested());
}

TEST_F(FrmUtamaScanTest, StopDuringThePassEndsItEarlyAndUnlocksTheControls) {
  MakeTree();
  TickHiddenAndSystem();
  SetPath(scratch_.Display());
  // Queued now, handled by the pass when it first lets the window's messages run.
  PostMessageW(Window().hwnd(), WM_COMMAND, MAKEWPARAM(FrmUtama::kCommand1Id + 1, BN_CLICKED),
               reinterpret_cast<LPARAM>(Control(FrmUtama::kCommand1Id + 1)));
  Click(FrmUtama::kCommand1Id);
  // Fewer than 15 shows that the queued Stop was handled while the pass was still walking the
  // tree.
  EXPECT_LT(Changed(), 15);
  EXPECT_TRUE(IsWindow(Window().hwnd()));
  EXPECT_TRUE(IsWindowEnabled(Control(FrmUtama::kCommand1Id)));
  EXPECT_FALSE(Window().PassRunning());
}

TEST_F(FrmUtamaScanTest, ClosingDuringThePassStopsItFirstThenCloses) {
  MakeTree();
  TickHiddenAndSystem();
  SetPath(scratch_.Display());
  HWND main = Window().hwnd();
  // Posted before Scan, so the close waits in the queue until the running pass lets messages
  // through; the pass must stop before the window goes.
  PostMessageW(main, WM_CLOSE, 0, 0);
  Click(FrmUtama::kCommand1Id);
  EXPECT_LT(Changed(), 15);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(Window().hwnd(), nullptr);
  // Window().hwnd() is cleared as well, and no window of the program stays open.
  EXPECT_EQ(Windows().Open(), 0);
}

// A folder in the root of C:, so that it is a node from the start.
class RootFolder {
 public:
  // The process id keeps parallel test runs from sharing the folder; being in C:'s root, it is a
  // node as soon as the window is made.
  RootFolder() : path_(L"C:\\lumaveil-tree-" + std::to_wstring(GetCurrentProcessId())) {
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~RootFolder() { fs::testing::RemoveTree(L"\\\\?\\" + path_); }
  const std::wstring& Path() const { return path_; }
  // True only when CreateDirectoryW made the folder; one that already exists counts as a failure.
  bool Make(const std::wstring& relative) const {
    return CreateDirectoryW((path_ + L"\\" + relative).c_str(), nullptr) != FALSE;
  }

 private:
  std::wstring path_;
};

TEST(FrmUtamaTreeTest, ExpandingSetsThePathBoxAddsTheLevelBelowAndSwapsPictures) {
  RootFolder root;
  ASSERT_TRUE(root.Make(L"inner"));
  ASSERT_TRUE(root.Make(L"inner\\deeper"));
  testing::FrmUtamaFixture fixture;
  FrmUtama& window = fixture.Window();
  // Nodes are keyed by the display text of the path, so the folder's wide path is converted before
  // any lookup.
  const std::string key = fs::DisplayText(root.Path());
  ASSERT_TRUE(window.Nodes().Contains(key));
  EXPECT_FALSE(window.Nodes().Contains(key + "\\inner")) << "only the root's folders at first";

  HWND tree = fixture.Control(FrmUtama::kTreeId);
  // Sends the WM_SETCURSOR that Windows sends on a mouse move over the tree's client area, then
  // reads the cursor the handler left set.
  const auto cursor_over_tree = [&] {
    SendMessageW(tree, WM_SETCURSOR, WPARAM(tree), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  // IDC_APPSTARTING is the arrow with the small hourglass that marks work going on in the
  // background.
  const HCURSOR busy = LoadCursorW(nullptr, IDC_APPSTARTING);
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(window.Nodes().Item("C:")));
  EXPECT_EQ(TextOf(fixture.Control(FrmUtama::kPathBoxId)), L"C:\\");
  // The nodes come in turns after the event, under the cursor of work in the background.
  EXPECT_TRUE(window.TreeExpanding());
  EXPECT_FALSE(window.Nodes().Contains(key + "\\inner"));
  EXPECT_EQ(cursor_over_tree(), busy);
  fixture.FinishExpanding();
  EXPECT_NE(cursor_over_tree(), busy);
  EXPECT_TRUE(window.Nodes().Contains(key + "\\inner"));
  // A drive keeps its hard-drive picture when expanded; only folders switch to the open picture.
  EXPECT_EQ(window.Nodes().Image("C:"), std::string(tree::image::kHardDrive));

  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(window.Nodes().Item(key)));
  fixture.FinishExpanding();
  EXPECT_EQ(TextOf(fixture.Control(FrmUtama::kPathBoxId)), root.Path());
  EXPECT_TRUE(window.Nodes().Contains(key + "\\inner\\deeper"));
  // The path box now shows the expanded folder's own path, and its picture has switched to the
  // open folder.
  EXPECT_EQ(window.Nodes().Image(key), std::string(tree::image::kOpenFolder));
  // Closed from the keyboard, as a user does (the control tells only of what the user does).
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(window.Nodes().Item(key)));
  SendMessageW(tree, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(window.Nodes().Image(key), std::string(tree::image::kClosedFolder));
}

TEST(FrmUtamaTreeTest, CollapsingAndReopeningDuringAFillInAddsEveryNodeOnceInItsPlace) {
  RootFolder root;
  ASSERT_TRUE(root.Make(L"wide"));
  // Sixty subfolders, so that a single turn is unlikely to finish the fill.
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(root.Make(L"wide\\f" + std::to_wstring(i)));
  testing::FrmUtamaFixture fixture;
  FrmUtama& window = fixture.Window();
  HWND tree = fixture.Control(FrmUtama::kTreeId);
  const std::string key = fs::DisplayText(root.Path());
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(window.Nodes().Item("C:")));
  fixture.FinishExpanding();

  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(window.Nodes().Item(key)));
  SendMessageW(tree, TreeTurns::kTurnMessage, 0, 0);  // one turn, part of the way or none
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, LPARAM(window.Nodes().Item(key)));
  SendMessageW(tree, WM_KEYDOWN, VK_LEFT, 0);
  // Collapse and reopen while that fill is still unfinished.
  SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_TRUE(window.TreeExpanding());
  fixture.FinishExpanding();

  // The nodes the listing gives, each once, in its order, under the node of their folder.
  const auto file_system = fs::CreateFileSystem();
  // The file system's own listing gives the expected order, so the check needs no sorting of its
  // own.
  std::vector<std::string> listed;
  for (const fs::Folder& folder : file_system->SubFolders(file_system->GetFolder(key + "\\wide"))) {
    listed.push_back(folder.Path);
  }
  ASSERT_EQ(listed.size(), 60u);
  EXPECT_EQ(testing::ChildKeys(tree, window.Nodes(), window.Nodes().Item(key + "\\wide")), listed);
  // The last action on the folder was a reopen, so it ends with the open picture.
  EXPECT_EQ(window.Nodes().Image(key), std::string(tree::image::kOpenFolder));
}

TEST(FrmUtamaTreeTest, ClosingTheWindowDuringAFillInEndsItsTurns) {
  testing::FrmUtamaFixture fixture;
  HWND main = fixture.Window().hwnd();
  HWND tree = fixture.Control(FrmUtama::kTreeId);
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(fixture.Window().Nodes().Item("C:")));
  ASSERT_TRUE(fixture.Window().TreeExpanding());
  // One turn runs before the close, so the fill is part way when the window goes.
  SendMessageW(tree, TreeTurns::kTurnMessage, 0, 0);

  SendMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(main));
  // A turn asked for before the close, by message or timer, finds no window to come to.
  RunPendingMessages();
  // No window comes back or stays open after the pending turns have been drained.
  EXPECT_EQ(fixture.Windows().Open(), 0);
}

TEST(FrmUtamaTreeTest, ClickingAFolderThatWentAwayShowsTheErrorBox) {
  RootFolder root;
  ASSERT_TRUE(root.Make(L"gone"));
  testing::FrmUtamaFixture fixture;
  FrmUtama& window = fixture.Window();
  HWND tree = fixture.Control(FrmUtama::kTreeId);
  const std::string root_key = fs::DisplayText(root.Path());
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(window.Nodes().Item("C:")));
  fixture.FinishExpanding();
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(window.Nodes().Item(root_key)));
  fixture.FinishExpanding();
  HTREEITEM gone = window.Nodes().Item(root_key + "\\gone");
  ASSERT_NE(gone, nullptr);
  // Removed after its node exists, so the click below reaches a node whose folder is gone.
  ASSERT_TRUE(RemoveDirectoryW((root.Path() + L"\\gone").c_str()));
  SendMessageW(tree, TVM_ENSUREVISIBLE, 0, LPARAM(gone));

  // A click as the mouse gives it: the pointer over the node's text, then its button.
  RECT text{};
  std::memcpy(&text, &gone, sizeof gone);  // the item goes in, its rectangle comes out
  // TRUE asks for the rectangle of the node's text alone, not of its whole row.
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, LPARAM(&text)));
  // The centre of the text, in the tree's client coordinates, which the mouse-button messages
  // expect.
  POINT at{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
  POINT on_screen = at;
  ClientToScreen(tree, &on_screen);
  // Puts the screen pointer where the posted button messages say it is.
  SetCursorPos(on_screen.x, on_screen.y);
  MessageBoxWatcher boxes;
  PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  PostMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  RunPendingMessages();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title.rfind(L"Error Number: ", 0), 0u);
  EXPECT_FALSE(boxes.Boxes()[0].text.empty());
  // The failed read leaves the path box at the last path it showed.
  EXPECT_EQ(TextOf(fixture.Control(FrmUtama::kPathBoxId)), root.Path()) << "the path box stays";
}

}  // namespace
}  // namespace lumaveil::win32
