// The folder tree's handlers: fill the tree with the drives at start-up, keep it one level
// ahead of the user on each expansion, switch folder pictures, and check a clicked folder.
//
// An expansion can mean a listing for each of 100,000 children, so it is done in turns: the
// handler itself does what the user sees at once (picture, path box) and queues the rest; the
// listings run on the lister's thread, and ContinueExpanding adds what they found a slice at
// a time while the window's events run in between. Expansions are worked through in the order
// they came, so the tree ends up as if each had run to its end inside its handler.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/fs/file_system.h"
#include "tree/error_reporter.h"
#include "tree/folder_lister.h"
#include "tree/path_box.h"
#include "tree/tree_view.h"

namespace lumaveil::tree {

// The folder a node stands for: its key with a separator appended ("C:" -> "C:\").
std::string NodeFolderPath(const std::string& key);

class FolderTree {
 public:
  using Clock = std::chrono::steady_clock;

  // `file_system` takes the expansions' listings from a thread of their own.
  FolderTree(fs::FolderBrowser& file_system, TreeView& view, PathBox& path_box,
             ErrorReporter& reporter)
      : fs_(file_system), view_(view), path_box_(path_box), reporter_(reporter) {}

  // One top-level node per drive in drive-letter order; under each ready drive, its root's
  // folders. A drive whose root cannot be listed keeps no children; nothing here throws.
  void Form_Load();

  // The node `key` was opened: open-folder picture and its folder into the path box at once;
  // the sub-folders of each of its children are queued to be added by ContinueExpanding.
  // Every step that fails is skipped silently.
  void tvFolders_Expand(const std::string& key);

  // Adds what the queued expansions' listings found, one node at a time, until they are done,
  // `until` has passed (checked after each step) or the next listing is not made yet: a turn
  // never waits for the lister. Clock::time_point::max() waits for every listing and so does
  // all the work. True while work remains.
  bool ContinueExpanding(Clock::time_point until);
  bool Expanding() const { return !pending_.empty(); }
  // Whether the last turn ended on a listing the lister has not made yet: the next is worth
  // taking only once the lister has had a moment.
  bool AwaitsListing() const { return awaits_listing_; }

  // The node `key` was closed: back to the closed-folder picture. Nothing else changes.
  void tvFolders_Collapse(const std::string& key);

  // The node `key` was clicked: read its folder's file list; report a failure to the user.
  void tvFolders_NodeClick(const std::string& key);

 private:
  // What is left of one expansion: its folder's children, each listing taken in turn and its
  // sub-folders added one by one. Its listings are asked for once it is the oldest, so that
  // the lister hands them back in the order they are taken.
  struct Expansion {
    fs::Folder folder;
    bool asked = false;
    bool listed = false;
    std::vector<fs::Folder> children;
    std::size_t next_child = 0;
    std::vector<fs::Folder> grandchildren;  // of children[next_child - 1]
    std::size_t next_grandchild = 0;
  };
  enum class Stepped { kOn, kWaiting, kDone };

  void AddRootFolders(const fs::Drive& drive);
  // One listing taken (waited for when `wait`) or one node added.
  Stepped Step(Expansion& expansion, bool wait);
  std::optional<std::vector<fs::Folder>> TakeListing(bool wait);

  fs::FolderBrowser& fs_;
  TreeView& view_;
  PathBox& path_box_;
  ErrorReporter& reporter_;
  std::deque<Expansion> pending_;
  std::unique_ptr<FolderLister> lister_;  // made at the first expansion
  bool awaits_listing_ = false;
};

}  // namespace lumaveil::tree
