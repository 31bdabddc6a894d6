// Expansions worked through a slice at a time end with the tree an expansion run to its end
// inside its handler gives, however the slices fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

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

// The standard machine with a wide folder, counting the listings it makes.
struct WideMachine : StandardMachine {
  WideMachine() {
    for (int i = 0; i < 30; ++i) {
      AddFolder("C:\\Wide\\" + std::to_string(i));
      if (i % 3 == 0) AddFolder("C:\\Wide\\" + std::to_string(i) + "\\inner");
    }
  }
  std::vector<fs::Folder> SubFolders(const fs::Folder& folder) override {
    ++listings_;
    return StandardMachine::SubFolders(folder);
  }
  std::atomic<int> listings_ = 0;
};

constexpr auto kOneStep = tree::FolderTree::Clock::time_point::min();

// The tree handlers over a wide machine, loaded.
struct Rig {
  Rig() { tree_.Form_Load(); }

  // Expands C:, then C:\Wide and C:\Windows before either has had a turn, then C:\Wide
  // again; each turn ends after one step (or at once when no listing is ready) or, with
  // `whole`, once everything is done.
  Strings ShapeAfterTurns(bool whole) {
    const auto until = whole ? tree::FolderTree::Clock::time_point::max() : kOneStep;
    tree_.tvFolders_Expand("C:");
    while (tree_.ContinueExpanding(until)) {
    }
    tree_.tvFolders_Expand("C:\\Wide");
    tree_.tvFolders_Expand("C:\\Windows");
    EXPECT_TRUE(tree_.Expanding());
    while (tree_.ContinueExpanding(until)) {
    }
    tree_.tvFolders_Expand("C:\\Wide");
    while (tree_.ContinueExpanding(until)) {
    }
    EXPECT_FALSE(tree_.Expanding());
    EXPECT_EQ(path_box_.text_, "C:\\Wide");
    EXPECT_TRUE(reporter_.reports_.empty());
    return Shape(view_);
  }

  WideMachine machine_;
  MemoryTreeView view_;
  RecordingPathBox path_box_;
  RecordingReporter reporter_;
  tree::FolderTree tree_{machine_, view_, path_box_, reporter_};
};

class TurnsTest : public ::testing::Test, protected Rig {};

TEST_F(TurnsTest, OneStepAtATimeGivesTheTreeOfExpansionsRunToTheirEnd) {
  const Strings stepped = ShapeAfterTurns(false);
  Rig whole_run;
  EXPECT_EQ(stepped, whole_run.ShapeAfterTurns(true));
  const auto has = [&](const std::string& line) {
    return std::find(stepped.begin(), stepped.end(), line) != stepped.end();
  };
  EXPECT_TRUE(has("C:\\Wide\\9\\inner inner closedfolder"));
  EXPECT_TRUE(has("C:\\Windows\\System32\\drivers drivers closedfolder"));
}

TEST_F(TurnsTest, HandlerShowsTheOpeningAtOnceAndLeavesTheAddsToTheTurns) {
  const std::size_t count = view_.Count();
  tree_.tvFolders_Expand("C:");
  tree_.tvFolders_Expand("C:\\Windows");
  EXPECT_EQ(path_box_.text_, "C:\\Windows");
  EXPECT_EQ(view_.Image("C:\\Windows"), "openfolder");
  EXPECT_EQ(view_.Count(), count);
  EXPECT_TRUE(tree_.Expanding());

  std::size_t turns = 0;
  while (tree_.ContinueExpanding(kOneStep)) {
    ++turns;
    EXPECT_LE(view_.Count(), count + turns) << "one node a turn at most";
  }
  EXPECT_TRUE(view_.Contains("C:\\Wide\\29"));
  EXPECT_TRUE(view_.Contains("C:\\Windows\\System32\\drivers"));
}

TEST_F(TurnsTest, ReopeningANodeBeforeItsTurnListsItOnce) {
  ExpandToTheEnd(tree_, "C:");
  machine_.AddFolder("C:\\Windows\\Fonts\\Extra");
  const int listings = machine_.listings_;
  tree_.tvFolders_Expand("C:\\Windows");
  tree_.tvFolders_Collapse("C:\\Windows");
  tree_.tvFolders_Expand("C:\\Windows");
  EXPECT_FALSE(tree_.ContinueExpanding(tree::FolderTree::Clock::time_point::max()));
  EXPECT_EQ(machine_.listings_ - listings, 3) << "Windows, System32 and Fonts, once each";
  EXPECT_EQ(view_.At("C:\\Windows\\Fonts").children, Strings{"C:\\Windows\\Fonts\\Extra"});
}

// The standard machine whose listing of one folder holds until the test lets it go (or a minute
// has passed, so that a turn that waits for it fails instead of hanging).
struct HeldMachine : StandardMachine {
  std::vector<fs::Folder> SubFolders(const fs::Folder& folder) override {
    if (folder.Path == "C:\\Windows") {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, std::chrono::minutes(1), [this] { return let_go_; });
    }
    return StandardMachine::SubFolders(folder);
  }
  void LetGo() {
    {
      std::lock_guard lock(mutex_);
      let_go_ = true;
    }
    released_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable released_;
  bool let_go_ = false;
};

// What a tree's handlers work with, apart from the handlers, which a test may end first.
template <typename Machine>
struct Surroundings {
  Machine machine;
  MemoryTreeView view;
  RecordingPathBox path_box;
  RecordingReporter reporter;
};

TEST(TurnsWaitTest, ATurnEndsOnAListingUnderWayInsteadOfWaitingForIt) {
  Surroundings<HeldMachine> around;
  auto& [machine, view, path_box, reporter] = around;
  tree::FolderTree tree(machine, view, path_box, reporter);
  tree.Form_Load();
  tree.tvFolders_Expand("C:");

  const auto until = tree::FolderTree::Clock::now() + std::chrono::seconds(30);
  EXPECT_TRUE(tree.ContinueExpanding(until));
  EXPECT_LT(tree::FolderTree::Clock::now(), until) << "the turn waited for the held listing";
  EXPECT_TRUE(tree.AwaitsListing());
  EXPECT_FALSE(view.Contains("C:\\Windows\\System32"));

  machine.LetGo();
  EXPECT_FALSE(tree.ContinueExpanding(tree::FolderTree::Clock::time_point::max()));
  EXPECT_FALSE(tree.AwaitsListing());
  EXPECT_TRUE(view.Contains("C:\\Windows\\System32"));
  EXPECT_TRUE(view.Contains("C:\\Users\\ana"));
}

TEST(TurnsEndTest, ATreeClosedWithListingsUnderWayEndsCleanly) {
  Surroundings<WideMachine> around;
  auto& [machine, view, path_box, reporter] = around;
  {
    tree::FolderTree tree(machine, view, path_box, reporter);
    tree.Form_Load();
    tree.tvFolders_Expand("C:");
    tree.ContinueExpanding(kOneStep);
  }
  EXPECT_EQ(path_box.text_, "C:\\");
}

}  // namespace
}  // namespace lumaveil::testing
