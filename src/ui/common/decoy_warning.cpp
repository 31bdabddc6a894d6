#include "ui/common/decoy_warning.h"

#include "attrib/outcome_text.h"
#include "ui/common/decoy_text.h"
#include "ui/common/failure_list.h"

namespace lumaveil::ui {

OutcomeLine DecoyWarning(const attrib::PassEnd& end,
                         const std::optional<attrib::DecoyFinding>& autorun) {
  OutcomeLine line;
  const std::size_t count = end.decoys.size() + (autorun ? 1 : 0);
  if (count == 0) return line;
  // A hostile stick may hold any number of them: the list keeps the first, as a failure list.
  FailureList list;
  const attrib::PlaceText places = attrib::PlaceText::OfDriveForm(end.target);
  const auto add = [&](const attrib::DecoyFinding& finding, const std::string& folder) {
    // What it runs on a line of its own below, where a long command line does not hide the
    // reason; the text is escaped, so no shortcut adds a line of its own.
    const std::string starts = DecoyTargetText(finding);
    list.Add(folder + fs::EscapedText(finding.name),
             DecoyReasonText(finding) + (starts.empty() ? "" : "\n    runs " + starts));
  };
  for (const attrib::DecoyFinding& finding : end.decoys) add(finding, places.Folder(finding.folders));
  if (autorun) add(*autorun, attrib::PlaceText::OfDriveForm(attrib::DriveRootOf(end.target)).Folder({}));
  line.text = DecoyCountSentence(count) + (count == 1 ? " Do not open it." : " Do not open them.");
  line.tone = OutcomeTone::kWarning;
  line.reportTitle = "Left by the virus";
  line.report = DecoyCountSentence(count) + "\n" + DecoyAdvice(count) + "\n\n" + list.Text();
  return line;
}

}  // namespace lumaveil::ui
