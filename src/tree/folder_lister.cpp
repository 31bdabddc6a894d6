#include "tree/folder_lister.h"

#include <iterator>
#include <new>

#include "common/run_time_error.h"

namespace lumaveil::tree {

namespace {

// Far enough ahead to keep the adds fed, near enough that the listings of a folder's many
// children do not pile up in memory.
constexpr std::size_t kListingsAhead = 1024;
// Listings handed over together: waking the window's thread for each of 100,000 small listings
// costs more than making them, most of all on a busy machine.
constexpr std::size_t kListingsTogether = 32;

}  // namespace

FolderLister::FolderLister(fs::FolderBrowser& file_system)
    : fs_(file_system), thread_([this] { Run(); }) {}

FolderLister::~FolderLister() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void FolderLister::Ask(std::vector<fs::Folder> folders) {
  {
    std::lock_guard lock(mutex_);
    asked_.insert(asked_.end(), std::make_move_iterator(folders.begin()),
                  std::make_move_iterator(folders.end()));
  }
  changed_.notify_all();
}

std::optional<std::vector<fs::Folder>> FolderLister::TakeReady() {
  if (taken_.empty()) {
    // A lock that cannot be had at once is the lister's, for a moment: the next turn finds the
    // listing instead of this one waiting for it.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return std::nullopt;
    Collect(lock);
  }
  if (taken_.empty()) return std::nullopt;
  return Next();
}

std::vector<fs::Folder> FolderLister::Take() {
  if (taken_.empty()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !done_.empty(); });
    Collect(lock);
  }
  return Next();
}

void FolderLister::Collect(std::unique_lock<std::mutex>& lock) {
  const bool was_full = done_.size() >= kListingsAhead;
  taken_.swap(done_);
  lock.unlock();
  if (was_full) changed_.notify_all();  // room for the next listings
}

std::vector<fs::Folder> FolderLister::Next() {
  std::vector<fs::Folder> listing = std::move(taken_.front());
  taken_.pop_front();
  return listing;
}

void FolderLister::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] {
      return ending_ || (!asked_.empty() && done_.size() < kListingsAhead);
    });
    if (ending_) return;
    const fs::Folder folder = std::move(asked_.front());
    asked_.pop_front();
    lock.unlock();
    std::vector<fs::Folder> listing;
    try {
      listing = fs_.SubFolders(folder);
    } catch (const RunTimeError&) {
    } catch (const std::bad_alloc&) {
    }
    lock.lock();
    done_.push_back(std::move(listing));
    if (done_.size() >= kListingsTogether || asked_.empty()) changed_.notify_all();
  }
}

}  // namespace lumaveil::tree
