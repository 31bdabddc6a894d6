#include "ui/common/decoy_text.h"

#include <gtest/gtest.h>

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

TEST(DecoyText, NamesEveryReasonAndTheInterpreterByOurOwnName) {
  DecoyFinding decoy;
  decoy.target = "C:\\WINDOWS\\System32\\CMD.EXE";
  decoy.Add(DecoyReason::kStartsInterpreter);
  decoy.Add(DecoyReason::kNamedLikeHidden);
  EXPECT_EQ(DecoyReasonText(decoy), "starts cmd.exe; named like a hidden file or folder beside it");

  DecoyFinding unreadable;
  unreadable.Add(DecoyReason::kUnreadable);
  EXPECT_EQ(DecoyReasonText(unreadable), "a shortcut that cannot be read, so it may start anything");
  unreadable.atDriveRoot = true;
  EXPECT_EQ(DecoyReasonText(unreadable), "an autorun.inf that cannot be read");
}

// A shortcut's own text cannot start a new line or smuggle in a terminal's control sequence.
TEST(DecoyText, TargetAndArgumentsAreEscaped) {
  DecoyFinding decoy;
  decoy.target = "E:\\x.exe";
  decoy.arguments = "/c\nfake.lnk: clean\x1b[2J";
  EXPECT_EQ(DecoyTargetText(decoy), "E:\\x.exe /c\\nfake.lnk: clean\\x1b[2J");
  decoy.target.clear();
  decoy.arguments.clear();
  EXPECT_EQ(DecoyTargetText(decoy), "");
}

}  // namespace
}  // namespace lumaveil::ui
