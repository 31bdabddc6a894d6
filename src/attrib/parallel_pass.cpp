#include "attrib/parallel_pass.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "attrib/attempt.h"
#include "attrib/attribute_mask.h"
#include "attrib/folder_chain.h"
#include "attrib/folder_walk.h"

namespace lumaveil::attrib {

namespace {

constexpr std::int32_t kLargestCount = 2147483647;
// Requests in flight where each costs a round trip (measured with bench/pass_bench on slowfs).
constexpr int kRoundTripWorkers = 32;
// How often the calling thread shows progress and asks for Stop while the workers run: well
// within the tenth of a second in which Stop must take effect.
constexpr std::chrono::milliseconds kHostTurn{20};

// A folder handle shared by the folder's own walk and the workers that give its handed-on
// sub-folders their attributes, lent to a FolderChain as its root. A handle is one thread's at
// a time.
class BorrowedDirectory : public fs::Directory {
 public:
  BorrowedDirectory(fs::Directory& folder, std::mutex& mutex) : folder_(folder), mutex_(mutex) {}
  fs::Listing List() override {
    std::lock_guard lock(mutex_);
    return folder_.List();
  }
  fs::OpenedDirectory OpenFolder(const fs::NativeName& name) override {
    std::lock_guard lock(mutex_);
    return folder_.OpenFolder(name);
  }
  fs::AttributeChange ChangeAttributes(const fs::NativeName& name,
                                       const fs::AttributeTarget& target,
                                       const fs::BeforeWrite& beforeWrite) override {
    std::lock_guard lock(mutex_);
    return folder_.ChangeAttributes(name, target, beforeWrite);
  }
  std::optional<fs::FolderIdentity> Identity() override {
    std::lock_guard lock(mutex_);
    return folder_.Identity();
  }
  // Without the handle's turn: reading a file by name leaves the handle as it was (see
  // Directory::ReadFile), and the decoy check reads shortcuts while the observer's turn is its,
  // which a worker changing an entry of this folder waits for with the handle held.
  fs::FileContent ReadFile(const fs::NativeName& name, std::size_t limit) override {
    return folder_.ReadFile(name, limit);
  }

 private:
  fs::Directory& folder_;
  std::mutex& mutex_;
};

// What the workers report for the window, and the Stop they obey; shown and raised by the
// calling thread.
class SharedProgress {
 public:
  explicit SharedProgress(std::uint32_t mask) : mask_(mask) {}

  std::uint32_t Mask() const { return mask_; }
  void Counted(std::string_view folder, std::string_view name) {
    ++count_;
    // The label shows one recent file, not every one: a worker only leaves its file when the
    // last one left has been shown.
    if (!fresh_.load(std::memory_order_relaxed) && mutex_.try_lock()) {
      latestFolder_.assign(folder);
      latestName_.assign(name);
      fresh_ = true;
      mutex_.unlock();
    }
  }
  std::uint64_t Count() const { return count_; }
  // The file left since the last call, if any.
  bool TakeLatest(std::string& folder, std::string& name) {
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    folder.swap(latestFolder_);
    name.swap(latestName_);
    fresh_ = false;
    return true;
  }
  void RaiseStop() { stop_ = true; }
  bool StopRaised() const { return stop_; }

 private:
  const std::uint32_t mask_;
  std::atomic<std::uint64_t> count_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> fresh_{false};
  std::mutex mutex_;
  std::string latestFolder_, latestName_;
};

// The window as a worker's walk sees it: the mask read once, labels and Stop through the
// shared progress, no events of its own.
class WorkerHost : public PassHost {
 public:
  explicit WorkerHost(SharedProgress& progress) : progress_(progress) {}
  bool IsTicked(Attribute attribute) override {
    return (progress_.Mask() & BitOf(attribute)) != 0;
  }
  void ShowCurrentFile(std::string_view folder, std::string_view name) override {
    progress_.Counted(folder, name);
  }
  void ShowFileCount(const std::string&) override {}
  void PumpEvents() override {}
  bool StopRequested() override { return progress_.StopRaised(); }

 private:
  SharedProgress& progress_;
};

// The observer, heard by one worker at a time, so journal records and report lines come whole.
class OneAtATimeObserver : public PassObserver {
 public:
  explicit OneAtATimeObserver(PassObserver& observer) : observer_(observer) {}
  bool BeforeWrite(const EntryPlace& place, bool isFolder, const fs::EntryAttributes& before,
                   std::uint32_t mask) override {
    std::lock_guard lock(mutex_);
    return observer_.BeforeWrite(place, isFolder, before, mask);
  }
  void EntryDone(const EntryPlace& place, bool isFolder, const fs::AttributeChange& change,
                 std::uint32_t mask) override {
    std::lock_guard lock(mutex_);
    observer_.EntryDone(place, isFolder, change, mask);
  }
  void ListingFailed(const EntryPlace& place, const fs::Error& error) override {
    std::lock_guard lock(mutex_);
    observer_.ListingFailed(place, error);
  }

