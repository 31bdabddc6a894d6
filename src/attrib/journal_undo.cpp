#include "attrib/journal_undo.h"

#include <algorithm>

#include "attrib/attempt.h"
#include "attrib/folder_chain.h"
#include "attrib/journal_store.h"
#include "platform/fs/durable_file.h"
#include "platform/fs/native_folder.h"

namespace lumaveil::attrib {
namespace {

// The permission bits a pass may change: only the write bits follow Read-Only.
constexpr std::uint32_t kWriteBits = 0222;

// Read-Only, Hidden and System: the attributes only a person or a program sets. Archive is left
// out, since the system sets it by itself whenever a file is written (and some file systems
// keep it on every file).
constexpr std::uint32_t kChosenBits =
    fs::attr::kReadOnly | fs::attr::kHidden | fs::attr::kSystem;

// Whether the entry is still as the pass left it: its chosen bits are the pass's, its
// permissions differ from the old ones in the write bits at most, and in those only as a pass
// makes them differ: setting Read-Only takes every write bit away, clearing it only adds some.
// So the undo gives back no write bit that a pass could not have taken, whatever the journal
// says, and never any other bit of the mode.
bool AsThePassLeftIt(const fs::EntryAttributes& now, const JournalRecord& record) {
  if ((now.bits & kChosenBits) != (record.mask & kChosenBits) ||
      (now.mode & ~kWriteBits) != (record.before.mode & ~kWriteBits)) {
    return false;
  }
  const std::uint32_t writeNow = now.mode & kWriteBits;
  const std::uint32_t writeBefore = record.before.mode & kWriteBits;
  if (writeNow == writeBefore) return true;
  if (record.mask & fs::attr::kReadOnly) return writeNow == 0;
  return (writeBefore & ~writeNow) == 0;
}

// The folder the pass walked, opened only when it is that very folder: not a link put in its
// place, not another folder moved there, nor a volume mounted on it since. Nothing, with the
// reason in `outcome`, otherwise.
std::unique_ptr<fs::Directory> OpenTarget(const JournalHeader& header,
                                          fs::DirectoryOpener& fileSystem, UndoOutcome& outcome) {
  fs::OpenedDirectory target{nullptr, {fs::Failure::kOther, 0}};
  outcome.status = UndoStatus::kTargetGone;
  Attempt([&] {
    const bool native = header.driveFormTarget.empty();
    target = native ? fs::OpenNativeFolder(header.nativeTarget, fs::LastLink::kRefuse)
                    : fileSystem.OpenDirectory(header.driveFormTarget);
    if (!target.folder) {
      // Where following a link would open it, the name leads through one now.
      if (native && fs::OpenNativeFolder(header.nativeTarget, fs::LastLink::kFollow).folder) {
        outcome.status = UndoStatus::kTargetIsALink;
      }
    } else if (target.folder->Identity() != header.targetIdentity) {
      target.folder.reset();
      outcome.status = UndoStatus::kTargetReplaced;
    }
  });
  outcome.targetError = target.error;
  return std::move(target.folder);
}

// The journal's bytes when it is the user's own; otherwise nothing, with the reason in
// `outcome`.
std::optional<std::string> ReadOwnJournal(const std::filesystem::path& journal, bool read,
                                          UndoOutcome& outcome) {
  fs::OwnFileRead file = read ? ReadJournalFile(journal)
                              : fs::ReadOwnFile(journal, kJournalBytesCap, false);
  if (file.problem == fs::OwnFileProblem::kNone) return std::move(file.bytes);
  outcome.journalProblem = file.problem;
  outcome.journalError = file.error;
  outcome.status = file.problem == fs::OwnFileProblem::kUnreadable ? UndoStatus::kUnreadable
                                                                   : UndoStatus::kNotYours;
  return std::nullopt;
}

// Where the chain of an undo is: the folders from the target down, by name and by index in the
// journal's folders (which serve as the places' folder numbers).
using ChainPlace = std::vector<PlaceFolder>;

// The folders from the target down to `folder`, where the chain could not get to it.
ChainPlace RecordedPlace(const std::vector<JournalFolder>& folders, std::size_t folder) {
  ChainPlace place;
  for (; folders[folder].depth > 0; folder = folders[folder].parent) {
    place.push_back({folders[folder].name, folder});
  }
  std::reverse(place.begin(), place.end());
  return place;
}

// Moves the chain to `folder`, leaving and entering as few levels as it can: up to the deepest
// folder it is in already, then down. It fails when a folder on the way cannot be opened.
fs::Error MoveTo(FolderChain& chain, ChainPlace& at, const std::vector<JournalFolder>& folders,
            std::size_t folder) {
  auto onThePath = [&](std::size_t f) {
    const std::size_t depth = folders[f].depth;
    return depth == 0 || (depth <= at.size() && at[depth - 1].id == f);
  };
  std::vector<std::size_t> down;
  for (; !onThePath(folder); folder = folders[folder].parent) down.push_back(folder);
  while (at.size() > folders[folder].depth) {
    chain.Leave();
    at.pop_back();
  }
  for (auto next = down.rbegin(); next != down.rend(); ++next) {
    const fs::Error entered = chain.Enter(folders[*next].name);
    if (entered.Failed()) return entered;
    at.push_back({folders[*next].name, *next});
  }
  return {};
}

}  // namespace

UndoOutcome UndoJournal(const std::filesystem::path& journal, fs::DirectoryOpener& fileSystem,
                        UndoObserver& observer) {
  UndoOutcome outcome;
  // Checked before anything opens it for writing: a folder, a device or a FIFO is never
  // opened so, nor a file of someone else's.
  if (!ReadOwnJournal(journal, false, outcome)) return outcome;
  // Opened before it is read, and kept open: a pass still writing it holds it, and an undo that
  // could not be marked could be run twice.
  bool busy = false;
  const auto mark = fs::DurableFile::OpenExisting(journal, &busy);
  if (busy) {
    outcome.status = UndoStatus::kBeingWritten;
    return outcome;
  }
  const auto bytes = ReadOwnJournal(journal, true, outcome);
  if (!bytes) return outcome;
  JournalReadResult read = DecodeJournal(*bytes);
  if (!read.contents) {
    if (read.error == JournalReadError::kOtherSystem) outcome.status = UndoStatus::kOtherSystem;
    return outcome;
  }
  const JournalContents& contents = *read.contents;
  outcome.header = contents.header;
  outcome.cutShort = contents.cutShort;
  if (contents.header.state == JournalState::kUndone) {
    outcome.status = UndoStatus::kAlreadyUndone;
    return outcome;
  }
  if (!mark) {
    outcome.status = UndoStatus::kCannotMark;
    return outcome;
  }
  if (!contents.header.targetIdentity) {
    outcome.status = UndoStatus::kNoIdentity;
    return outcome;
  }
  Attempt([&] { observer.Begin(contents.header); });
  std::unique_ptr<fs::Directory> target = OpenTarget(contents.header, fileSystem, outcome);
  if (!target) return outcome;

  FolderChain chain(std::move(target));
  ChainPlace at;
  // The pass changed bottom-up; its undo goes the other way, each folder before its contents.
  for (auto record = contents.records.rbegin(); record != contents.records.rend(); ++record) {
    bool proceed = true;
    Attempt([&] { proceed = observer.Proceed(); });
    if (!proceed) {
      outcome.status = UndoStatus::kStopped;
      return outcome;
    }
    fs::AttributeChange change;
    bool reached = false;
    Attempt([&] {
      const fs::Error moved = MoveTo(chain, at, contents.folders, record->folder);
      const FolderChain::Reached deepest =
          moved.Failed() ? FolderChain::Reached{nullptr, moved} : chain.Current();
      fs::Directory* folder = deepest.folder;
      if (!folder) {
        change.error = deepest.error;
        return;
      }
      reached = true;
      fs::AttributeTarget old{record->before.bits, std::nullopt};
      if (!record->isFolder) old.mode = record->before.mode;
      change = folder->ChangeAttributes(
          record->name, old,
          [&](const fs::EntryAttributes& now) { return AsThePassLeftIt(now, *record); });
    });
    // The chain stops short of a folder that cannot be entered; the place is the record's own.
    ChainPlace recorded;
    if (!reached) Attempt([&] { recorded = RecordedPlace(contents.folders, record->folder); });
    const ChainPlace& where = reached ? at : recorded;
    const EntryPlace place{where, record->name};
    switch (change.result) {
      case fs::AttributeChange::Result::kChanged:
        ++outcome.restored;
        Attempt([&] { observer.Restored(place, *record); });
        break;
      case fs::AttributeChange::Result::kAlreadyRight: ++outcome.alreadyBack; break;
      case fs::AttributeChange::Result::kHeldBack:
      case fs::AttributeChange::Result::kLeftAlone:
        ++outcome.changedSince;
        Attempt([&] { observer.ChangedSince(place); });
        break;
      case fs::AttributeChange::Result::kFailed:
        ++outcome.failed;
        Attempt([&] { observer.Failed(place, change.error); });
        break;
    }
  }
  const char undone = static_cast<char>(JournalState::kUndone);
  if (!mark->WriteAt(kJournalStateOffset, &undone, 1) || !mark->Sync()) {
    outcome.status = UndoStatus::kCannotMark;
    return outcome;
  }
  outcome.status = UndoStatus::kDone;
  return outcome;
}

}  // namespace lumaveil::attrib
