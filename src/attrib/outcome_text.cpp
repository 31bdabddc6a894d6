/*
 * Turns the results of passes and undos into the short lines shown to the user: error reasons,
 * tallies per kind of entry, journal gaps, undo counts and problems, and the places of entries.
 * ReasonText lowers a reason so it reads inside a sentence, and the other texts build on it.
 * UndoProblemText picks one message for each UndoStatus and names the target through TargetOf.
 * PlaceText keeps the shown target with a closing separator and appends each folder name and then
 * the entry name. No function here keeps state between calls.
 */
#include "attrib/outcome_text.h"

#include <ctime>

namespace lumaveil::attrib {

// The first letter is lowered only when the second letter is not a capital too. So "Access denied"
// becomes "access denied", an acronym such as "IO error" keeps its case, and a one-letter text is
// lowered.
std::string ReasonText(const fs::Error& error) {
  std::string text = fs::ErrorText(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
      (text.size() < 2 || !(text[1] >= 'A' && text[1] <= 'Z'))) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string FolderReasonText(const fs::Error& error) {
  if (error.reason == fs::Failure::kNotFound) return "no such folder";
  if (error.reason == fs::Failure::kNotAFolder) return "not a folder";
  return ReasonText(error);
}

std::string CannotOpenText(const std::string& folder, const fs::Error& error) {
  return "cannot open " + folder + ": " + FolderReasonText(error);
}

std::string StoppedText(const std::string& folder) {
  return "stopped before the end of " + folder;
}

// Gives, for example, "files: 3 changed, 1 already right, 0 failed, 2 left alone". A dry run only
// swaps "changed" for "would change".
std::string TallyText(const char* kind, const EntryTally& tally, bool dryRun) {
  return std::string(kind) + " " + std::to_string(tally.changed) +
         (dryRun ? " would change, " : " changed, ") + std::to_string(tally.alreadyRight) +
         " already right, " + std::to_string(tally.failed) + " failed, " +
         std::to_string(tally.leftAlone) + " left alone";
}

std::string PassCountsText(const EntryTally& files, const EntryTally& folders,
                           std::uint64_t failedListings, bool dryRun) {
  std::string line =
      TallyText("files:", files, dryRun) + "; " + TallyText("folders:", folders, dryRun);
  // The listing clause appears only when some folder could not be listed, with "folder" in the
  // singular for exactly one.
  if (failedListings > 0) {
    line += "; " + std::to_string(failedListings) +
            (failedListings == 1 ? " folder" : " folders") + " could not be listed";
  }
  return line;
}

std::string JournalGapText(const std::string& folder, std::uint64_t changed,
                           std::uint64_t recorded, bool kept) {
  // Gives empty text when nothing changed or the whole journal was kept. With changed 5, recorded
  // 2 and not kept, it gives "only the first 2 changes to ... can be undone".
  if (changed == 0 || kept) return {};
  if (recorded == 0) return "the journal could not be kept: this pass on " + folder +
                            " cannot be undone";
  return "the journal could not be kept: only the first " + std::to_string(recorded) +
         " changes to " + folder + " can be undone";
}

std::string UndoCountsText(const UndoOutcome& outcome) {
  return "restored " + std::to_string(outcome.restored) + ", already as before " +
         std::to_string(outcome.alreadyBack) + ", left alone (changed since the pass) " +
         std::to_string(outcome.changedSince) + ", failed " + std::to_string(outcome.failed);
}

std::string CutShortText(const UndoOutcome& outcome) {
  if (!outcome.cutShort) return {};
  return "the journal ends in the middle of a record: undone up to its last complete record";
}

namespace {

// Why a journal is not the user's own, or no journal at all.
std::string JournalProblemText(fs::OwnFileProblem problem) {
  // kUnreadable and kNone fall through to the general text below the switch.
  switch (problem) {
    case fs::OwnFileProblem::kNotAFile: return "it is not a regular file";
    case fs::OwnFileProblem::kTooLarge: return "it is larger than any journal";
    case fs::OwnFileProblem::kNotYours: return "it belongs to another user";
    case fs::OwnFileProblem::kOthersCanWrite: return "other users may write it";
    case fs::OwnFileProblem::kFolderNotYours: return "its folder belongs to another user";
    case fs::OwnFileProblem::kOthersCanWriteFolder: return "other users may write its folder";
    case fs::OwnFileProblem::kFolderIsALink: return "its folder is a link";
    case fs::OwnFileProblem::kUnreadable:
    case fs::OwnFileProblem::kNone: break;
  }
  return "it cannot be read";
}

}  // namespace

std::string UndoProblemText(const UndoOutcome& outcome, const std::string& journal) {
  // The header is filled only once the journal was decoded. Every status whose message names the
  // target is reached after that, so the target is escaped once here for all of them.
  const std::string target = fs::EscapedText(TargetOf(outcome.header));
  switch (outcome.status) {
    case UndoStatus::kUnreadable:
      return "cannot read the journal " + journal +
             (outcome.journalError.Failed() ? ": " + ReasonText(outcome.journalError) : "");
    case UndoStatus::kNotYours:
      // A journal that someone else wrote, or could have rewritten, could name any file.
      return "refusing to undo from " + journal + ": " +
             JournalProblemText(outcome.journalProblem) +
             ", and only a journal of your own, in a folder of your own that nobody else may "
             "write, is used";
    case UndoStatus::kNoIdentity:
      return "refusing to undo from " + journal +
             ": it was written by an earlier version of Lumaveil and does not say which folder " +
             target + " was, so the undo could reach another";
    case UndoStatus::kTargetIsALink:
      return "refusing to undo in " + target +
             ": it is a link now, not the folder the pass changed";
    case UndoStatus::kTargetReplaced:
      return "refusing to undo in " + target +
             ": it is not the folder the pass changed (it was moved or replaced, or another "
             "volume is mounted there)";
    case UndoStatus::kOtherSystem: return journal + " is the journal of another system";
    case UndoStatus::kAlreadyUndone: return "this pass was undone already: " + journal;
    case UndoStatus::kBeingWritten:
      return "a pass is still writing the journal " + journal +
             ": undo it once that pass has ended";
    case UndoStatus::kTargetGone:
      return CannotOpenText(target, outcome.targetError);
    case UndoStatus::kCannotMark:
      // The undo can restore entries and only then fail to mark the journal. In that case "nothing
      // was changed" would be false, so it is left off.
      return "cannot mark the journal " + journal + " as undone" +
             (outcome.restored > 0 ? "" : ", so nothing was changed");
    case UndoStatus::kStopped: return "stopped before the end of the undo";
    // kDone is no problem and gives empty text.
    case UndoStatus::kDone: break;
  }
  return {};
}

std::string LocalTimeText(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&time);
  // The "?" stays when localtime cannot convert the value.
  char text[32] = "?";
  if (local) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

fs::NativeName TargetOf(const JournalHeader& header) {
  // An empty drive-form target means the pass ran on a native path. Otherwise the drive-form
  // string is copied into a NativeName character by character.
  if (header.driveFormTarget.empty()) return header.nativeTarget;
  return fs::NativeName(header.driveFormTarget.begin(), header.driveFormTarget.end());
}

PlaceText::PlaceText(const fs::NativeName& target, bool backslashes)
    : PlaceText(fs::EscapedText(target), backslashes ? '\\' : '/') {}

PlaceText::PlaceText(std::string shownTarget, char separator)
    : target_(std::move(shownTarget)), separator_(separator) {
  // The separator is added only when it is missing, so Folder and Of can append names directly:
  // "C:\data" becomes "C:\data\". An empty target stays empty, so a place then begins with its
  // first folder name.
  if (!target_.empty() && target_.back() != separator_) target_ += separator_;
}

PlaceText PlaceText::OfDriveForm(const std::string& target) { return PlaceText(target, '\\'); }

PlaceText PlaceText::OfJournal(const JournalHeader& header) {
#ifdef _WIN32
  constexpr bool kDriveFormIsNative = true;
#else
  constexpr bool kDriveFormIsNative = false;
#endif
  // Backslashes are used on Windows, or on any system for a drive-form target; slashes are used
  // otherwise.
  return PlaceText(TargetOf(header), kDriveFormIsNative || !header.driveFormTarget.empty());
}

std::string PlaceText::Folder(const std::vector<PlaceFolder>& folders) const {
  std::string text = target_;
  // Each folder name is escaped and followed by the separator. Of then appends the escaped entry
  // name with no separator after it.
  for (const PlaceFolder& folder : folders) text += fs::EscapedText(folder.name) + separator_;
  return text;
}

std::string PlaceText::Of(const EntryPlace& place) const {
  return Folder(place.folders) + fs::EscapedText(place.name);
}

}  // namespace lumaveil::attrib
