// What a pass tells whoever watches it entry by entry (the journal, the command line's report),
// beyond the window's labels. With one worker every call comes from the pass's own thread, in the
// walk's order; with more, the calls come from the workers one at a time (never two at once), and
// a folder's own call still follows every call for what lies beneath it.
// A call may throw a run-time error or run out of memory: the pass then goes on as if the
// observer had nothing to say.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

// A folder on the way from the target to an entry: its native name, and a number never given
// to another folder in the same walk. Where two places have the same number at one level, they
// share that folder and every one above it: in a deep tree the names run to megabytes, so what
// changed since the last place is told from the numbers, from the deepest level up, without
// comparing or copying names.
struct PlaceFolder {
  fs::NativeName name;
  std::uint64_t id = 0;
};

// Where an entry is: the folders from the target down to its own folder (none for an entry of
// the target itself), and its own name.
struct EntryPlace {
  const std::vector<PlaceFolder>& folders;
  const fs::NativeName& name;
  // The open folder that holds the entry, for an observer that reads the entry itself through
  // the walk's own handle; nullptr where there is none at hand. Never used to change anything.
  fs::Directory* folder = nullptr;
};

class PassObserver {
 public:
  virtual ~PassObserver() = default;

  // The pass opened its target and is about to walk it.
  virtual void TargetOpened(fs::Directory&) {}
  // The entry is about to get `mask` in place of `before`. False holds the write back (a dry
  // run); the entry then counts as changed. Called only when something would change.
  virtual bool BeforeWrite(const EntryPlace& place, bool isFolder,
                           const fs::EntryAttributes& before, std::uint32_t mask) = 0;
  // What became of the entry.
  virtual void EntryDone(const EntryPlace& place, bool isFolder, const fs::AttributeChange& change,
                         std::uint32_t mask) = 0;
  // The folder `place` could not be opened or listed, at once or part way, for the reason
  // `error`; what it holds was reached only as far as the listing got. The target's own
  // listing has an empty name.
  virtual void ListingFailed(const EntryPlace& place, const fs::Error& error) = 0;
};

}  // namespace lumaveil::attrib
