// One walk of the pass: from a root folder down, bottom-up, counting the files and giving every
// entry beneath the root the mask, through a FolderChain. A pass with one worker is one walk
// from the target; with more, each worker walks the folders handed to it, and may hand on
// sub-folders it meets (see ParallelPass).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "attrib/folder_chain.h"
#include "attrib/pass_host.h"
#include "attrib/pass_observer.h"
#include "attrib/pass_outcome.h"
#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

// Where a walk is: the names and numbers of the folders from the target down (see
// EntryPlace), and the label path of the deepest with its trailing backslash.
struct WalkPosition {
  std::vector<fs::NativeName> folders;
  std::vector<std::uint64_t> folderIds;
  std::string label;
};

// Offered each sub-folder of the walk's root before the walk enters it, when another of the
// root's sub-folders is still to come (so that a chain of single folders stays with one walk):
// `parent` is the root and `position` the root's. True when someone else takes the sub-folder, its contents
// and its own attributes over; the walk then goes on with the next entry.
using HandOff = std::function<bool(fs::Directory& parent, const fs::DirEntry& entry,
                                   const WalkPosition& position)>;

struct WalkSetup {
  PassHost& host;
  PassObserver* observer;
  FolderChain& chain;  // its root is the walk's root
  std::int32_t& count;
  PassOutcome& outcome;
  WalkPosition position;  // the root's
  // Numbers folders across every walk of one pass.
  std::atomic<std::uint64_t>& lastFolderId;
  HandOff handOff;  // empty: every sub-folder is walked here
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

  void Change(const fs::DirEntry& entry, std::uint32_t mask, bool isFolder,
              const fs::Error& enterError);
  void Tally(const fs::AttributeChange& change, bool isFolder);
  void ListingFailed(const fs::NativeName& name, const fs::Error& error);
  bool Descend(std::vector<FolderWork>& stack, const fs::DirEntry& entry,
               fs::Error& enterError);
  bool HandedOff(const FolderWork& work);
  bool CollectAndCount(FolderWork& work);
  fs::Listing ListDeepest();
  fs::Listing ListOnce();
  void PushFolder(const fs::NativeName& name);
  void PopFolder();
  bool StopRaised();

  PassHost& host_;
  PassObserver* observer_;
  FolderChain& chain_;
  std::int32_t& count_;
  PassOutcome& outcome_;
  WalkPosition position_;  // down to the deepest folder of the walk
  std::atomic<std::uint64_t>& lastFolderId_;
  HandOff handOff_;
  bool stopEndsChanges_;
};

}  // namespace lumaveil::attrib
