// The check for the decoys a virus leaves beside what it hid: shortcuts that start a command
// interpreter or a program on the drive, and shortcuts named like a hidden entry beside them
// (the drive's autorun.inf is checked by CheckAutorun). It watches a pass (as the watcher of a
// JournalAndWatcher), or alone a pass that then changes nothing, so it sees the same tree
// through the same walk: no link followed, nothing off the volume entered. It reads, and never
// changes, deletes or moves anything.
// With workers the entries of a folder may come in any order, between other folders' entries
// and from several workers (one at a time, as every observer hears them): a folder's shortcuts
// are judged when its own entry is done, which follows everything beneath it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "attrib/decoy_finding.h"
#include "attrib/pass_observer.h"
#include "platform/shortcut/shortcut_reader.h"

namespace lumaveil::attrib {

class DecoyCheck final : public PassObserver {
 public:
  // Larger than any shortcut the shell writes; a bigger ".lnk" is no shortcut to trust.
  static constexpr std::size_t kLargestShortcut = 1 << 20;

  // Opens the root of the pass's drive, where a shortcut's program is looked up: only when a
  // shortcut names a program by its drive, and once. The root may be slow or out of reach while
  // the pass's folder is not, so a pass without such a shortcut never touches it.
  using RootOpener = fs::DirectoryOpener::LaterOpening;

  // `reader` is not owned; `openDriveRoot` empty: no drive root to look in.
  DecoyCheck(shortcut::ShortcutReader& reader, RootOpener openDriveRoot)
      : reader_(reader), open_drive_root_(std::move(openDriveRoot)) {}

  // The check alone holds every write back: a pass that only it watches changes nothing.
  bool BeforeWrite(const EntryPlace&, bool, const fs::EntryAttributes&, std::uint32_t) override {
    return false;
  }
  void EntryDone(const EntryPlace& place, bool isFolder, const fs::AttributeChange& change,
                 std::uint32_t mask) override;
  void ListingFailed(const EntryPlace&, const fs::Error&) override {}

  // Once the pass is over: every suspect shortcut, in the order of their paths.
  std::vector<DecoyFinding> Finish();

 private:
  // A folder of the pass whose entries are still coming: its shortcuts wait there until every
  // name beside them is known.
  struct FolderState {
    std::uint64_t parent = 0;  // the number of the folder that holds it (see EntryPlace)
    fs::NativeName name;       // its name there; empty for the target
    std::vector<fs::NativeName> hidden;  // entries that were Hidden or System before the pass
    std::vector<DecoyFinding> shortcuts;
  };

  FolderState& StateOf(const EntryPlace& place);
  // The folder `name` of the folder numbered `parent` is done: everything in it has been heard.
  void FolderDone(std::uint64_t parent, const fs::NativeName& name);
  void Judge(FolderState& state);
  DecoyFinding ReadShortcut(const EntryPlace& place);

  fs::Directory* DriveRoot();

  shortcut::ShortcutReader& reader_;
  RootOpener open_drive_root_;  // emptied once used
  std::unique_ptr<fs::Directory> drive_root_;
  // Only folders with a hidden entry or a shortcut, by their number (the target's is 0), and
  // the numbers of those in each folder, for its sub-folders to be found when they are done.
  std::unordered_map<std::uint64_t, FolderState> open_;
  std::unordered_multimap<std::uint64_t, std::uint64_t> open_in_;
  std::vector<DecoyFinding> findings_;
};

}  // namespace lumaveil::attrib
