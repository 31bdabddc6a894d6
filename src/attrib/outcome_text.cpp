#include "attrib/outcome_text.h"

#include <cerrno>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lumaveil::attrib {

std::string ReasonText(int error) {
  std::string text = fs::ErrorText(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
      (text.size() < 2 || !(text[1] >= 'A' && text[1] <= 'Z'))) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string FolderReasonText(int error) {
  // A drive-form path that names no drive fails without a word from the system.
  if (error == 0) return "no such folder";
#ifdef _WIN32
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "no such folder";
  if (error == ERROR_DIRECTORY) return "not a folder";
#else
  if (error == ENOENT) return "no such folder";
  if (error == ENOTDIR) return "not a folder";
#endif
  return ReasonText(error);
}

std::string CannotOpenText(const std::string& folder, int error) {
  return "cannot open " + folder + ": " + FolderReasonText(error);
}

std::string StoppedText(const std::string& folder) {
  return "stopped before the end of " + folder;
}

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
  if (failedListings > 0) {
    line += "; " + std::to_string(failedListings) + " folders could not be listed";
  }
  return line;
}

std::string JournalGapText(const std::string& folder, std::uint64_t changed,
                           std::uint64_t recorded, bool complete) {
  if (changed == 0 || complete) return {};
  if (recorded == 0) return "the journal could not be written: this pass on " + folder +
                            " cannot be undone";
  return "the journal could not be written: only the first " + std::to_string(recorded) +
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

std::string UndoProblemText(const UndoOutcome& outcome, const std::string& journal,
                            int targetError) {
  switch (outcome.status) {
    case UndoStatus::kUnreadable: return "cannot read the journal " + journal;
    case UndoStatus::kOtherSystem: return journal + " is the journal of another system";
    case UndoStatus::kAlreadyUndone: return "this pass was undone already: " + journal;
    case UndoStatus::kBeingWritten:
      return "a pass is still writing the journal " + journal +
             ": undo it once that pass has ended";
    case UndoStatus::kTargetGone:
      return CannotOpenText(fs::EscapedText(TargetOf(outcome.header)), targetError);
    case UndoStatus::kCannotMark:
      return "cannot mark the journal " + journal + " as undone" +
             (outcome.restored > 0 ? "" : ", so nothing was changed");
    case UndoStatus::kStopped: return "stopped before the end of the undo";
    case UndoStatus::kDone: break;
  }
  return {};
}

std::string LocalTimeText(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  const std::tm* local = std::localtime(&time);
  char text[32] = "?";
  if (local) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

fs::NativeName TargetOf(const JournalHeader& header) {
  if (header.driveFormTarget.empty()) return header.nativeTarget;
  return fs::NativeName(header.driveFormTarget.begin(), header.driveFormTarget.end());
}

PlaceText::PlaceText(const fs::NativeName& target, bool backslashes)
    : PlaceText(fs::EscapedText(target), backslashes ? '\\' : '/') {}

PlaceText::PlaceText(std::string shownTarget, char separator)
    : target_(std::move(shownTarget)), separator_(separator) {
  if (!target_.empty() && target_.back() != separator_) target_ += separator_;
}

PlaceText PlaceText::OfDriveForm(const std::string& target) { return PlaceText(target, '\\'); }

PlaceText PlaceText::OfJournal(const JournalHeader& header) {
#ifdef _WIN32
  constexpr bool kDriveFormIsNative = true;
#else
  constexpr bool kDriveFormIsNative = false;
#endif
  return PlaceText(TargetOf(header), kDriveFormIsNative || !header.driveFormTarget.empty());
}

std::string PlaceText::Folder(const std::vector<fs::NativeName>& folders) const {
  std::string text = target_;
  for (const auto& folder : folders) text += fs::EscapedText(folder) + separator_;
  return text;
}

std::string PlaceText::Of(const EntryPlace& place) const {
  return Folder(place.folders) + fs::EscapedText(place.name);
}

}  // namespace lumaveil::attrib
