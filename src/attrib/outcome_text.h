// The words every front end uses for what a pass or an undo did: the reasons of failures, the
// entries' paths, the counts. The command line prints them as they are; the windows build their
// outcome line and failure list from the same pieces, so both say the same thing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrib/journal_undo.h"
#include "attrib/pass_observer.h"
#include "attrib/pass_outcome.h"
#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

// An error in plain words, starting lower-case ("access denied").
std::string ReasonText(const fs::Error& error);
// Why a chosen folder could not be opened, in the words a user expects ("no such folder",
// "not a folder", or the system's words).
std::string FolderReasonText(const fs::Error& error);
// "cannot open D:\target: no such folder"
std::string CannotOpenText(const std::string& folder, const fs::Error& error);
// "stopped before the end of D:\target"
std::string StoppedText(const std::string& folder);

// "files: 3 changed, 0 already right, 1 failed, 0 left alone" (`kind` is "files:").
std::string TallyText(const char* kind, const EntryTally& tally, bool dryRun);
// The counts of a whole pass on one line: both tallies and the folders that could not be read.
std::string PassCountsText(const EntryTally& files, const EntryTally& folders,
                           std::uint64_t failedListings, bool dryRun);

// Why only part of a pass, or none of it, can be undone: `changed` entries were changed, the
// journal recorded `recorded` of them, and `kept` says that it holds them all. Empty when the
// whole pass can be undone.
std::string JournalGapText(const std::string& folder, std::uint64_t changed,
                           std::uint64_t recorded, bool kept);

// "restored 3, already as before 0, left alone (changed since the pass) 1, failed 0"
std::string UndoCountsText(const UndoOutcome& outcome);
// What an undo of a journal cut short did; empty for a whole journal.
std::string CutShortText(const UndoOutcome& outcome);
// Why an undo did nothing (every status but kDone); `journal` names the journal's file.
std::string UndoProblemText(const UndoOutcome& outcome, const std::string& journal);

// A time of a journal (seconds since 1970) as local time, "2026-12-13 06:01:02".
std::string LocalTimeText(std::int64_t seconds);

// The folder a journal's pass walked, as that pass was given it.
fs::NativeName TargetOf(const JournalHeader& header);

// The paths of a pass's entries as the user sees them: the folder as given, then the names
// below it, escaped.
class PlaceText {
 public:
  PlaceText(const fs::NativeName& target, bool backslashes);
  // For a pass of the windows, whose target is a drive-form path (UTF-8).
  static PlaceText OfDriveForm(const std::string& target);
  // For an undo: the entries named as the journal's pass named them.
  static PlaceText OfJournal(const JournalHeader& header);
  std::string Folder(const std::vector<PlaceFolder>& folders) const;
  std::string Of(const EntryPlace& place) const;

 private:
  PlaceText(std::string shownTarget, char separator);

  std::string target_;
  char separator_;
};

}  // namespace lumaveil::attrib
