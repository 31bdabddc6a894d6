#include "attrib/parallel_pass.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "attrib/attempt.h"
#include "attrib/folder_chain.h"
#include "attrib/folder_walk.h"
#include "attrib/shared_folder.h"

namespace lumaveil::attrib {

namespace {

constexpr std::int32_t kLargestCount = 2147483647;
// Requests in flight where each costs a round trip (measured with bench/pass_bench on slowfs).
constexpr int kRoundTripWorkers = 32;
// How often the calling thread shows progress and asks for Stop while the workers run: well
// within the tenth of a second in which Stop must take effect.
constexpr std::chrono::milliseconds kHostTurn{20};

// What the workers report for the window, and the Stop they obey; shown and raised by the
// calling thread.
class SharedProgress {
 public:
  void Counted(std::string_view folder, std::string_view name) {
    ++count_;
    // The label shows one recent file, not every one: a worker only leaves its file when the
    // last one left has been shown.
    if (!fresh_.load(std::memory_order_relaxed) && mutex_.try_lock()) {
      latest_folder_.assign(folder);
      latest_name_.assign(name);
      fresh_ = true;
      mutex_.unlock();
    }
  }
  std::uint64_t Count() const { return count_; }
  // The file left since the last call, if any.
  bool TakeLatest(std::string& folder, std::string& name) {
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    folder.swap(latest_folder_);
    name.swap(latest_name_);
    fresh_ = false;
    return true;
  }
  void RaiseStop() { stop_ = true; }
  bool StopRaised() const { return stop_; }

 private:
  std::atomic<std::uint64_t> count_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> fresh_{false};
  std::mutex mutex_;
  std::string latest_folder_, latest_name_;
};

// The window as a worker's walk sees it: labels and Stop through the shared progress, no
// events of its own.
class WorkerHost : public PassHost {
 public:
  explicit WorkerHost(SharedProgress& progress) : progress_(progress) {}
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

// Every worker's share of the pass.
struct WorkerState {
  PassOutcome outcome;
  std::int32_t count = 0;  // unused: the shared progress counts
};

class Pool : public HandOn {
 public:
  Pool(const PoolSetup& setup, const std::string& targetLabel, SharedProgress& progress,
       PassObserver* observer)
      : workers_(setup.workers),
        mask_(setup.mask), chain_budget_(ChainBudget(setup.handleBudget, setup.workers)),
        handed_budget_(setup.handleBudget - 1 - chain_budget_ * setup.workers),
        target_label_(targetLabel), progress_(progress), observer_(observer) {}

  // The handles each worker's chain holds at most: it also reaches a shared folder again, two
  // handles at a time, once its walk is over.
  static std::size_t ChainBudget(std::size_t handleBudget, int workers) {
    return std::max<std::size_t>(2, (handleBudget - 1) / 2 / static_cast<std::size_t>(workers));
  }

