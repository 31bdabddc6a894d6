// The pass with workers over the in-memory file system: a folder met at any depth goes to a free
// worker, a folder is given its attributes after everything beneath it by whichever worker
// finishes last there, reached again by identity, and the handles stay within the budget.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "attrib/attribute_pass.h"
#include "fake_file_system.h"
#include "recording_host.h"

namespace lumaveil::attrib {
namespace {

using testing::FakeFileSystem;
using testing::FakeNode;
using testing::RecordingHost;

constexpr char kDeep[] = "T/d1/d2/d3/d4";

// A signal one worker raises and another waits for. The wait gives up after ten seconds only so
// that a pass that never raises it fails instead of hanging.
class Signal {
 public:
  void Raise() {
    std::lock_guard lock(mutex_);
    raised_ = true;
    cv_.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool raised_ = false;
};

// Raises `signal` once the entry named `name` is done.
class EntryWatch : public PassObserver {
 public:
  EntryWatch(const std::string& name, Signal& signal) : name_(name), signal_(signal) {}
  bool BeforeWrite(const EntryPlace&, bool, const fs::EntryAttributes&, std::uint32_t) override {
    return true;
  }
  void EntryDone(const EntryPlace& place, bool, const fs::AttributeChange&,
                 std::uint32_t) override {
    std::string path;
    for (const PlaceFolder& folder : place.folders) path += fs::DisplayText(folder.name) + "/";
    places.push_back(path + fs::DisplayText(place.name));
    if (places.back() == name_) signal_.Raise();
  }
  void ListingFailed(const EntryPlace&, const fs::Error&) override {}

  std::vector<std::string> places;  // below the target, in the order they were done

 private:
  std::string name_;
  Signal& signal_;
};

class WorkersPassTest : public ::testing::Test {
 protected:
  // A chain of four single folders, each with a file, then two sub-folders x and y with a file
  // and a folder each: only the deepest folder has two sub-folders to share.
  void BuildTree() {
    fs_.AddFolder("T");
    std::string path = "T";
    for (const char* level : {"d1", "d2", "d3", "d4"}) {
      path += std::string("/") + level;
      fs_.AddFolder(path, 6);
      fs_.AddFile(path + "/f", 6);
    }
    for (const char* sub : {"x", "y"}) {
      const std::string folder = path + "/" + sub;
      fs_.AddFolder(folder, 6);
      fs_.AddFile(folder + "/f", 6);
      fs_.AddFolder(folder + "/e", 6);
    }
  }
  // Holds the listing of `folder` until `signal` is raised; `waited` says whether it was.
  void HoldListing(const std::string& folder, Signal& signal, bool& waited) {
    fs_.OnList([this, folder, &signal, &waited](const FakeNode& node) {
      if (node.path == folder) waited = signal.Wait();
      if (on_held_ && node.path == folder) on_held_();
    });
  }
  PassOutcome Scan(int workers, PassObserver* observer = nullptr) {
    PassInputs inputs;
    inputs.folder = fs_.OpenDirectory("C:\\T").folder;
    inputs.label = "C:\\T";
    inputs.mask = 0x20;
    inputs.observer = observer;
    inputs.workers = workers;
    return ScanFolder(std::move(inputs), host_, count_);
  }
  // Whether every folder's own change comes after every change beneath it.
  void ExpectBottomUp() const {
    std::map<std::string, std::size_t> setAt;
    for (std::size_t i = 0; i < fs_.Log().size(); ++i) {
      const std::string& line = fs_.Log()[i];
      if (line.rfind("set ", 0) == 0) setAt[line.substr(4, line.rfind(' ') - 4)] = i;
    }
    for (const auto& [path, at] : setAt) {
      const std::size_t slash = path.rfind('/');
      const std::string parent = path.substr(0, slash);
      if (setAt.count(parent)) {
        EXPECT_LT(at, setAt.at(parent)) << path;
      }
    }
  }

