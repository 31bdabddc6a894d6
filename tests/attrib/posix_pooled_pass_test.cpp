// The pass with a pool of workers on slowfs, where every request waits a millisecond as on a
// share: every entry of a tree of a few thousand gets the mask, the outcome counts each once,
// the journal holds every change, each folder's after everything beneath it, and the undo gives
// every entry back. Stop ends every worker's changes, and what was changed is what is told.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "attrib/attribute_pass.h"
#include "attrib/journal_format.h"
#include "attrib/journal_store.h"
#include "attrib/journal_undo.h"
#include "attrib/parallel_pass.h"
#include "platform/fs/posix_directory.h"
#include "tests/platform/fs/posix_fs_test_support.h"
#include "tests/platform/fs/posix_slowfs_mount.h"
#include "journal_paths.h"
#include "recording_host.h"
#include "silent_undo.h"

namespace lumaveil::attrib {
namespace {

using fs::testing::AttributesOf;
using fs::testing::ScratchFolder;
using fs::testing::SetAttributes;
using fs::testing::SlowFsMount;
using fs::testing::WriteFile;
using testing::RecordingHost;
using testing::SilentUndo;

constexpr std::uint32_t kDos = 0x27;
constexpr std::uint32_t kBefore = 0x06;  // Hidden and System, as a virus leaves them
constexpr int kFanOut = 6;
constexpr int kFilesPerFolder = 55;

// The entries below the target by path ("a0/b1/f3"), with whether each is a folder.
using Tree = std::map<std::string, bool>;

// Six folders with six folders each, 55 files in each of the 36 deepest, a file and a link in
// the target: 2,024 entries, every one but the link Hidden and System.
Tree MakeTree(const std::string& root) {
  Tree tree;
  for (int a = 0; a < kFanOut; ++a) {
    const std::string first = "a" + std::to_string(a);
    EXPECT_EQ(mkdir((root + "/" + first).c_str(), 0755), 0);
    tree[first] = true;
    for (int b = 0; b < kFanOut; ++b) {
      const std::string second = first + "/b" + std::to_string(b);
      EXPECT_EQ(mkdir((root + "/" + second).c_str(), 0755), 0);
      tree[second] = true;
      for (int f = 0; f < kFilesPerFolder; ++f) {
        const std::string file = second + "/f" + std::to_string(f);
        EXPECT_TRUE(WriteFile(root + "/" + file, "data"));
        tree[file] = false;
      }
    }
  }
  EXPECT_TRUE(WriteFile(root + "/top", "data"));
  tree["top"] = false;
  EXPECT_EQ(symlink("/etc", (root + "/link").c_str()), 0);
  for (const auto& [path, isFolder] : tree) {
    const std::size_t slash = path.rfind('/');
    auto folder = fs::OpenNativeDirectory(
        slash == std::string::npos ? root : root + "/" + path.substr(0, slash)).folder;
    EXPECT_TRUE(folder && SetAttributes(*folder, path.substr(slash + 1), kBefore)) << path;
  }
  return tree;
}

std::uint32_t DosBitsOf(const std::string& root, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  auto folder = fs::OpenNativeDirectory(
      slash == std::string::npos ? root : root + "/" + path.substr(0, slash)).folder;
  const auto bits = folder ? AttributesOf(*folder, path.substr(slash + 1)) : std::nullopt;
  return bits.value_or(0xFFFFFFFF) & kDos;
}

// What a pass told its observer, from whichever worker.
class CountingObserver : public PassObserver {
 public:
  bool BeforeWrite(const EntryPlace&, bool, const fs::EntryAttributes&, std::uint32_t) override {
    return true;
  }
  void EntryDone(const EntryPlace& place, bool, const fs::AttributeChange& change,
                 std::uint32_t) override {
    std::lock_guard lock(mutex_);
    std::string path;
    for (const PlaceFolder& folder : place.folders) path += folder.name + "/";
    if (change.result == fs::AttributeChange::Result::kChanged) changed.insert(path + place.name);
  }
  void ListingFailed(const EntryPlace&, const fs::Error&) override {}

  std::set<std::string> changed;

 private:
  std::mutex mutex_;
};

class PooledPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    source_ = scratch_ / "source";
    ASSERT_EQ(mkdir(source_.c_str(), 0755), 0);
    tree_ = MakeTree(source_);
  }
  // Mounts the source with a millisecond per request; false when the test cannot go on.
  bool Mount() {
    mount_ = std::make_unique<SlowFsMount>(source_, fs::testing::SlowFsOptions{
                                                        .latencyMs = 1, .failingListings = {}});
    skip_ = mount_->SkipReason();
    if (skip_.empty()) {
      EXPECT_TRUE(mount_->Mounted()) << mount_->Problem();
    }
    return skip_.empty() && mount_->Mounted();
  }
  // Sixteen workers on the mount, as a share gets them.
  PassOutcome ScanWithWorkers(PassObserver* observer) {
    PassInputs inputs = testing::InputsFrom(
        host_, fs::OpenNativeDirectory(mount_->MountPoint()).folder, "X:\\S");
    inputs.observer = observer;
    inputs.workers = 16;
    return ScanFolder(std::move(inputs), host_, count_);
  }