 private:
  PassObserver& observer_;
  std::mutex mutex_;
};

// A folder walked by one worker: the target, or a sub-folder handed on. It holds its folder
// open until everything below it is done, for the sub-folders handed on from it to be given
// their attributes relative to it.
struct FolderTask {
  std::shared_ptr<FolderTask> parent;  // nullptr for the target
  fs::DirEntry entry;                  // its entry in the parent
  std::unique_ptr<fs::Directory> handle;
  std::mutex handleMutex;  // the handle is one thread's at a time
  WalkPosition position;
  // Its own walk and each sub-folder handed on from it that is not done yet.
  std::atomic<int> unfinished{1};
};

// Every worker's share of the pass.
struct WorkerState {
  PassOutcome outcome;
  std::int32_t count = 0;  // unused: the shared progress counts
};

class Pool {
 public:
  Pool(const PoolSetup& setup, SharedProgress& progress, PassObserver* observer)
      : workers_(setup.workers),
        chainBudget_(std::max<std::size_t>(2, setup.handleBudget / 2 / setup.workers)),
        taskHandleBudget_(std::max<std::size_t>(1, setup.handleBudget / 2)),
        progress_(progress), observer_(observer) {}

  void Start(std::shared_ptr<FolderTask> target) {
    taskHandles_ = 1;
    waiting_.push_back(std::move(target));
    states_.resize(static_cast<std::size_t>(workers_));
    // Every worker's walk has a target to list (see Walk::CollectAndCount).
    for (WorkerState& state : states_) state.outcome.targetOpened = true;
    for (int i = 0; i < workers_; ++i) {
      threads_.emplace_back([this, i] { Work(states_[static_cast<std::size_t>(i)]); });
    }
  }
  // Waits for the workers, giving `turn` its go every kHostTurn meanwhile.
  template <typename Turn>
  void Join(Turn&& turn) {
    std::unique_lock lock(mutex_);
    while (!over_) {
      wake_.wait_for(lock, kHostTurn, [&] { return over_; });
      lock.unlock();
      turn();
      lock.lock();
    }
    lock.unlock();
    for (std::thread& thread : threads_) thread.join();
  }
  PassOutcome Outcome() const {
    PassOutcome sum;
    for (const WorkerState& state : states_) {
      for (auto [into, from] : {std::pair{&sum.files, &state.outcome.files},
                                std::pair{&sum.folders, &state.outcome.folders}}) {
        into->changed += from->changed;
        into->alreadyRight += from->alreadyRight;
        into->failed += from->failed;
        into->leftAlone += from->leftAlone;
      }
      sum.failedListings += state.outcome.failedListings;
      sum.stopped = sum.stopped || state.outcome.stopped;
    }
    return sum;
  }

 private:
  void Work(WorkerState& state) {
    WorkerHost host(progress_);
    for (std::shared_ptr<FolderTask> task = Next(); task; task = Next()) {
      if (!progress_.StopRaised()) WalkTask(*task, host, state);
      Finished(std::move(task), host, state);
      Walked();
    }
  }

  void WalkTask(FolderTask& task, WorkerHost& host, WorkerState& state) {
    try {
      FolderChain chain(std::make_unique<BorrowedDirectory>(*task.handle, task.handleMutex), chainBudget_);
      Walk({.host = host,
            .observer = observer_,
            .chain = chain,
            .count = state.count,
            .outcome = state.outcome,
            .position = task.position,
            .lastFolderId = lastFolderId_,
            .handOff = [&](fs::Directory& parent, const fs::DirEntry& entry,
                           const WalkPosition& position) {
              return HandOn(task, parent, entry, position);
            },
            .stopEndsChanges = true})
          .Run();
    } catch (const std::bad_alloc&) {
      // What was changed so far stays changed, and the outcome counts it.
    }
  }

  // Gives a sub-folder to the pool when a worker wants work and the handles allow; false: the
  // walk that met it goes on into it itself.
  bool HandOn(FolderTask& from, fs::Directory& parent, const fs::DirEntry& entry,
              const WalkPosition& parentPosition) {
    {
      std::lock_guard lock(mutex_);
      if (waiting_.size() >= static_cast<std::size_t>(workers_) ||
          taskHandles_ >= taskHandleBudget_) {
        return false;
      }
    }
    std::unique_ptr<fs::Directory> handle = parent.OpenFolder(entry.name).folder;
    if (!handle) return false;  // the walk meets the same failure and reports it
    auto task = std::make_shared<FolderTask>();
    task->entry = entry;
    task->handle = std::move(handle);
    task->position = parentPosition;
    task->position.folders.push_back(entry.name);
    task->position.folderIds.push_back(++lastFolderId_);
    task->position.label += fs::DisplayText(entry.name);
    task->position.label += '\\';
    task->parent = Parent(from);
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(task);
      ++taskHandles_;
      // Counted only once queued, so that a failure on the way leaves `from` to finish.
      ++from.unfinished;
    }
    wake_.notify_all();
    return true;
  }

