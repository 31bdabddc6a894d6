// Undoing a pass from its journal: every recorded entry gets back the attributes (and, where
// Read-Only lives in the permissions, the write bits) it had before the pass. Only a journal of
// the user's own is read, and only the very folder the pass walked is entered. The walk goes the
// pass's way, through folder handles from the target, never following a link; an entry that is
// no longer as the pass left it was changed since by someone else and is left alone.
#pragma once

#include <cstdint>
#include <filesystem>

#include "attrib/journal_format.h"
#include "attrib/pass_observer.h"
#include "platform/fs/file_system.h"
#include "platform/fs/own_files.h"

namespace lumaveil::attrib {

// What the undo tells its caller entry by entry.
class UndoObserver {
 public:
  virtual ~UndoObserver() = default;
  // The journal was read: its pass, before any entry is looked at.
  virtual void Begin(const JournalHeader&) {}
  // The entry's attributes are no longer what the pass set; it keeps them.
  virtual void ChangedSince(const EntryPlace& place) = 0;
  // The entry could not be reached or restored, for the reason `error`.
  virtual void Failed(const EntryPlace& place, const fs::Error& error) = 0;
  // The entry got its old attributes back.
  virtual void Restored(const EntryPlace& place, const JournalRecord& record) = 0;
  // Asked before each entry: false ends the undo there. The journal is then not marked, so
  // that undoing it again gives back the rest (what is back already counts as such).
  virtual bool Proceed() { return true; }
};

enum class UndoStatus {
  kDone,           // every entry was looked at (see the counts for what became of each)
  kUnreadable,     // no journal could be read there (`journalError` says why)
  kNotYours,       // not a journal of the user's own: `journalProblem` says why; nothing was done
  kOtherSystem,    // a journal of a system whose names are of another width
  kAlreadyUndone,  // it was undone before
  kBeingWritten,   // a pass is still writing it; nothing was done
  kNoIdentity,     // a journal of an earlier version, which does not say which folder it was
  kTargetGone,     // the folder of the pass cannot be opened (`targetError` says why)
  kTargetIsALink,  // the folder's name leads through a link now
  kTargetReplaced, // another folder is there now: moved or replaced, or a volume mounted on it
  kCannotMark,     // the journal cannot be marked as undone, so nothing was done
  kStopped,        // the observer ended it before the last entry; the journal is not marked
};

struct UndoOutcome {
  UndoStatus status = UndoStatus::kUnreadable;
  fs::OwnFileProblem journalProblem = fs::OwnFileProblem::kNone;
  fs::Error journalError;         // kUnreadable: why the journal could not be read
  JournalHeader header;
  fs::Error targetError;          // kTargetGone: why the folder could not be opened
  bool cutShort = false;          // the journal ended in the middle of a record
  std::uint64_t restored = 0;
  std::uint64_t alreadyBack = 0;  // had the old attributes again already
  std::uint64_t changedSince = 0;
  std::uint64_t failed = 0;
};

// Undoes the pass of the journal at `journal` and marks the journal undone. `fileSystem` opens
// a target kept in drive form.
UndoOutcome UndoJournal(const std::filesystem::path& journal, fs::DirectoryOpener& fileSystem,
                        UndoObserver& observer);

}  // namespace lumaveil::attrib
