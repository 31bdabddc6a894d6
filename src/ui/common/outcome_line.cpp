/*
 * Turns the end of a pass or an undo into a one-line summary, a tone, and a report. The report
 * repeats the line, adds each detail that applies with a capital first letter, and then appends
 * the failure list. A pass whose target never opened, and an undo that neither finished nor
 * stopped, return early with only the line and the failures. MarkOf and TextColour map a tone to
 * what the windows draw.
 */
#include "ui/common/outcome_line.h"

#include <cstdint>
#include <vector>

namespace lumaveil::ui {
namespace {

// The singular noun is used only for exactly 1, so 0 reads "0 files".
std::string Count(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::string Capitalised(std::string text) {
  // Only a lowercase ASCII first letter is raised; a leading digit stays as it is.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

// The report behind a line: the line itself, the details, then the failed entries.
std::string Report(const std::string& line, const std::vector<std::string>& details,
                   const FailureList& failures) {
  std::string report = line + "\n";
  for (const std::string& detail : details) {
    // An empty detail stands for a line that does not apply, such as the stopped text of a pass
    // that ran to its end, and is skipped.
    if (!detail.empty()) report += Capitalised(detail) + "\n";
  }
  if (!failures.Entries().empty()) report += "\n" + failures.Text();
  return report;
}

}  // namespace

OutcomeLine PassOutcomeLine(const attrib::PassEnd& end, const FailureList& failures) {
  OutcomeLine line;
  const attrib::PassOutcome& outcome = end.outcome;
  if (!outcome.targetOpened) {
    line.text = "Nothing scanned: " + attrib::CannotOpenText(end.target, end.openError);
    line.tone = OutcomeTone::kFailed;
    line.report = Report(line.text, {}, failures);
    return line;
  }
  // A pointer to an EntryTally member lets one lambda add files and folders for any of the counts.
  const auto sum = [&](std::uint64_t attrib::EntryTally::*count) {
    return outcome.files.*count + outcome.folders.*count;
  };
  // The changed part is always present, so an empty pass still reads "0 files and 0 folders
  // changed."
  std::vector<std::string> parts{Count(outcome.files.changed, "file", "files") + " and " +
                                 Count(outcome.folders.changed, "folder", "folders") +
                                 " changed"};
  if (const auto n = sum(&attrib::EntryTally::alreadyRight)) parts.push_back(
      std::to_string(n) + " already right");
  if (const auto n = sum(&attrib::EntryTally::failed)) parts.push_back(
      std::to_string(n) + " could not be changed");
  if (const auto n = sum(&attrib::EntryTally::leftAlone)) parts.push_back(
      std::to_string(n) + " left alone");
  if (outcome.failedListings > 0) parts.push_back(
      Count(outcome.failedListings, "folder", "folders") + " could not be read");

  const std::uint64_t changed = sum(&attrib::EntryTally::changed);
  std::string undo;
  // With a complete journal, Ctrl+Z is offered. With a partial one, the sentence gives the count:
  // 500 changed with 120 journaled reads "undoes only the first 120 changes." With none journaled,
  // it says the pass cannot be undone. When nothing changed, there is no sentence.
  if (changed > 0 && end.journalComplete && end.journaled > 0) {
    undo = " Ctrl+Z undoes it.";
  } else if (changed > 0 && end.journaled > 0) {
    undo = " The journal could not be kept: Ctrl+Z undoes only the first " +
           std::to_string(end.journaled) + " changes.";
  } else if (changed > 0) {
    undo = " The journal could not be kept: it cannot be undone.";
  }
  // Capitalising after the prefix yields "Stopped: 3 files…"; without the prefix, the text starts
  // with a digit and is left unchanged.
  line.text = Capitalised((outcome.stopped ? "stopped: " : "") + Joined(parts) + "." + undo);
  // Failure outranks stopping: a stopped pass that is not AllRight still gets kFailed.
  line.tone = !outcome.AllRight() ? OutcomeTone::kFailed
              : outcome.stopped   ? OutcomeTone::kStopped
                                  : OutcomeTone::kAllRight;
  line.report = Report(
      line.text,
      {attrib::TallyText("files:", outcome.files, false),
       attrib::TallyText("folders:", outcome.folders, false),
       outcome.failedListings > 0 ? Count(outcome.failedListings, "folder", "folders") +
                                        " could not be listed"
                                  : std::string(),
       attrib::JournalGapText(end.target, changed, end.journaled, end.journalComplete),
       outcome.stopped ? attrib::StoppedText(end.target) : std::string()},
      failures);
  return line;
}

OutcomeLine UndoOutcomeLine(const attrib::UndoOutcome& outcome,
                            const std::filesystem::path& journal, const FailureList& failures) {
  OutcomeLine line;
  const bool stopped = outcome.status == attrib::UndoStatus::kStopped;
  // The journal path is escaped before it goes into the text.
  if (outcome.status != attrib::UndoStatus::kDone && !stopped) {
    line.text =
        "Nothing undone: " + attrib::UndoProblemText(outcome, fs::EscapedText(journal.native()));
    line.tone = OutcomeTone::kFailed;
    line.report = Report(line.text, {}, failures);
    return line;
  }
  std::vector<std::string> parts{std::to_string(outcome.restored) + " restored"};
  if (outcome.alreadyBack > 0) parts.push_back(std::to_string(outcome.alreadyBack) +
                                               " already as before");
  if (outcome.changedSince > 0) parts.push_back(std::to_string(outcome.changedSince) +
                                                " left alone (changed since the scan)");
  if (outcome.failed > 0) parts.push_back(std::to_string(outcome.failed) +
                                          " could not be restored");
  // A stopped undo with 10 restored and 2 failed reads "Undo stopped: 10 restored, 2 could not be
  // restored. Ctrl+Z undoes the rest."
  line.text = (stopped ? "Undo stopped: " : "Undone: ") + Joined(parts) + "." +
              (stopped ? " Ctrl+Z undoes the rest." : "");
  // Entries left alone because they were changed since the scan give kStopped even when the undo
  // completed; any failure gives kFailed.
  line.tone = outcome.failed > 0                      ? OutcomeTone::kFailed
              : stopped || outcome.changedSince > 0 ? OutcomeTone::kStopped
                                                    : OutcomeTone::kAllRight;
  line.report = Report(
      line.text,
      {attrib::UndoCountsText(outcome),
       attrib::CutShortText(outcome)},
      failures);
  return line;
}

OutcomeMark MarkOf(OutcomeTone tone) {
  // Stopped and warning share the warning mark; all-right falls out of the switch to kDone.
  switch (tone) {
    case OutcomeTone::kFailed: return OutcomeMark::kError;
    case OutcomeTone::kStopped:
    case OutcomeTone::kWarning: return OutcomeMark::kWarning;
    case OutcomeTone::kAllRight: break;
  }
  return OutcomeMark::kDone;
}

Rgb TextColour(OutcomeTone tone) {
  switch (tone) {
    // Failed and warning lines share one colour; all-right falls out of the switch to the last
    // return.
    case OutcomeTone::kFailed:
    case OutcomeTone::kWarning: return {176, 0, 0};
    case OutcomeTone::kStopped: return {128, 80, 0};
    case OutcomeTone::kAllRight: break;
  }
  return {0, 100, 0};
}

}  // namespace lumaveil::ui
