// Expansions worked through a slice at a time end with the tree an expansion run to its end
// inside its handler gives, however the slices fall.
#include <gtest/gtest.h>

#include <algorithm>

#include "tree_fixture.h"

namespace lumaveil::testing {
namespace {

// Every node under its parent, in order: the whole shape of a tree.
Strings Shape(const MemoryTreeView& view) {
  Strings lines;
  std::vector<std::string> stack(view.TopLevel().rbegin(), view.TopLevel().rend());
  while (!stack.empty()) {
    const std::string key = stack.back();
    stack.pop_back();
    const MemoryTreeView::Node& node = view.At(key);
    lines.push_back(key + " " + node.text + " " + node.image);
    stack.insert(stack.end(), node.children.rbegin(), node.children.rend());
  }
  return lines;
}

// The standard machine with a wide folder, and a change made halfway through the turns.
struct WideMachine : StandardMachine {
  WideMachine() {
    for (int i = 0; i < 30; ++i) {
      AddFolder("C:\\Wide\\" + std::to_string(i));
      if (i % 3 == 0) AddFolder("C:\\Wide\\" + std::to_string(i) + "\\inner");
    }
  }
};

// Expands C:, then C:\Wide and C:\Windows before either has had a turn, then C:\Wide again,
// removing one of Wide's children after `removal_after` turns; each turn ends after `slice`
// steps.
Strings ShapeAfterTurns(int slice, int removal_after) {
  WideMachine machine;
  MemoryTreeView view;
  RecordingPathBox path_box;
  RecordingReporter reporter;
  tree::FolderTree tree(machine, view, path_box, reporter);
  tree.Form_Load();
  tree.tvFolders_Expand("C:");
  int turns = 0;
  auto turn = [&] {
    int steps = 0;
    const bool more = tree.ContinueExpanding([&] { return ++steps == slice; });
    if (++turns == removal_after) machine.Remove("C:\\Wide\\9");
    return more;
  };
  while (turn()) {
  }
  tree.tvFolders_Expand("C:\\Wide");
  tree.tvFolders_Expand("C:\\Windows");
  EXPECT_TRUE(tree.Expanding());
  while (turn()) {
  }
  tree.tvFolders_Expand("C:\\Wide");
  while (turn()) {
  }
  EXPECT_FALSE(tree.Expanding());
  EXPECT_EQ(path_box.text_, "C:\\Wide");
  EXPECT_TRUE(reporter.reports_.empty());
  return Shape(view);
}

TEST(ExpansionTurnsTest, AnySlicingGivesTheTreeOfExpansionsRunToTheirEnd) {
  const auto has = [](const Strings& shape, const std::string& line) {
    return std::find(shape.begin(), shape.end(), line) != shape.end();
  };
  const Strings whole = ShapeAfterTurns(1000000, 1000000);
  ASSERT_TRUE(has(whole, "C:\\Wide\\9\\inner inner closedfolder"));
  ASSERT_TRUE(has(whole, "C:\\Windows\\System32\\drivers drivers closedfolder"));
  for (int slice : {1, 2, 7}) {
    SCOPED_TRACE(slice);
    EXPECT_EQ(ShapeAfterTurns(slice, 1000000), whole);
  }
  // A folder removed once C:'s expansion has given it a node (42 one-step turns) and before
  // C:\Wide's reaches it: its node stays, and its listing, made later, finds nothing.
  const Strings removed = ShapeAfterTurns(1, 50);
  EXPECT_TRUE(has(removed, "C:\\Wide\\9 9 closedfolder"));
  EXPECT_FALSE(has(removed, "C:\\Wide\\9\\inner inner closedfolder"));
}

TEST_F(TreeTest, HandlerShowsTheOpeningAtOnceAndLeavesTheAddsToTheTurns) {
  tree_.Form_Load();
  const std::size_t count = view_.Count();
  tree_.tvFolders_Expand("C:");
  tree_.tvFolders_Expand("C:\\Windows");
  EXPECT_EQ(path_box_.text_, "C:\\Windows");
  EXPECT_EQ(view_.Image("C:\\Windows"), "openfolder");
  EXPECT_EQ(view_.Count(), count);
  EXPECT_TRUE(tree_.Expanding());

  // The first turn lists C: and so adds nothing yet; each later one adds at most one node.
  const auto one_step = [] { return true; };
  EXPECT_TRUE(tree_.ContinueExpanding(one_step));
  EXPECT_EQ(view_.Count(), count);
  std::size_t turns = 1;
  while (tree_.ContinueExpanding(one_step)) {
    EXPECT_LE(view_.Count(), count + turns);
    ++turns;
  }
  // C:'s grandchildren first, then the expansion of C:\Windows that came after it.
  EXPECT_TRUE(view_.Contains("C:\\Windows\\System32\\drivers"));
  EXPECT_FALSE(tree_.ContinueExpanding(one_step)) << "nothing left";
}

TEST_F(TreeTest, ReopeningANodeBeforeItsTurnListsItOnce) {
  tree_.Form_Load();
  Expand("C:");
  machine_.AddFolder("C:\\Windows\\Fonts\\Extra");
  tree_.tvFolders_Expand("C:\\Windows");
  tree_.tvFolders_Collapse("C:\\Windows");
  tree_.tvFolders_Expand("C:\\Windows");
  int steps = 0;
  EXPECT_FALSE(tree_.ContinueExpanding([&] { return ++steps, false; }));
  // One expansion: a listing of Windows, one of each of its two children, their two adds and
  // the end; a second would have taken as many again.
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(view_.At("C:\\Windows\\Fonts").children, Strings{"C:\\Windows\\Fonts\\Extra"});
}

}  // namespace
}  // namespace lumaveil::testing
