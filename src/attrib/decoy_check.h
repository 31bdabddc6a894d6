// The check for the decoys a virus leaves beside what it hid: shortcuts that start a command
// interpreter or a program on the drive, and shortcuts named like a hidden entry beside them
// (the drive's autorun.inf is checked by CheckAutorun). It watches a pass (as the watcher of a
// JournalAndWatcher), or alone a pass that then changes nothing, so it sees the same tree
// through the same walk: no link followed, nothing off the volume entered. It reads, and never
// changes, deletes or moves anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "attrib/decoy_finding.h"
#include "attrib/pass_observer.h"
#include "platform/shortcut/shortcut_reader.h"

namespace lumaveil::attrib {

class DecoyCheck final : public PassObserver {
 public:
  // Larger than any shortcut the shell writes; a bigger ".lnk" is no shortcut to trust.
  static constexpr std::size_t kLargestShortcut = 1 << 20;

  // `driveRoot`: the root of the pass's drive, where a shortcut's program is looked up; nullptr
  // when it could not be opened. Neither is owned.
  DecoyCheck(shortcut::ShortcutReader& reader, fs::Directory* driveRoot)
      : reader_(reader), driveRoot_(driveRoot) {}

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
  // One folder of the walk whose entries are still coming: its shortcuts wait there until every
  // name beside them is known.
  struct FolderState {
    std::uint64_t id = 0;
    std::vector<fs::NativeName> hidden;  // entries that were Hidden or System before the pass
    std::vector<DecoyFinding> shortcuts;
  };

  // Makes the states match the folders of `place`: the folders the walk has left are finished.
  void FollowWalk(const EntryPlace& place);
  void FinishFolder();
  DecoyFinding ReadShortcut(const EntryPlace& place);

  shortcut::ShortcutReader& reader_;
  fs::Directory* driveRoot_;
  std::vector<FolderState> states_;  // from the target (index 0) down
  std::vector<DecoyFinding> findings_;
};

}  // namespace lumaveil::attrib
