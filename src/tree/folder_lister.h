// Lists folders on a thread of its own, so that a listing of 100,000 entries, or a share that
// is slow to answer, never holds up the window. Listings are made in the order asked and handed
// back in that order; a folder that cannot be listed gives an empty list, as the tree treats
// it. The thread stays at most a few listings ahead of what has been taken. Everything but the
// constructor runs on the one thread that asks and takes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/fs/file_system.h"

namespace lumaveil::tree {

class FolderLister {
 public:
  // `file_system` must outlive the lister and take SubFolders calls from another thread.
  explicit FolderLister(fs::FolderBrowser& file_system);
  // Waits for the listing under way, if any; the rest are dropped.
  ~FolderLister();
  FolderLister(const FolderLister&) = delete;
  FolderLister& operator=(const FolderLister&) = delete;

  // Queues the listings of `folders`, in their order.
  void Ask(std::vector<fs::Folder> folders);
  // The oldest listing not yet taken, if it is made; never waits.
  std::optional<std::vector<fs::Folder>> TakeReady();
  // The oldest listing not yet taken, waited for as long as it takes.
  std::vector<fs::Folder> Take();

 private:
  void Run();
  // Hands every listing made so far over to `taken_`, which is empty; the caller holds `lock`
  // and this releases it.
  void Collect(std::unique_lock<std::mutex>& lock);
  std::vector<fs::Folder> Next();

  fs::FolderBrowser& fs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<fs::Folder> asked_;
  std::deque<std::vector<fs::Folder>> done_;
  // Listings handed over and not yet taken: the asking thread's alone, so that a take needs the
  // lock only once for all the listings made since the last hand-over.
  std::deque<std::vector<fs::Folder>> taken_;
  bool ending_ = false;
  std::thread thread_;  // last: it starts once everything it uses is there
};

}  // namespace lumaveil::tree
