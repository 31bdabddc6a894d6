// The two rows both windows show below their controls once Scan has returned: the outcome line
// of the pass, and the warning of the decoys it found with the drive's autorun.inf once the
// lookout has heard it (it may come later, on the lookout's own thread; the window then asks
// for the warning again on its own thread).
#pragma once

#include <optional>

#include "attrib/scan_commands.h"
#include "ui/common/failure_list.h"
#include "ui/common/outcome_line.h"

namespace lumaveil::ui {

// The outcome line of the last pass of `commands`; none when Scan ran no pass (the path was
// refused with a box, or there was no pass yet).
std::optional<OutcomeLine> ScanOutcomeLine(const attrib::ScanCommands& commands,
                                           const FailureList& failures);

// The warning of the last pass's decoys; its text is empty when it found none or before any
// pass.
OutcomeLine ScanDecoyWarning(const attrib::ScanCommands& commands);

}  // namespace lumaveil::ui
