// One walk of the pass: from a root folder down, bottom-up, counting the files and giving every
// entry beneath the root the mask, through a FolderChain. A pass with one worker is one walk
// from the target; with more, each worker walks the folders handed to it, and may hand on any
// sub-folder it meets, at any depth (see RunPooledPass).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "attrib/folder_chain.h"
#include "attrib/pass_host.h"
#include "attrib/pass_observer.h"
#include "attrib/pass_outcome.h"
#include "attrib/shared_folder.h"
#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

// Where a walk is: the folders from the target down (see EntryPlace), and the label path of
// the deepest with its trailing backslash.
struct WalkPosition {
  std::vector<PlaceFolder> folders;
  std::string label;
};

// Where a walk may hand sub-folders on to other workers. Each sub-folder the walk meets is
// offered when another sub-folder of the same folder is still to come (so that a chain of single
// folders stays with one walk).
class HandOn {
 public:
  virtual ~HandOn() = default;
  // Whether a worker would take a folder now; asked before anything is shared for it.
  virtual bool Wanted() = 0;
  // Takes `entry`, a sub-folder of the shared `parent`, open as `folder`, with its contents and
  // its own attributes over. False: the walk goes into it itself.
  virtual bool Take(const std::shared_ptr<SharedFolder>& parent, fs::Directory& folder,
                    const fs::DirEntry& entry) = 0;
};

struct WalkSetup {
  PassHost& host;
  PassObserver* observer;
  std::uint32_t mask;  // what every entry beneath the root gets
  FolderChain& chain;  // its root is the walk's root
  std::int32_t& count;
  PassOutcome& outcome;
  WalkPosition position;  // the root's
  // Numbers folders across every walk of one pass.
  std::atomic<std::uint64_t>& lastFolderId;
  // With workers: the root as the workers share it, and where sub-folders may go (both nullptr:
  // every sub-folder is walked here).
  std::shared_ptr<SharedFolder> root;
  HandOn* handOn = nullptr;
  // Whether Stop also ends the changes of entries already listed (with workers, so that
  // nothing is changed once Stop has been seen).
  bool stopEndsChanges = false;
};

class Walk {
 public:
  explicit Walk(WalkSetup setup);

  // Counts and changes everything below the root, the root's own attributes left alone.
  void Run();
  // Gives the folder `entry` of the root the mask once something else walked it, as Run would
  // have right after its walk.
  void ChangeWalkedFolder(const fs::DirEntry& entry);

 private:
  struct FolderWork;

  void Change(const fs::DirEntry& entry, bool isFolder, const fs::Error& enterError);
  void Tally(const fs::AttributeChange& change, bool isFolder);
  void ListingFailed(const fs::NativeName& name, const fs::Error& error);
  bool Descend(std::vector<FolderWork>& stack, const fs::DirEntry& entry,
               fs::Error& enterError);
  bool HandedOff(std::vector<FolderWork>& stack);
  void Share(std::vector<FolderWork>& stack);
  bool CollectAndCount(FolderWork& work);
  fs::Listing ListDeepest();
  fs::Listing ListOnce();
  void PushFolder(const fs::NativeName& name);
  void PopFolder();
  bool StopRaised();

  PassHost& host_;
  PassObserver* observer_;
  const std::uint32_t mask_;
  FolderChain& chain_;
  std::int32_t& count_;
  PassOutcome& outcome_;
  WalkPosition position_;  // down to the deepest folder of the walk
  std::atomic<std::uint64_t>& last_folder_id_;
  std::shared_ptr<SharedFolder> root_;
  HandOn* hand_on_;
  bool stop_ends_changes_;
};

}  // namespace lumaveil::attrib
