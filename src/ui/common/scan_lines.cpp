/*
 * Turns the commands' last pass into the outcome line and the decoy warning; with no pass there is
 * no line and the warning is empty.
 */
#include "ui/common/scan_lines.h"

#include "ui/common/decoy_warning.h"

namespace lumaveil::ui {

std::optional<OutcomeLine> ScanOutcomeLine(const attrib::ScanCommands& commands,
                                           const FailureList& failures) {
  if (!commands.LastPass()) return std::nullopt;
  return PassOutcomeLine(*commands.LastPass(), failures);
}

OutcomeLine ScanDecoyWarning(const attrib::ScanCommands& commands) {
  if (!commands.LastPass()) return OutcomeLine{};
  const attrib::AutorunLookout* autorun = commands.LastAutorun();
  // Without an autorun lookout, the warning is built with no finding.
  return DecoyWarning(*commands.LastPass(), autorun ? autorun->Finding() : std::nullopt);
}

}  // namespace lumaveil::ui