  ScratchFolder scratch_;
  std::string source_;
  Tree tree_;
  std::unique_ptr<SlowFsMount> mount_;
  std::string skip_;
  std::vector<std::string> log_;
  RecordingHost host_{log_};
  std::unique_ptr<fs::FileSystem> file_system_ = fs::CreateFileSystem();
  std::int32_t count_ = 0;
};

// slowfs serves many requests at once, as a share does: a pass there gets many workers.
TEST_F(PooledPassTest, ManyWorkersWhereManyRequestsAreServedAtOnce) {
  if (!Mount()) {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    return;
  }
  const std::unique_ptr<fs::Directory> folder =
      fs::OpenNativeDirectory(mount_->MountPoint()).folder;
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->RequestsAreRoundTrips());
  EXPECT_FALSE(folder->RequestsAreServedOneAtATime());
  EXPECT_GE(WorkersFor(*folder), 16);
}

TEST_F(PooledPassTest, EveryEntryJournaledBottomUpAndUndone) {
  if (!Mount()) {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    return;
  }
  host_.ticked = {true, false, false, false};
  const JournalStore store(scratch_ / "journal");
  auto writer = store.BeginOnNative(mount_->MountPoint());
  const PassOutcome outcome = ScanWithWorkers(writer.get());
  writer->Finish();

  const std::uint64_t files = kFanOut * kFanOut * kFilesPerFolder + 1;
  const std::uint64_t folders = kFanOut + kFanOut * kFanOut;
  EXPECT_EQ(outcome.files.changed, files);
  EXPECT_EQ(outcome.files.leftAlone, 1u) << "the link";
  EXPECT_EQ(outcome.folders.changed, folders);
  EXPECT_EQ(outcome.files.failed + outcome.folders.failed + outcome.failedListings, 0u);
  EXPECT_EQ(outcome.files.alreadyRight + outcome.folders.alreadyRight, 0u);
  EXPECT_TRUE(outcome.AllRight());
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(count_, static_cast<std::int32_t>(files + 1)) << "every file and the link";
  EXPECT_EQ(host_.valueLabel, ": " + std::to_string(files + 1));
  for (const auto& entry : tree_) {
    EXPECT_EQ(DosBitsOf(source_, entry.first), 0x20u) << entry.first;
  }

  const std::optional<JournalContents> journal = testing::ReadJournal(*writer->Path());
  ASSERT_TRUE(journal);
  const std::vector<std::string> paths = testing::JournalPaths(*journal);
  ASSERT_EQ(paths.size(), files + folders);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const JournalRecord& record = journal->records[i];
    EXPECT_EQ(record.before.bits & kDos, kBefore) << paths[i];
    EXPECT_EQ(record.mask, 0x20u) << paths[i];
    EXPECT_EQ(record.isFolder, tree_.at(paths[i])) << paths[i];
  }
  testing::ExpectBottomUp(paths);

  SilentUndo silent;
  const UndoOutcome undo = UndoJournal(*writer->Path(), *file_system_, silent);
  EXPECT_EQ(undo.status, UndoStatus::kDone);
  EXPECT_EQ(undo.restored, files + folders);
  for (const auto& entry : tree_) {
    EXPECT_EQ(DosBitsOf(source_, entry.first), kBefore) << entry.first;
  }
}

TEST_F(PooledPassTest, StopEndsEveryWorkerAndWhatChangedIsWhatIsTold) {
  if (!Mount()) {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    return;
  }
  host_.ticked = {true, false, false, false};
  host_.onEvents = [&] {
    if (count_ >= 200) host_.stopRequested = true;
  };
  CountingObserver observer;
  const PassOutcome outcome = ScanWithWorkers(&observer);

  EXPECT_TRUE(outcome.stopped);
  std::set<std::string> changedOnDisk;
  for (const auto& entry : tree_) {
    if (DosBitsOf(source_, entry.first) & 0x20u) changedOnDisk.insert(entry.first);
  }
  EXPECT_LT(changedOnDisk.size(), tree_.size() - 1) << "Stop ended the pass early";
  EXPECT_EQ(observer.changed, changedOnDisk);
  EXPECT_EQ(outcome.files.changed + outcome.folders.changed, changedOnDisk.size());
}

}  // namespace
}  // namespace lumaveil::attrib
