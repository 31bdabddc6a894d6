// The warning both windows show below the outcome of a pass when the decoy check found
// something: how many, and behind it, as behind the outcome line, the list of them (where each
// is, why it looks like the virus left it, what it starts) with what to do about them.
#pragma once

#include <optional>

#include "attrib/decoy_finding.h"
#include "attrib/scan_commands.h"
#include "ui/common/outcome_line.h"

namespace lumaveil::ui {

// The warning for what the pass `end` found beneath its target and, once known, the drive's
// `autorun`; its text is empty when nothing was found.
OutcomeLine DecoyWarning(const attrib::PassEnd& end,
                         const std::optional<attrib::DecoyFinding>& autorun);

}  // namespace lumaveil::ui
