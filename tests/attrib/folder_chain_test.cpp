// The chain of open folders on its own, over an in-memory file system: the handle budget, levels
// opened again by name, and a name that comes to lead to another folder. The pass's use of it
// (every entry of a tree far deeper than the budget changed) is in attribute_pass_test.cpp.
#include "attrib/folder_chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "fake_file_system.h"

namespace lumaveil::attrib {
namespace {

using testing::FakeFileSystem;
using testing::FakeNode;
using testing::Native;

class FolderChainTest : public ::testing::Test {
 protected:
  // T/d/d/... `depth` folders deep; returns the deepest.
  std::shared_ptr<FakeNode> BuildChain(int depth) {
    std::shared_ptr<FakeNode> folder = fs_.AddFolder("T");
    for (int level = 0; level < depth; ++level) {
      folder = FakeFileSystem::AddChild(*folder, "d", fs::EntryKind::Folder);
    }
    return folder;
  }
  std::unique_ptr<fs::Directory> Target() { return fs_.OpenDirectory("C:\\T").folder; }

  FakeFileSystem fs_;
};

TEST_F(FolderChainTest, DownAndUpAHundredLevelsWithinTheBudgetEveryLevelItsOwnFolder) {
  constexpr int kDepth = 100;
  BuildChain(kDepth);
  {
    FolderChain chain(Target(), 4);
    std::vector<std::optional<fs::FolderIdentity>> identities;
    for (int level = 0; level < kDepth; ++level) {
      ASSERT_FALSE(chain.Enter(Native("d")).Failed()) << level;
      identities.push_back(chain.Current().folder->Identity());
    }
    for (int depth = kDepth; depth > 0; --depth) {
      const FolderChain::Reached reached = chain.Current();
      ASSERT_NE(reached.folder, nullptr) << depth;
      EXPECT_EQ(reached.folder->Identity(), identities[depth - 1]) << depth;
      EXPECT_EQ(chain.IdentityOf(depth - 1), identities[depth - 1]) << depth;
      chain.Leave();
    }
    EXPECT_LE(fs_.MostHandlesOpen(), 4 + 1) << "the budget and the target";
  }
  EXPECT_EQ(fs_.HandlesOpen(), 0);
}

TEST_F(FolderChainTest, AFailedEnterLeavesTheChainAsItWas) {
  BuildChain(1);
  fs_.AddFile("T/file");
  FolderChain chain(Target(), 2);
  EXPECT_TRUE(chain.Enter(Native("missing")).Failed());
  EXPECT_TRUE(chain.Enter(Native("file")).Failed());
  EXPECT_EQ(chain.Current().folder->Identity(), fs_.OpenDirectory("C:\\T").folder->Identity())
      << "still at the target";
  EXPECT_FALSE(chain.Enter(Native("d")).Failed());
  EXPECT_EQ(chain.Current().folder->Identity(), fs_.OpenDirectory("C:\\T\\d").folder->Identity());
}

TEST_F(FolderChainTest, ALevelWhoseNameNowLeadsElsewhereIsReplacedNotFollowed) {
  constexpr int kDepth = 20;
  BuildChain(kDepth);
  std::shared_ptr<FakeNode> outside = fs_.AddFolder("O");
  FolderChain chain(Target(), 2);
  for (int level = 0; level < kDepth; ++level) ASSERT_FALSE(chain.Enter(Native("d")).Failed());
  // The second level's handle was given up long ago; its name now leads to the outside folder.
  std::shared_ptr<FakeNode> first = fs_.Find("T/d");
  first->children[0].second = outside;
  for (int depth = kDepth; depth > 2; --depth) chain.Leave();

  const FolderChain::Reached reached = chain.Current();
  EXPECT_EQ(reached.folder, nullptr);
  EXPECT_EQ(reached.error.reason, fs::Failure::kReplaced);
}

TEST_F(FolderChainTest, RunningOutOfHandlesGivesUpHalfAndKeepsToThatOnlyIfItHelped) {
  constexpr int kDepth = 40;
  BuildChain(kDepth);
  FolderChain chain(Target(), 32);
  EXPECT_FALSE(chain.RetryWithFewerHandles([] { return true; }))
      << "nothing held below the target, nothing to give up";
  for (int level = 0; level < kDepth; ++level) ASSERT_FALSE(chain.Enter(Native("d")).Failed());
  const int before = fs_.HandlesOpen();
  int tries = 0;
  EXPECT_FALSE(chain.RetryWithFewerHandles([&] { return ++tries < 0; }));
  EXPECT_EQ(tries, 1) << "one retry only";
  EXPECT_TRUE(chain.RetryWithFewerHandles([&] { return fs_.HandlesOpen() < before; }));
  EXPECT_LT(fs_.HandlesOpen(), before);
  EXPECT_NE(chain.Current().folder, nullptr) << "the deepest level is still reached";
}

}  // namespace
}  // namespace lumaveil::attrib
