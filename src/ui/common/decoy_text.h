// The words every front end uses for the decoys the check finds: how many there are, what to do
// about them, why each one is suspect, and what it starts. Target and arguments come from the
// shortcut itself, so their text is escaped: no shortcut can break a line or fake another entry.
#pragma once

#include <cstddef>
#include <string>

#include "attrib/decoy_finding.h"

namespace lumaveil::ui {

// "1 file looks like the virus left it." / "3 files look like the virus left them."
std::string DecoyCountSentence(std::size_t count);
// What the user should do with them, in plain words.
std::string DecoyAdvice(std::size_t count);
// Why the entry is suspect, every reason, e.g. "starts cmd.exe; named like a hidden file or
// folder beside it".
std::string DecoyReasonText(const attrib::DecoyFinding& finding);
// What it starts: the target, then the arguments after a space; "" when nothing is known.
std::string DecoyTargetText(const attrib::DecoyFinding& finding);

}  // namespace lumaveil::ui
