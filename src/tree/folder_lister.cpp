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

std::optional<std::vector<fs::Folder>> FolderLister::Take(Clock::time_point until) {
  std::unique_lock lock(mutex_);
  const auto ready = [this] { return !done_.empty(); };
  if (until == Clock::time_point::max()) {
    changed_.wait(lock, ready);
  } else if (!changed_.wait_until(lock, until, ready)) {
    return std::nullopt;
  }
  const bool was_full = done_.size() == kListingsAhead;
  std::vector<fs::Folder> listing = std::move(done_.front());
  done_.pop_front();
  lock.unlock();
  if (was_full) changed_.notify_all();  // room for the next listing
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
