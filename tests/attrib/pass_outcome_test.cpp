// What the pass returns and tells its observer: each entry counted once under what became of
// it, and the observer asked before each write. The journal's tests are journal_*_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "attrib/attribute_pass.h"
#include "fake_file_system.h"
#include "recording_host.h"

namespace lumaveil::attrib {
namespace {

using testing::FakeFileSystem;
using testing::RecordingHost;

// Writes what it is told, and holds back writes when asked to.
class ListeningObserver : public PassObserver {
 public:
  // When set, BeforeWrite returns false, so the pass is told not to write.
  bool holdBack = false;
  std::vector<std::string> heard;

  bool BeforeWrite(const EntryPlace& place, bool isFolder, const fs::EntryAttributes& before,
                   std::uint32_t mask) override {
    // Folders get a trailing slash, and the entry's bits and the mask are written as decimal
    // numbers, so "before sub/ 2->0" means folder sub going from 2 to 0.
    heard.push_back("before " + Path(place) + (isFolder ? "/ " : " ") +
                    std::to_string(before.bits) + "->" + std::to_string(mask));
    return !holdBack;
  }
  void EntryDone(const EntryPlace& place, bool, const fs::AttributeChange& change,
                 std::uint32_t) override {
    // The result is cast to int so the expected lists can compare plain numbers.
    heard.push_back("done " + Path(place) + " " + std::to_string(static_cast<int>(change.result)));
  }
  void ListingFailed(const EntryPlace& place, const fs::Error& error) override {
    heard.push_back("unlisted " + Path(place));
    // Kept apart from `heard` with its error text, so tests can check each reason exactly and in
    // order.
    unlisted.push_back(Path(place) + ": " + fs::ErrorText(error));
  }

  std::vector<std::string> unlisted;  // each folder not listed whole, with its reason

 private:
  // Joins the folder names with '/' and then adds the entry's name; for the target's own place the
  // result is empty, which is why its failed listing reads ": reason".
  static std::string Path(const EntryPlace& place) {
    std::string path;
    for (const PlaceFolder& folder : place.folders) path += fs::DisplayText(folder.name) + "/";
    return path + fs::DisplayText(place.name);
  }
};

class PassOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // T holds sub with one hidden file, a file already right, a locked file, a link, and an
    // unreadable folder.
    fs_.AddFolder("T");
    fs_.AddFolder("T/sub", 0x02);
    fs_.AddFile("T/sub/hidden", 0x02);
    fs_.AddFile("T/right", 0x00);
    fs_.AddFile("T/locked", 0x04)->locked = true;
    fs_.AddLink("T/link");
    fs_.AddFolder("T/closed", 0x02)->readable = false;
  }
  // The folder is opened with a trailing backslash; for a missing target, the pass is expected to
  // open nothing.
  PassOutcome Scan(const std::string& folder) {
    PassInputs inputs = testing::InputsFrom(
        host_, fs_.OpenDirectory(WithTrailingBackslash(folder)).folder, folder);
    inputs.observer = &observer_;
    return ScanFolder(std::move(inputs), host_, count_);
  }

  FakeFileSystem fs_;
  RecordingHost host_{fs_.Log()};
  ListeningObserver observer_;
  std::int32_t count_ = 0;
};

TEST_F(PassOutcomeTest, EveryEntryIsCountedOnceUnderWhatBecameOfIt) {
  const PassOutcome outcome = Scan("C:\\T");

  EXPECT_TRUE(outcome.targetOpened);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(outcome.files.changed, 1u);       // sub/hidden
  EXPECT_EQ(outcome.files.alreadyRight, 1u);  // right
  EXPECT_EQ(outcome.files.failed, 1u);        // locked
  EXPECT_EQ(outcome.files.leftAlone, 1u);     // link
  // closed is counted as changed even though what it holds cannot be listed: its own attributes
  // are still written.
  EXPECT_EQ(outcome.folders.changed, 2u);     // sub, and closed itself
  EXPECT_EQ(outcome.failedListings, 1u);      // what closed holds
  EXPECT_FALSE(outcome.AllRight());
  EXPECT_EQ(fs_.Attributes("T/link"), 0u);
  EXPECT_EQ(fs_.Log().end(), std::find(fs_.Log().begin(), fs_.Log().end(), "set T/link 0"))
      << "a link is never handed to the attribute call";
}

TEST_F(PassOutcomeTest, TheObserverIsAskedBeforeEachWriteAndHearsEveryEntryAfterIt) {
  Scan("C:\\T");

  // sub's file comes before sub itself; right and link are heard only as done, with no write asked
  // for; and for closed the write is asked for before its failed listing is reported and before it
  // is done.
  const std::vector<std::string> expected = {
      "before sub/hidden 2->0", "done sub/hidden 0", "before sub/ 2->0", "done sub 0",
      "done right 1",           "before locked 4->0", "done locked 3",    "done link 4",
      "before closed/ 2->0",    "unlisted closed",    "done closed 0"};
  EXPECT_EQ(observer_.heard, expected);
}