  // The shared pointer to `task` held by a sub-folder task of its own.
  std::shared_ptr<FolderTask> Parent(FolderTask& task) {
    std::lock_guard lock(mutex_);
    return owners_.at(&task);
  }

  // One more thing below `task` is done; when it was the last, the task's own folder gets its
  // attributes (relative to its parent), and so on upwards.
  void Finished(std::shared_ptr<FolderTask> task, WorkerHost& host, WorkerState& state) {
    while (task && --task->unfinished == 0) {
      task->handle.reset();
      {
        std::lock_guard lock(mutex_);
        --taskHandles_;
        owners_.erase(task.get());
      }
      std::shared_ptr<FolderTask> parent = std::move(task->parent);
      if (parent && !progress_.StopRaised()) {
        try {
          FolderChain chain(std::make_unique<BorrowedDirectory>(*parent->handle,
                                                                  parent->handleMutex), 2);
          Walk({.host = host,
                .observer = observer_,
                .chain = chain,
                .count = state.count,
                .outcome = state.outcome,
                .position = parent->position,
                .lastFolderId = lastFolderId_,
                .handOff = {},
                .stopEndsChanges = true})
              .ChangeWalkedFolder(task->entry);
        } catch (const std::bad_alloc&) {
        }
      }
      task = std::move(parent);
    }
  }

  std::shared_ptr<FolderTask> Next() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return !waiting_.empty() || walking_ == 0; });
    if (waiting_.empty()) return nullptr;
    // The last folder handed on first: the walk stays deep rather than wide, so few wait open.
    std::shared_ptr<FolderTask> task = std::move(waiting_.back());
    waiting_.pop_back();
    owners_[task.get()] = task;
    ++walking_;
    return task;
  }

  void Walked() {
    bool over = false;
    {
      std::lock_guard lock(mutex_);
      over = --walking_ == 0 && waiting_.empty();
      if (over) over_ = true;
    }
    if (over) wake_.notify_all();
  }

  const int workers_;
  const std::size_t chainBudget_;       // each worker's chain
  const std::size_t taskHandleBudget_;  // the folders held open for handed-on walks
  SharedProgress& progress_;
  PassObserver* observer_;
  std::atomic<std::uint64_t> lastFolderId_{0};

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<FolderTask>> waiting_;
  // The tasks being walked or waiting for what was handed on from them, by address.
  std::unordered_map<const FolderTask*, std::shared_ptr<FolderTask>> owners_;
  std::size_t taskHandles_ = 0;
  int walking_ = 0;
  bool over_ = false;
  std::vector<WorkerState> states_;
  std::vector<std::thread> threads_;
};

}  // namespace

int WorkersFor(fs::Directory& target) {
  bool roundTrips = false;
  Attempt([&] { roundTrips = target.RequestsAreRoundTrips(); });
  if (roundTrips) return kRoundTripWorkers;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

PassOutcome RunPooledPass(std::unique_ptr<fs::Directory> target, const std::string& label,
                          const PoolSetup& setup, std::int32_t& FileCount) {
  std::uint32_t mask = 0;
  Attempt([&] { mask = BuildAttributeMask(setup.host); });
  SharedProgress progress(mask);
  std::optional<OneAtATimeObserver> observer;
  if (setup.observer) observer.emplace(*setup.observer);
  Pool pool(setup, progress, observer ? &*observer : nullptr);

  auto root = std::make_shared<FolderTask>();
  root->handle = std::move(target);
  root->position.label = label;
  bool stopSeen = false;
  std::uint64_t shown = 0;
  std::string folder, name;
  const auto show = [&] {
    const std::uint64_t count = progress.Count();
    if (count == shown) return;
    shown = count;
    FileCount = static_cast<std::int32_t>(std::min<std::uint64_t>(count, kLargestCount));
    if (progress.TakeLatest(folder, name)) {
      Attempt([&] { setup.host.ShowCurrentFile(folder, name); });
    }
    Attempt([&] { setup.host.ShowFileCount(": " + std::to_string(FileCount)); });
  };
  pool.Start(std::move(root));
  pool.Join([&] {
    show();
    Attempt([&] { setup.host.PumpEvents(); });
    bool raised = false;
    Attempt([&] { raised = setup.host.StopRequested(); });
    if (raised && !stopSeen) {
      stopSeen = true;
      progress.RaiseStop();
    }
  });
  show();
  PassOutcome outcome = pool.Outcome();
  outcome.targetOpened = true;
  outcome.stopped = outcome.stopped || stopSeen;
  return outcome;
}

}  // namespace lumaveil::attrib
