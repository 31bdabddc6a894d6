// The attribute pass over an in-memory file system: masks, order of work, Stop, failures,
// changes made while the pass runs, and deep trees.
#include "attrib/attribute_pass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "recording_host.h"

namespace lumaveil::attrib {
namespace {

using testing::FakeFileSystem;
using testing::RecordingHost;
using Lines = std::vector<std::string>;

// fs_ is declared before host_, so its log exists when host_ is built around it; file-system and
// host events then fall into one log in the order they happen.
class AttributePassTest : public ::testing::Test {
 protected:
  // The lines of the shared log that start with `word`.
  Lines Only(const std::string& word) const {
    Lines lines;
    for (const std::string& line : fs_.Log()) {
      if (line.rfind(word, 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // As Scan runs it: "C:" is the root of C.
  void Scan(const std::string& folder) {
    // WithTrailingBackslash lets the bare "C:" open the root of the drive.
    PassInputs inputs = testing::InputsFrom(
        host_, fs_.OpenDirectory(WithTrailingBackslash(folder)).folder, folder);
    inputs.handleBudget = handle_budget_;
    // count_ is not reset between calls, so several Scans in one test add to the same count.
    ScanFolder(std::move(inputs), host_, count_);
  }

  FakeFileSystem fs_;
  RecordingHost host_{fs_.Log()};
  std::size_t handle_budget_ = FolderChain::kDefaultHandleBudget;
  std::int32_t count_ = 0;
};

struct MaskCase {
  std::array<bool, 4> ticked;  // Archive, Read-Only, Hidden, System
  std::uint32_t mask;
};

class MaskTableTest : public AttributePassTest,
                      public ::testing::WithParamInterface<MaskCase> {};

// The entries start with different bits, and each one must end with exactly the mask. With only
// Archive ticked, hidden.sys goes from 0x06 to 32, so bits that are not ticked are cleared rather
// than kept.
TEST_P(MaskTableTest, EveryEntryBeneathGetsExactlyTheTickedSet) {
  fs_.AddFolder("T", 0x27);
  fs_.AddFile("T/hidden.sys", 0x06);
  fs_.AddFolder("T/sub", 0x23);
  fs_.AddFile("T/sub/deep.txt", 0x21);
  fs_.AddFolder("T/sub/empty", 0x04);
  host_.ticked = GetParam().ticked;

  Scan("C:\\T");

  for (const char* path : {"T/hidden.sys", "T/sub", "T/sub/deep.txt", "T/sub/empty"}) {
    EXPECT_EQ(fs_.Attributes(path), GetParam().mask) << path;
  }
  EXPECT_EQ(fs_.Attributes("T"), 0x27u) << "the target itself is never changed";
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MaskTableTest,
    ::testing::Values(MaskCase{{false, false, false, false}, 0},
                      MaskCase{{true, false, false, false}, 32},
                      MaskCase{{false, true, false, false}, 1},
                      MaskCase{{false, false, true, false}, 2},
                      MaskCase{{false, false, false, true}, 4},
                      MaskCase{{true, true, true, true}, 39}),
    [](const ::testing::TestParamInfo<MaskCase>& info) {
      // Each case is named after its mask, such as Mask39 for all four boxes.
      return "Mask" + std::to_string(info.param.mask);
    });

TEST_F(AttributePassTest, CountsFilesFirstThenWalksAndChangesEntriesBottomUpInListingOrder) {
  fs_.AddFolder("T");
  fs_.AddFile("T/f1");
  fs_.AddFolder("T/d");
  fs_.AddFile("T/d/x");
  fs_.AddFolder("T/d/e");
  fs_.AddFile("T/d/e/y");
  fs_.AddFile("T/f2");
  host_.ticked = {false, false, true, false};

  Scan("C:\\T");

  // All of a folder's files are labelled and counted while it is listed, before any of its entries
  // change. Its entries then change in listing order, and a subfolder changes only after its whole
  // contents: T/d is set after T/d/e, and T/f2 comes last.
  EXPECT_EQ(fs_.Log(), (Lines{"list T",
                              "label C:\\T\\f1", "count : 1", "events",
                              "label C:\\T\\f2", "count : 2", "events",
                              "set T/f1 2",
                              "list T/d",
                              "label C:\\T\\d\\x", "count : 3", "events",
                              "set T/d/x 2",
                              "list T/d/e",
                              "label C:\\T\\d\\e\\y", "count : 4", "events",
                              "set T/d/e/y 2", "events",
                              "set T/d/e 2", "events",
                              "set T/d 2",
                              "set T/f2 2", "events"}));
  EXPECT_EQ(count_, 4);
}

TEST_F(AttributePassTest, BareDriveWalksTheRootAndPathsGetOneBackslash) {
  fs_.AddFile("a.txt");
  fs_.AddFolder("T");
  fs_.AddFile("T/b.txt");

  Scan("C:");
  EXPECT_EQ(Only("label"), (Lines{"label C:\\a.txt", "label C:\\T\\b.txt"}));

  // With the log cleared, only the second Scan's labels are compared, which shows that the
  // trailing backslash is not doubled.
  fs_.Log().clear();
  Scan("C:\\T\\");
  EXPECT_EQ(Only("label"), (Lines{"label C:\\T\\b.txt"}));
}

TEST_F(AttributePassTest, OnlyTheExactPseudoEntriesAreSkipped) {
  fs_.AddFolder("T");
  fs_.AddFile("T/.profile", 2);
  fs_.AddFolder("T/..data", 2);
  fs_.AddFile("T/..data/inner", 2);
  fs_.AddFile("T/...", 2);

  Scan("C:\\T");

  // Only "." and ".." are skipped. Names such as ".profile", "..data" and "..." are ordinary
  // entries and are changed to the empty mask.
  EXPECT_EQ(Only("set"), (Lines{"set T/.profile 0", "set T/..data/inner 0", "set T/..data 0",
                                "set T/... 0"}));
  // Three files are counted: .profile, ..data/inner and "...". The folder ..data is changed but
  // not counted.
  EXPECT_EQ(Only("count").back(), "count : 3");
}

TEST_F(AttributePassTest, AMissingOrUnlistableTargetChangesAndShowsNothing) {
  fs_.AddFile("file", 2);
  host_.fileNameLabel = "C:\\old\\last.txt";
  host_.valueLabel = ": 17";

  // Another drive, a missing folder, a file given as the target, and an empty target: none of them
  // may touch the labels, the count or the events.
  for (const char* target : {"Q:\\Nothing", "C:\\absent", "C:\\file", ""}) {
    Scan(target);
  }

  EXPECT_EQ(fs_.Attributes("file"), 2u);
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(host_.fileNameLabel, "C:\\old\\last.txt");
  EXPECT_EQ(host_.valueLabel, ": 17");
  EXPECT_EQ(host_.eventRuns, 0);
}

// The tree of the Stop cases:
//   T: a/ [ b/ [ b1 b2 b3 c/ [ c1 ] ]  a2  a3/ [ a3f ] ]  t2  t3/ [ t3f ]
class StopTest : public AttributePassTest {
 protected:
  void SetUp() override {
    for (const char* folder : {"T", "T/a", "T/a/b", "T/a/b/c", "T/a/a3", "T/t3"}) {
      fs_.AddFolder(folder, 2);
    }
    for (const char* file : {"T/a/b/b1", "T/a/b/b2", "T/a/b/b3", "T/a/b/c/c1", "T/a/a2",
                             "T/a/a3/a3f", "T/t2", "T/t3/t3f"}) {
      fs_.AddFile(file, 2);
    }
  }
  // Raises StopFlag while the events after counting `file` run, as a Stop click would.
  void StopAfterCounting(const std::string& file) {
    // The check runs inside each events call that follows counting a file, and the file label then
    // names that file.
    host_.onEvents = [this, file] {
      if (host_.fileNameLabel == file) host_.stopRequested = true;
    };
  }
  Lines Changed() const {
    Lines changed;
    for (const char* path : {"T/a", "T/a/b", "T/a/b/b1", "T/a/b/b2", "T/a/b/b3", "T/a/b/c",
                             "T/a/b/c/c1", "T/a/a2", "T/a/a3", "T/a/a3/a3f", "T/t2", "T/t3",
                             "T/t3/t3f"}) {
      if (fs_.Attributes(path) == 0) changed.push_back(path);
    }
    return changed;
  }
};

TEST_F(StopTest, StopWhileCountingADeepFolderLeavesItsEntriesAndTheRestsContents) {
  StopAfterCounting("C:\\T\\a\\b\\b2");

  Scan("C:\\T");

  // The count reaches 4 at b2 (t2, a2, b1, b2). b's listing was cut short, so none of its entries
  // change. The folders listed earlier, T and a, still change their entries, b, a3 and t3
  // included, but the contents of a3 and t3 are left.
  EXPECT_EQ(Changed(), (Lines{"T/a", "T/a/b", "T/a/a2", "T/a/a3", "T/t2", "T/t3"}));
  EXPECT_EQ(host_.valueLabel, ": 4");
  EXPECT_EQ(host_.fileNameLabel, "C:\\T\\a\\b\\b2");
  // The folders still ahead are collected, then left at once.
  EXPECT_EQ(Only("list"), (Lines{"list T", "list T/a", "list T/a/b", "list T/a/a3", "list T/t3"}));
}

TEST_F(StopTest, StopAfterAFoldersLastFileStillChangesThatFoldersEntries) {
  StopAfterCounting("C:\\T\\a\\b\\b3");

  Scan("C:\\T");

  // b's counting finished before the stop, so its files and the folder c change. c was never
  // walked, so c1 keeps its bits.
  EXPECT_EQ(Changed(), (Lines{"T/a", "T/a/b", "T/a/b/b1", "T/a/b/b2", "T/a/b/b3", "T/a/b/c",
                              "T/a/a2", "T/a/a3", "T/t2", "T/t3"}));
}

TEST_F(StopTest, StopRaisedBeforeThePassChangesNothing) {
  host_.stopRequested = true;

  Scan("C:\\T");

  EXPECT_TRUE(Changed().empty());
  // A stop raised before the pass begins ends it after the first listing, before any file is
  // counted.
  EXPECT_EQ(fs_.Log(), (Lines{"list T"}));
}

TEST_F(AttributePassTest, EntriesRemovedOrAddedWhileThePassRunsAreTakenAsTheyCome) {
  fs_.AddFolder("T");
  fs_.AddFile("T/first", 2);
  fs_.AddFolder("T/gone", 2);
  fs_.AddFile("T/gone/x", 2);
  fs_.AddFolder("T/later", 2);
  host_.onEvents = [this] {
    if (host_.fileNameLabel != "C:\\T\\first") return;
    host_.onEvents = nullptr;
    fs_.Remove("T/gone");
    fs_.AddFile("T/new", 2);        // T is collected already: left alone
    fs_.AddFile("T/later/new", 2);  // T/later is not: walked
  };

  Scan("C:\\T");

  // gone was collected in T's listing before it was removed, so its change shows as missing.
  // T/later is listed after the change and picks up its new file.
  EXPECT_EQ(Only("set"), (Lines{"set T/first 0", "set missing gone", "set T/later/new 0",
                                "set T/later 0"}));
  EXPECT_EQ(fs_.Attributes("T/new"), 2u);
  // Two files are counted: first and T/later/new.
  EXPECT_EQ(count_, 2);
}

TEST_F(AttributePassTest, TheCountStopsAtTheLargestLong) {
  fs_.AddFolder("T");
  fs_.AddFile("T/a");
  fs_.AddFile("T/b");
  fs_.AddFile("T/c");
  count_ = 2147483646;

  Scan("C:\\T");

  // Starting from 2147483646, the first file brings the count to 2147483647, and the next two
  // leave it there instead of overflowing.
  EXPECT_EQ(count_, 2147483647);
  EXPECT_EQ(Only("count"), (Lines{"count : 2147483647", "count : 2147483647",
                                  "count : 2147483647"}));
}

TEST_F(AttributePassTest, AWindowCallThatFailsIsSkippedAndThePassGoesOn) {
  fs_.AddFolder("T");
  fs_.AddFile("T/a", 2);
  fs_.AddFolder("T/d", 2);
  fs_.AddFile("T/d/b", 2);
  host_.ticked = {true, false, false, false};
  host_.failing = {"file label", "events", "stop"};

  // The labels, the events and the Stop check all fail, yet every entry still gets Archive (32).
  // The file label keeps the text it had, and the count label still updates.
  Scan("C:\\T");

  EXPECT_EQ(fs_.Attributes("T/a"), 32u);
  EXPECT_EQ(fs_.Attributes("T/d/b"), 32u);
  EXPECT_EQ(fs_.Attributes("T/d"), 32u);
  EXPECT_EQ(host_.valueLabel, ": 2");
  EXPECT_EQ(host_.fileNameLabel, "Label2");

  host_.failing = {"box"};
  Scan("C:\\T");
  // When the boxes cannot be read, no bit is ticked, so the entry gets the empty mask.
  EXPECT_EQ(fs_.Attributes("T/d/b"), 0u) << "a box that cannot be read adds nothing";
}

// A chain of `depth` folders under T, each holding one file unless `withFiles` is false.
void BuildDeepTree(FakeFileSystem& fs, int depth, bool withFiles = true) {
  std::shared_ptr<testing::FakeNode> folder = fs.AddFolder("T");
  for (int level = 0; level < depth; ++level) {
    // At each level the file f goes in before the folder d, so d is always the last child.
    if (withFiles) FakeFileSystem::AddChild(*folder, "f", fs::EntryKind::File)->attributes = 2;
    folder = FakeFileSystem::AddChild(*folder, "d", fs::EntryKind::Folder);
    folder->attributes = 2;
  }
}

// Every entry of a tree made by BuildDeepTree has the mask 0.
void ExpectDeepTreeCleared(const FakeFileSystem& fs, int depth) {
  std::shared_ptr<testing::FakeNode> folder = fs.Find("T");
  for (int level = 0; level < depth; ++level) {
    for (const auto& [name, child] : folder->children) {
      ASSERT_EQ(child->attributes, 0u) << "level " << level;
    }
    // The last child is the level's d, as BuildDeepTree adds it after f.
    folder = folder->children.back().second;
  }
}

// Ten thousand levels on real descriptors: PosixPassTest.
TEST_F(AttributePassTest, ATreeFarDeeperThanTheHandleBudgetIsAllChangedWithinIt) {
  constexpr int kDepth = 300;
  BuildDeepTree(fs_, kDepth);
  handle_budget_ = 16;

  Scan("C:\\T");

  ExpectDeepTreeCleared(fs_, kDepth);
  EXPECT_EQ(count_, kDepth);
  // The peak number of open handles, the target's included, stays within the budget of 16, and
  // every handle is closed by the end.
  EXPECT_LE(fs_.MostHandlesOpen(), 16) << "the target's included";
  EXPECT_EQ(fs_.HandlesOpen(), 0);
  // The deepest file's label is "C:\T\" plus "d\" for each of the 299 nested folders, then "f": 5
  // + 598 + 1 = 604 characters.
  EXPECT_EQ(host_.fileNameLabel.size(), std::string("C:\\T\\").size() + 2 * (kDepth - 1) + 1);
}

TEST_F(AttributePassTest, AFolderRenamedIntoAGivenUpLevelsPlaceIsNeitherWalkedNorChanged) {
  constexpr int kDepth = 50;
  BuildDeepTree(fs_, kDepth);
  // Outside the target, shaped like a level of it.
  std::shared_ptr<testing::FakeNode> outside = fs_.AddFolder("O");
  fs_.AddFile("O/f", 2);
  fs_.AddFolder("O/d", 2);
  fs_.AddFile("O/d/f", 2);
  handle_budget_ = 4;
  // The first time a level is opened again by name, the outside folder is renamed into its place.
  std::set<const testing::FakeNode*> opened;
  bool swapped = false;
  // The first opening of each folder is let through. The next one, a reopening by name after the
  // level was given up, finds O swapped in under that name.
  fs_.OnOpenFolder([&](testing::FakeNode& parent, const fs::NativeName& name) {
    if (swapped || opened.insert(&parent).second) return;
    fs_.Remove("O");
    for (auto& [childName, child] : parent.children) {
      if (childName == name) child = outside;
    }
    swapped = true;
  });

  Scan("C:\\T");

  ASSERT_TRUE(swapped) << "the tree is deeper than the budget, so levels are reopened";
  // The folder moved in is now an entry of the target and may get the mask as one; what it
  // brought along is not walked.
  for (const std::string& line : fs_.Log()) {
    EXPECT_EQ(line.rfind("set O/", 0), std::string::npos) << line;
    EXPECT_EQ(line.rfind("list O", 0), std::string::npos) << line;
  }
  // children[0] is O's file f and children[1] is its folder d, in the order they were added, and
  // all of them keep their bits.
  EXPECT_EQ(outside->children[0].second->attributes, 2u);
  EXPECT_EQ(outside->children[1].second->attributes, 2u);
  EXPECT_EQ(outside->children[1].second->children[0].second->attributes, 2u);
}

TEST_F(AttributePassTest, AHundredThousandLevelsDoNotExhaustTheCallStack) {
  constexpr int kDepth = 100000;
  // With no files at this depth, only the folders change and nothing is counted.
  BuildDeepTree(fs_, kDepth, false);

  Scan("C:\\T");

  ExpectDeepTreeCleared(fs_, kDepth);
}

TEST_F(AttributePassTest, RunningOutOfHandlesGivesUpAncestorsInsteadOfEntries) {
  constexpr int kDepth = 3000;
  BuildDeepTree(fs_, kDepth);
  // The fake refuses to open more than 40 handles at once, far below the pass's own budget. The
  // pass has to release ancestors' handles and reach them again later, and every entry must still
  // change.
  fs_.LimitHandles(40);  // far below the default budget

  Scan("C:\\T");

  ExpectDeepTreeCleared(fs_, kDepth);
  EXPECT_LE(fs_.MostHandlesOpen(), 40);
}

}  // namespace
}  // namespace lumaveil::attrib