TEST_F(PassOutcomeTest, AWriteHeldBackChangesNothingAndCountsAsAChange) {
  observer_.holdBack = true;

  const PassOutcome outcome = Scan("C:\\T");

  EXPECT_EQ(fs_.Attributes("T/sub/hidden"), 0x02u);
  EXPECT_EQ(fs_.Attributes("T/sub"), 0x02u);
  // locked counts as changed, not failed, because the write that would have failed was never made.
  EXPECT_EQ(outcome.files.changed, 2u);  // sub/hidden, and locked, whose write never came
  EXPECT_EQ(outcome.files.failed, 0u);
}

TEST_F(PassOutcomeTest, AFolderOfAnotherVolumeIsLeftAloneAndNotAFailedListing) {
  // A folder on another volume is neither entered nor changed, and its contents are not counted.
  fs_.AddFolder("T/mounted", 0x02)->otherVolume = true;
  fs_.AddFile("T/mounted/inside", 0x02);

  const PassOutcome outcome = Scan("C:\\T");

  EXPECT_EQ(outcome.folders.leftAlone, 1u);
  EXPECT_EQ(outcome.failedListings, 1u) << "only what closed holds";
  EXPECT_EQ(outcome.files.changed, 1u) << "sub/hidden, not mounted/inside";
  EXPECT_EQ(fs_.Attributes("T/mounted"), 0x02u);
  EXPECT_EQ(fs_.Attributes("T/mounted/inside"), 0x02u);
  EXPECT_EQ(std::count(observer_.heard.begin(), observer_.heard.end(), "unlisted mounted"), 0);
}

TEST_F(PassOutcomeTest, AListingThatFailsPartWayIsNamedAndWhatItReadIsStillChanged) {
  fs_.AddFile("T/sub/second", 0x02);
  fs_.AddFile("T/sub/third", 0x02);
  // sub's listing yields one entry and then fails, so only the entry listed before the failure is
  // changed; sub itself is still changed.
  fs_.Find("T/sub")->listingFailsAfter = 1;

  const PassOutcome outcome = Scan("C:\\T");

  EXPECT_EQ(outcome.failedListings, 2u);  // sub, part way, and closed
  EXPECT_FALSE(outcome.AllRight());
  EXPECT_EQ(fs_.Attributes("T/sub/hidden"), 0u) << "listed before the failure";
  EXPECT_EQ(fs_.Attributes("T/sub/second"), 0x02u);
  EXPECT_EQ(fs_.Attributes("T/sub"), 0u);
  // The reasons come from the fake file system: sub's listing fails part way, while closed cannot
  // be read at all.
  EXPECT_EQ(observer_.unlisted,
            (std::vector<std::string>{"sub: " + fs::ErrorText(FakeFileSystem::kDeviceFailed),
                                      "closed: " + fs::ErrorText(FakeFileSystem::kLockedEntry)}));
}

TEST_F(PassOutcomeTest, TheTargetsOwnListingFailingAtOnceOrPartWayIsAFailedListing) {
  // 0 makes the target's listing fail at once; 2 lets two entries through first.
  for (const int after : {0, 2}) {
    SCOPED_TRACE(after);
    fs_.Find("T")->listingFailsAfter = after;
    // The fake file system is not reset between the two runs; only the observer's failed listings
    // are cleared.
    observer_.unlisted.clear();

    const PassOutcome outcome = Scan("C:\\T");

    EXPECT_TRUE(outcome.targetOpened);
    EXPECT_FALSE(outcome.AllRight());
    EXPECT_EQ(outcome.failedListings, 1u) << "closed is not reached";
    // Counting both changed and already right accepts either result for the one folder listed
    // before the failure.
    EXPECT_EQ(outcome.folders.changed + outcome.folders.alreadyRight, after == 0 ? 0u : 1u);
    EXPECT_EQ(observer_.unlisted,
              std::vector<std::string>{": " + fs::ErrorText(FakeFileSystem::kDeviceFailed)});
  }
}

TEST_F(PassOutcomeTest, AMissingTargetOpensNothing) {
  // With no target folder opened, the pass counts no entry of any kind.
  const PassOutcome outcome = Scan("C:\\missing");
  EXPECT_FALSE(outcome.targetOpened);
  EXPECT_FALSE(outcome.AllRight());
  EXPECT_EQ(outcome.files.Total() + outcome.folders.Total(), 0u);
}

}  // namespace
}  // namespace lumaveil::attrib
