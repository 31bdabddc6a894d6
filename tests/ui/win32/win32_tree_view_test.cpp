// The tree view over a real tree control (Wine's comctl32): a wide node's children beyond its
// first ones held back until it first opens, without changing what the control shows once they
// are in.
#include "ui/win32/win32_tree_view.h"

#include <gtest/gtest.h>

#include "common/run_time_error.h"
#include "tree/image_keys.h"
#include "win32_ui_test_support.h"

namespace lumaveil::win32 {
namespace {

using testing::ChildKeys;
constexpr std::size_t kFirst = Win32TreeView::kShownBeforeOpening;

// Counts the insertions that pass through the tree's subclasses.
LRESULT CALLBACK CountInsertions(HWND tree, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR count) {
  if (message == TVM_INSERTITEMW) ++*reinterpret_cast<int*>(count);
  return DefSubclassProc(tree, message, wparam, lparam);
}

class Win32TreeViewTest : public ::testing::Test {
 protected:
  static HWND MakeTree() {
    testing::SetUpWindows();
    return CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP | TVS_HASBUTTONS | TVS_HASLINES, 0, 0,
                           200, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~Win32TreeViewTest() override { DestroyWindow(tree_); }

  void Add(const std::string& parent, const std::string& key,
           std::string_view image = tree::image::kClosedFolder) {
    view_.Add(parent, tree::Relationship::Child, key, key, std::string(image));
  }
  // What the control shows of the node: whether it has an expand button, and its picture.
  TVITEMW Shown(const std::string& key) {
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_CHILDREN | TVIF_IMAGE;
    item.hItem = view_.Item(key);
    EXPECT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) << key;
    return item;
  }
  std::vector<std::string> Children(const std::string& key) {
    return ChildKeys(tree_, view_, view_.Item(key));
  }

  HWND tree_ = MakeTree();
  Win32TreeView view_{tree_};
};

TEST_F(Win32TreeViewTest, AFolderOfUsualSizeIsInTheControlAtOnceAsBefore) {
  ASSERT_NE(tree_, nullptr);
  int seen = 0;
  SetWindowSubclass(tree_, CountInsertions, 1, reinterpret_cast<DWORD_PTR>(&seen));
  view_.Add(std::nullopt, tree::Relationship::First, "A", "A", std::string(tree::image::kHardDrive));
  Add("A", "A\\1");
  Add("A", "A\\2");
  Add("A\\1", "A\\1\\x");
  view_.SetImage("A\\1", std::string(tree::image::kOpenFolder));
  EXPECT_EQ(Children("A"), (std::vector<std::string>{"A\\1", "A\\2"}));
  EXPECT_EQ(Children("A\\1"), std::vector<std::string>{"A\\1\\x"});
  EXPECT_EQ(Shown("A").cChildren, 1);
  EXPECT_EQ(Shown("A\\1").cChildren, 1);
  EXPECT_EQ(Shown("A\\1").iImage, 7) << "the open folder's place in imgMain";
  EXPECT_EQ(Shown("A\\2").cChildren, 0);
  EXPECT_EQ(view_.KeyOf(view_.Item("A\\2")), "A\\2");
  EXPECT_EQ(seen, 0) << "the view's messages go straight to the control";

  view_.Opening(view_.Item("A"));
  EXPECT_FALSE(view_.Adding()) << "nothing was held";
  Add("A", "A\\3");
  EXPECT_EQ(Children("A"), (std::vector<std::string>{"A\\1", "A\\2", "A\\3"}));
  EXPECT_THROW(Add("A", "A\\3"), RunTimeError);
  EXPECT_THROW(Add("nowhere", "B"), RunTimeError);
  RemoveWindowSubclass(tree_, CountInsertions, 1);
}

TEST_F(Win32TreeViewTest, AWideNodesOtherChildrenFollowInTheirOrderOnceItOpens) {
  ASSERT_NE(tree_, nullptr);
  view_.Add(std::nullopt, tree::Relationship::First, "R", "R", std::string(tree::image::kHardDrive));
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < kFirst + 20; ++i) {
    keys.push_back("R\\" + std::to_string(i));
    Add("R", keys.back());
  }
  const std::string held = keys[kFirst];
  EXPECT_EQ(Children("R").size(), kFirst);
  EXPECT_EQ(view_.Item(held), nullptr);
  EXPECT_TRUE(view_.Contains(held));
  // Under a node still held: held too, its picture kept for when it goes in.
  Add(held, held + "\\x");
  view_.SetImage(held, std::string(tree::image::kOpenFolder));
  EXPECT_EQ(view_.Image(held), std::string(tree::image::kOpenFolder));
  EXPECT_FALSE(view_.Adding()) << "nothing goes in before the node opens";

  view_.Opening(view_.Item("R"));
  EXPECT_EQ(Children("R").size(), kFirst) << "the control opens it with its first children";
  ASSERT_TRUE(view_.Adding());
  // A deadline gone by still lets one in: turns always get somewhere.
  EXPECT_TRUE(view_.ContinueAdding(Win32TreeView::Clock::time_point::min()));
  EXPECT_EQ(Children("R").size(), kFirst + 1);
  EXPECT_EQ(Shown(held).cChildren, 1) << "its child is held, its button shows";
  EXPECT_EQ(Shown(held).iImage, 7);
  // Closed again: the rest wait, and what comes meanwhile goes after them, not before.
  view_.Closing(view_.Item("R"));
  EXPECT_FALSE(view_.Adding());
  keys.push_back("R\\late");
  Add("R", keys.back());
  EXPECT_EQ(Children("R").size(), kFirst + 1);
  view_.Opening(view_.Item("R"));
  EXPECT_FALSE(view_.ContinueAdding(Win32TreeView::Clock::time_point::max()));
  EXPECT_FALSE(view_.Adding());
  EXPECT_EQ(Children("R"), keys);

  // A node that went in with its children held gets them before the control opens it.
  EXPECT_TRUE(Children(held).empty());
  view_.Opening(view_.Item(held));
  EXPECT_EQ(Children(held), std::vector<std::string>{held + "\\x"});
  EXPECT_FALSE(view_.Adding());
}

}  // namespace
}  // namespace lumaveil::win32
