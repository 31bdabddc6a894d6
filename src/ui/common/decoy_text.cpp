/*
 * Builds the decoy texts from a count or from one finding, with no state shared between calls.
 * Reasons are joined in a fixed order, and the shortcut's own target and arguments are escaped
 * before they are joined.
 */
#include "ui/common/decoy_text.h"

#include "attrib/shortcut_target.h"
#include "common/text_encoding.h"

namespace lumaveil::ui {

using attrib::DecoyReason;

std::string DecoyCountSentence(std::size_t count) {
  // Only exactly 1 takes the singular verb and pronoun; 0 falls through to "0 files look like the
  // virus left them."
  if (count == 1) return "1 file looks like the virus left it.";
  return std::to_string(count) + " files look like the virus left them.";
}

std::string DecoyAdvice(std::size_t count) {
  return count == 1 ? "Do not open it; delete it once the real files are safe."
                    : "Do not open them; delete them once the real files are safe.";
}

std::string DecoyReasonText(const attrib::DecoyFinding& finding) {
  std::string text;
  // Each reason the finding has is appended, with "; " before all but the first, so two reasons
  // give "starts a program on this drive; named like a hidden file or folder beside it".
  const auto add = [&](DecoyReason reason, const std::string& words) {
    if (finding.Has(reason)) text += (text.empty() ? "" : "; ") + words;
  };
  add(DecoyReason::kStartsInterpreter,
      "starts " + std::string(attrib::InterpreterOf(finding.target)));
  add(DecoyReason::kStartsProgramOnDrive, "starts a program on this drive");
  add(DecoyReason::kNamedLikeHidden, "named like a hidden file or folder beside it");
  add(DecoyReason::kAutorunStarts, "starts a program whenever the drive is opened");
  add(DecoyReason::kUnreadable,
      finding.atDriveRoot ? "an autorun.inf that cannot be read"
                          : "a shortcut that cannot be read, so it may start anything");
  return text;
}

std::string DecoyTargetText(const attrib::DecoyFinding& finding) {
  std::string text = text::EscapedText(finding.target);
  if (!finding.arguments.empty()) {
    // The space goes in only after a non-empty target, so arguments without a target come back
    // alone.
    text += (text.empty() ? "" : " ") + text::EscapedText(finding.arguments);
  }
  return text;
}

}  // namespace lumaveil::ui
