/*
 * Checks the words the windows use for decoys: the count sentence and advice in singular and
 * plural, each reason's text, and escaped targets and arguments. The warning line and its report
 * are built from a pass's decoys plus an optional autorun.inf finding. Everything is compared
 * against exact strings, so any wording change must be made here too.
 */
#include "ui/common/decoy_text.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/common/decoy_warning.h"

namespace lumaveil::ui {
namespace {

using attrib::DecoyFinding;
using attrib::DecoyReason;

TEST(DecoyText, CountAndAdviceAgreeWithTheNumber) {
  EXPECT_EQ(DecoyCountSentence(1), "1 file looks like the virus left it.");
  EXPECT_EQ(DecoyCountSentence(3), "3 files look like the virus left them.");
  EXPECT_EQ(DecoyAdvice(1), "Do not open it; delete it once the real files are safe.");
  EXPECT_EQ(DecoyAdvice(2), "Do not open them; delete them once the real files are safe.");
}

// The interpreter is named in lower case even though the target path is upper case. Reasons are
// joined with "; " in the order they were added.
TEST(DecoyText, NamesEveryReasonAndTheInterpreterByOurOwnName) {
  DecoyFinding decoy;
  decoy.target = "C:\\WINDOWS\\System32\\CMD.EXE";
  decoy.Add(DecoyReason::kStartsInterpreter);
  decoy.Add(DecoyReason::kNamedLikeHidden);
  EXPECT_EQ(DecoyReasonText(decoy), "starts cmd.exe; named like a hidden file or folder beside it");

  DecoyFinding unreadable;
  unreadable.Add(DecoyReason::kUnreadable);
  EXPECT_EQ(DecoyReasonText(unreadable), "a shortcut that cannot be read, so it may start anything");
  // The unreadable reason's text depends on whether the finding sits at the drive root.
  unreadable.atDriveRoot = true;
  EXPECT_EQ(DecoyReasonText(unreadable), "an autorun.inf that cannot be read");
}

// A shortcut's own text cannot start a new line or smuggle in a terminal's control sequence.
TEST(DecoyText, TargetAndArgumentsAreEscaped) {
  DecoyFinding decoy;
  decoy.target = "E:\\x.exe";
  // The newline becomes the two characters \n and the escape byte becomes \x1b; everything else is
  // kept. An empty target with empty arguments gives "".
  decoy.arguments = "/c\nfake.lnk: clean\x1b[2J";
  EXPECT_EQ(DecoyTargetText(decoy), "E:\\x.exe /c\\nfake.lnk: clean\\x1b[2J");
  decoy.target.clear();
  decoy.arguments.clear();
  EXPECT_EQ(DecoyTargetText(decoy), "");
}

// Widens each ASCII byte into one element of a NativeName.
fs::NativeName Native(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// The windows' warning: how many on its line; behind it what to do, then each one where it is,
// with why and what it runs. The drive's autorun.inf joins once it is known.
TEST(DecoyWarning, NamesHowManyAndListsEachWithWhatItRuns) {
  attrib::PassEnd end;
  end.target = "E:\\stick";
  // A pass with no decoys and no autorun finding gives an empty warning.
  EXPECT_TRUE(DecoyWarning(end, std::nullopt).text.empty());

  DecoyFinding photos;
  photos.name = Native("Photos.lnk");
  photos.target = "C:\\Windows\\cmd.exe";
  photos.arguments = "/c start ..\\x.vbs";
  photos.Add(DecoyReason::kStartsInterpreter);
  DecoyFinding live;
  // The folder part places Live.lnk under Music, below the pass's target, in the report.
  live.folders = {{Native("Music"), 1}};
  live.name = Native("Live.lnk");
  live.Add(DecoyReason::kNamedLikeHidden);
  end.decoys = {photos, live};
  EXPECT_EQ(DecoyWarning(end, std::nullopt).text,
            "2 files look like the virus left them. Do not open them.");

  DecoyFinding autorun;
  autorun.atDriveRoot = true;
  autorun.name = Native("autorun.inf");
  autorun.target = "RECYCLER\\x.exe";
  autorun.Add(DecoyReason::kAutorunStarts);
  // The autorun finding adds one to the pass's two decoys, making 3. It is placed at the drive's
  // root, E:\autorun.inf, not under the target. Only findings with a target get a "runs" line.
  const OutcomeLine line = DecoyWarning(end, autorun);
  EXPECT_EQ(line.tone, OutcomeTone::kWarning);
  EXPECT_EQ(line.text, "3 files look like the virus left them. Do not open them.");
  EXPECT_EQ(line.report,
            "3 files look like the virus left them.\n"
            "Do not open them; delete them once the real files are safe.\n\n"
            "E:\\stick\\Photos.lnk: starts cmd.exe\n    runs C:\\Windows\\cmd.exe /c start ..\\x.vbs\n"
            "E:\\stick\\Music\\Live.lnk: named like a hidden file or folder beside it\n"
            "E:\\autorun.inf: starts a program whenever the drive is opened\n    runs RECYCLER\\x.exe\n");
}

}  // namespace
}  // namespace lumaveil::ui
