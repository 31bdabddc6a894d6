// The line of the main window that says what the last pass or undo did, in plain words with the
// numbers, and the fuller report behind it (the counts as lumaveil-cli gives them and every
// failed entry) that the line opens. Both desktop programs show exactly these texts.
#pragma once

#include <filesystem>
#include <string>

#include "attrib/journal_undo.h"
#include "attrib/scan_commands.h"
#include "ui/common/failure_list.h"

namespace lumaveil::ui {

// How the line looks: failures must be seen at a glance, not only read.
enum class OutcomeTone {
  kAllRight,   // everything reached was done
  kStopped,    // stopped early, or entries left alone because they were changed since
  kFailed,     // entries or folders that could not be done, or nothing could begin
  kWarning,    // a danger the user must act on: the decoys a virus left
};

// The mark both windows draw beside a line, as the icon of their toolkit of that kind.
enum class OutcomeMark { kDone, kWarning, kError };
OutcomeMark MarkOf(OutcomeTone tone);

struct Rgb {
  int red;
  int green;
  int blue;
};
// The colour a line's text is drawn in.
Rgb TextColour(OutcomeTone tone);

struct OutcomeLine {
  std::string text;
  OutcomeTone tone = OutcomeTone::kAllRight;
  std::string report;  // the line, the counts, and one line per failed entry
  std::string reportTitle = "Outcome";  // the title of the box that shows the report
};

OutcomeLine PassOutcomeLine(const attrib::PassEnd& end, const FailureList& failures);

// `journal` is the undone journal's file.
OutcomeLine UndoOutcomeLine(const attrib::UndoOutcome& outcome,
                            const std::filesystem::path& journal, const FailureList& failures);

}  // namespace lumaveil::ui