  void Start(std::shared_ptr<SharedFolder> target) {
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

  bool Wanted() override {
    return waiting_count_.load(std::memory_order_relaxed) < workers_ &&
           handed_handles_.load(std::memory_order_relaxed) < handed_budget_;
  }

  // Gives a sub-folder to the pool when a worker wants work and the handles allow.
  bool Take(const std::shared_ptr<SharedFolder>& parent, fs::Directory& folder,
            const fs::DirEntry& entry) override {
    {
      std::lock_guard lock(mutex_);
      if (waiting_.size() >= static_cast<std::size_t>(workers_) ||
          handed_handles_ >= handed_budget_) {
        return false;
      }
      ++handed_handles_;  // held for the handle before it is opened
    }
    std::shared_ptr<SharedFolder> handed;
    Attempt([&] {
      fs::OpenedDirectory opened = folder.OpenFolder(entry.name);
      // The walk meets the same failure and reports it; a folder that cannot say which it is
      // could not be reached again.
      const std::optional<fs::FolderIdentity> identity =
          opened.folder ? opened.folder->Identity() : std::nullopt;
      if (!identity) return;
      handed = std::make_shared<SharedFolder>();
      handed->parent = parent;
      handed->entry = entry;
      handed->id = ++last_folder_id_;
      handed->identity = *identity;
      handed->handle = std::move(opened.folder);
    });
    std::unique_lock lock(mutex_);
    if (!handed) {
      --handed_handles_;
      return false;
    }
    try {
      waiting_.push_back(handed);
    } catch (const std::bad_alloc&) {
      --handed_handles_;
      return false;
    }
    ++waiting_count_;
    // Counted only once queued, so that a failure on the way leaves the parent to finish.
    ++parent->unfinished;
    lock.unlock();
    wake_.notify_one();
    return true;
  }

 private:
  void Work(WorkerState& state) {
    WorkerHost host(progress_);
    for (std::shared_ptr<SharedFolder> folder = Next(); folder; folder = Next()) {
      if (!Stopped(state)) WalkHanded(folder, host, state);
      Finished(std::move(folder), host, state);
      Walked();
    }
  }

  // A worker's walk from the shared folder `at`, reached through `chain`.
  WalkSetup SetupAt(SharedFolder& at, FolderChain& chain, WorkerHost& host, WorkerState& state,
                    std::shared_ptr<SharedFolder> root, HandOn* handOn) {
    return {.host = host,
            .observer = observer_,
            .mask = mask_,
            .chain = chain,
            .count = state.count,
            .outcome = state.outcome,
            .position = PositionOf(at, target_label_),
            .lastFolderId = last_folder_id_,
            .root = std::move(root),
            .handOn = handOn,
            .stopEndsChanges = true};
  }

  void WalkHanded(const std::shared_ptr<SharedFolder>& folder, WorkerHost& host,
                  WorkerState& state) {
    try {
      FolderChain chain(Reach(*folder), chain_budget_);
      Walk(SetupAt(*folder, chain, host, state, folder, this)).Run();
    } catch (const std::bad_alloc&) {
      // What was changed so far stays changed, and the outcome counts it.
    }
  }

  // One more thing at or below `folder` is done; when it was the last, the folder gets its
  // attributes (relative to its parent), and so on upwards.
  void Finished(std::shared_ptr<SharedFolder> folder, WorkerHost& host, WorkerState& state) {
    while (folder && --folder->unfinished == 0) {
      std::shared_ptr<SharedFolder> parent = std::move(folder->parent);
      if (folder->handle && parent) {
        folder->handle.reset();
        --handed_handles_;
      }
      if (parent && !Stopped(state)) {
        try {
          FolderChain chain(Reach(*parent), 2);
          Walk(SetupAt(*parent, chain, host, state, nullptr, nullptr))
              .ChangeWalkedFolder(folder->entry);
        } catch (const std::bad_alloc&) {
        }
      }
      folder = std::move(parent);
    }
  }

  // Whether Stop ends the work still to do here; the outcome then says the pass was stopped.
  bool Stopped(WorkerState& state) {
    if (!progress_.StopRaised()) return false;
    state.outcome.stopped = true;
    return true;
  }

  std::shared_ptr<SharedFolder> Next() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return !waiting_.empty() || walking_ == 0; });
    if (waiting_.empty()) return nullptr;
    // The last folder handed on first: the walk stays deep rather than wide, so few wait open.
    std::shared_ptr<SharedFolder> folder = std::move(waiting_.back());
    waiting_.pop_back();
    --waiting_count_;
    ++walking_;
    return folder;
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
  const std::uint32_t mask_;
  const std::size_t chain_budget_;   // each worker's chain
  const std::size_t handed_budget_;  // the folders handed on, held open until finished
  const std::string& target_label_;
  SharedProgress& progress_;
  PassObserver* observer_;
  std::atomic<std::uint64_t> last_folder_id_{0};

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<SharedFolder>> waiting_;
  std::atomic<int> waiting_count_{0};  // waiting_'s size, for a glance without the lock
  std::atomic<std::size_t> handed_handles_{0};
  int walking_ = 0;
  bool over_ = false;
  std::vector<WorkerState> states_;
  std::vector<std::thread> threads_;
};

}  // namespace

int WorkersWithin(std::size_t handleBudget, int workers) {
  // The target, two for each worker's chain and one for a folder handed on.
  const std::size_t most = handleBudget < 4 ? 1 : (handleBudget - 2) / 2;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(workers), most));
}

int WorkersFor(fs::Directory& target) {
  bool oneAtATime = false;
  Attempt([&] { oneAtATime = target.RequestsAreServedOneAtATime(); });
  if (oneAtATime) return 1;
  bool roundTrips = false;
  Attempt([&] { roundTrips = target.RequestsAreRoundTrips(); });
  if (roundTrips) return kRoundTripWorkers;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

PassOutcome RunPooledPass(std::unique_ptr<fs::Directory> target, const std::string& label,
                          const PoolSetup& setup, std::int32_t& FileCount) {
  SharedProgress progress;
  std::optional<OneAtATimeObserver> observer;
  if (setup.observer) observer.emplace(*setup.observer);
  Pool pool(setup, label, progress, observer ? &*observer : nullptr);

  auto root = std::make_shared<SharedFolder>();
  root->handle = std::move(target);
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
  const auto turn = [&] {
    show();
    Attempt([&] { setup.host.PumpEvents(); });
    bool raised = false;
    Attempt([&] { raised = setup.host.StopRequested(); });
    if (raised) progress.RaiseStop();
  };
  // The window's turn comes first, as soon as the pass begins: a Stop already waiting there
  // ends the pass before anything is changed.
  turn();
  pool.Start(std::move(root));
  pool.Join(turn);
  show();
  // Stopped only where Stop left work undone: one seen after the last change changed nothing.
  PassOutcome outcome = pool.Outcome();
  outcome.targetOpened = true;
  return outcome;
}

}  // namespace lumaveil::attrib