  FakeFileSystem fs_;
  std::vector<std::string> host_log_;  // the host is called on the pass's own thread only
  RecordingHost host_{host_log_};
  std::int32_t count_ = 0;
  std::function<void()> on_held_;
};

TEST_F(WorkersPassTest, AFolderMetDeepInAWalkGoesToAFreeWorker) {
  BuildTree();
  Signal yListed;
  bool waited = false;
  HoldListing(std::string(kDeep) + "/x", yListed, waited);
  fs_.OnOpenFolder([&](FakeNode& parent, const fs::NativeName& name) {
    if (parent.path == kDeep && name == testing::Native("y")) yListed.Raise();
  });

  const PassOutcome outcome = Scan(4);

  // With one walk for the whole tree, x would be listed before y was entered.
  EXPECT_TRUE(waited) << "x and y were walked at once";
  EXPECT_EQ(outcome.files.changed, 6u);
  EXPECT_EQ(outcome.folders.changed, 8u);
  EXPECT_TRUE(outcome.AllRight());
  EXPECT_EQ(count_, 6);
  ExpectBottomUp();
  EXPECT_EQ(fs_.HandlesOpen(), 0);
}

TEST_F(WorkersPassTest, AFolderIsFinishedByTheWorkerThatFinishesLastBeneathIt) {
  BuildTree();
  // x waits until the walk that handed it on is past y: d4 to d1 are then left to x's worker.
  Signal yDone;
  bool waited = false;
  HoldListing(std::string(kDeep) + "/x", yDone, waited);
  EntryWatch watch("d1/d2/d3/d4/y", yDone);

  const PassOutcome outcome = Scan(4, &watch);

  EXPECT_TRUE(waited);
  EXPECT_EQ(outcome.folders.changed, 8u);
  EXPECT_TRUE(outcome.AllRight());
  ExpectBottomUp();
  for (const char* path : {"T/d1", "T/d1/d2", "T/d1/d2/d3", "T/d1/d2/d3/d4", "T/d1/d2/d3/d4/x"}) {
    EXPECT_EQ(fs_.Attributes(path), 0x20u) << path;
  }
  // The places the observer hears name each folder as the walk did.
  ASSERT_GE(watch.places.size(), 4u);
  EXPECT_EQ(watch.places.back(), "d1");
  EXPECT_EQ(watch.places[watch.places.size() - 2], "d1/d2");
}

TEST_F(WorkersPassTest, AFolderReplacedBeforeItIsReachedAgainIsNotEntered) {
  BuildTree();
  // Outside the target, shaped like the part of it that x's worker reaches again.
  fs_.AddFolder("O");
  fs_.AddFolder("O/d3", 2);
  fs_.AddFolder("O/d3/d4", 2);
  fs_.AddFolder("O/d3/d4/x", 2);
  Signal yDone;
  bool waited = false;
  HoldListing(std::string(kDeep) + "/x", yDone, waited);
  // Once the walk has left them, d2 is replaced by the outside folder.
  on_held_ = [&] {
    std::shared_ptr<FakeNode> outside = fs_.Find("O");
    for (auto& [name, child] : fs_.Find("T/d1")->children) {
      if (name == testing::Native("d2")) child = outside;
    }
  };
  EntryWatch watch("d1/d2/d3/d4/y", yDone);

  const PassOutcome outcome = Scan(4, &watch);

  EXPECT_TRUE(waited);
  for (const std::string& line : fs_.Log()) {
    EXPECT_EQ(line.rfind("set O/", 0), std::string::npos) << line;
  }
  EXPECT_EQ(fs_.Attributes("O/d3/d4/x"), 2u);
  EXPECT_EQ(outcome.folders.failed, 3u) << "x, d4 and d3 cannot be reached to be changed";
  EXPECT_FALSE(outcome.AllRight());
}

// Three folders of three files below T, and nothing else: until a listing below T is done,
// nothing can be changed.
void BuildFoldersOnly(FakeFileSystem& fs) {
  fs.AddFolder("T");
  for (const char* folder : {"T/a", "T/b", "T/c"}) {
    fs.AddFolder(folder, 6);
    for (const char* file : {"/1", "/2", "/3"}) fs.AddFile(folder + std::string(file), 6);
  }
}

TEST_F(WorkersPassTest, TheWindowHasItsTurnsWhileEveryWorkerWaits) {
  BuildFoldersOnly(fs_);
  // Every listing below T waits for the window's third turn: the window is not held up by the
  // workers' requests, however long they take.
  Signal thirdTurn;
  host_.onEvents = [&] {
    if (host_.eventRuns == 3) thirdTurn.Raise();
  };
  bool waited = true;
  std::mutex waitedMutex;
  fs_.OnList([&](const FakeNode& node) {
    if (node.path == "T") return;
    const bool raised = thirdTurn.Wait();
    std::lock_guard lock(waitedMutex);
    waited = waited && raised;
  });

  const PassOutcome outcome = Scan(4);

  EXPECT_TRUE(waited);
  EXPECT_TRUE(outcome.AllRight());
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(count_, 9);
  EXPECT_EQ(host_.valueLabel, ": 9");
}

TEST_F(WorkersPassTest, OnceStopIsSeenNoWorkerChangesAnything) {
  BuildFoldersOnly(fs_);
  // Stop is clicked in the window's first turn after the pass began; the listings below T are
  // held until the turn after it, by when every worker has been told.
  Signal told;
  host_.onEvents = [&] {
    if (host_.eventRuns == 2) host_.stopRequested = true;
    if (host_.eventRuns == 3) told.Raise();
  };
  fs_.OnList([&](const FakeNode& node) {
    if (node.path != "T") told.Wait();
  });

  const PassOutcome outcome = Scan(4);

  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.files.changed + outcome.folders.changed, 0u);
  for (const std::string& line : fs_.Log()) EXPECT_NE(line.rfind("set ", 0), 0u) << line;
}

TEST_F(WorkersPassTest, AStopWaitingAsThePassBeginsEndsItBeforeAnyListing) {
  BuildFoldersOnly(fs_);
  host_.stopRequested = true;

  const PassOutcome outcome = Scan(4);

  EXPECT_TRUE(outcome.stopped);
  EXPECT_TRUE(fs_.Log().empty());
  EXPECT_EQ(count_, 0);
}

// A folder with a file and `fanOut` sub-folders, `levels` deep, below `path`; below each of the
// deepest hangs a chain of `chain` folders, each with a file and an empty side folder: far
// deeper than any budget, and walked by several workers at once.
void BuildBranchedTree(FakeFileSystem& fs, const std::string& path, int levels, int fanOut,
                       int chain) {
  fs.AddFile(path + "/f", 6);
  if (levels == 0) {
    std::shared_ptr<FakeNode> folder = fs.Find(path);
    for (int level = 0; level < chain; ++level) {
      FakeFileSystem::AddChild(*folder, "g", fs::EntryKind::File)->attributes = 6;
      FakeFileSystem::AddChild(*folder, "side", fs::EntryKind::Folder)->attributes = 6;
      folder = FakeFileSystem::AddChild(*folder, "d", fs::EntryKind::Folder);
      folder->attributes = 6;
    }
    return;
  }
  for (int i = 0; i < fanOut; ++i) {
    const std::string folder = path + "/" + std::to_string(i);
    fs.AddFolder(folder, 6);
    BuildBranchedTree(fs, folder, levels - 1, fanOut, chain);
  }
}

TEST_F(WorkersPassTest, AllWorkersTogetherHoldNoMoreHandlesThanTheBudget) {
  struct Case {
    std::size_t budget;
    int workers;
  };
  for (const Case& run : {Case{8, 4}, Case{24, 32}, Case{256, 32}}) {
    SCOPED_TRACE(std::to_string(run.budget) + " handles, " + std::to_string(run.workers) +
                 " workers");
    FakeFileSystem fs;
    fs.AddFolder("T");
    BuildBranchedTree(fs, "T", 2, 4, 60);
    std::vector<std::string> log;
    RecordingHost host(log);
    PassInputs inputs;
    inputs.folder = fs.OpenDirectory("C:\\T").folder;
    inputs.label = "C:\\T";
    inputs.handleBudget = run.budget;
    inputs.workers = run.workers;
    std::int32_t count = 0;

    const PassOutcome outcome = ScanFolder(std::move(inputs), host, count);

    EXPECT_LE(fs.MostHandlesOpen(), static_cast<int>(run.budget));
    EXPECT_EQ(fs.HandlesOpen(), 0);
    EXPECT_TRUE(outcome.AllRight());
    EXPECT_EQ(outcome.files.changed, 21u + 16u * 60u);
    EXPECT_EQ(outcome.folders.changed, 20u + 16u * 60u * 2u);
  }
}

}  // namespace
}  // namespace lumaveil::attrib
