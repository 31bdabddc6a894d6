// The rows below the main window's controls once Scan has returned: the outcome line of the
// pass, and the warning of its decoys with the drive's autorun.inf once the lookout has heard it.
#include "ui/common/scan_lines.h"

#include <gtest/gtest.h>

#include "tests/attrib/scan_fixture.h"

namespace lumaveil::ui {
namespace {

class ScanLinesTest : public ::testing::Test, public attrib::testing::ScanFixture {
 protected:
  FailureList failures_;
};

TEST_F(ScanLinesTest, NoPassYetOrARefusedPathGivesNoLine) {
  EXPECT_FALSE(ScanOutcomeLine(commands_, failures_));
  EXPECT_TRUE(ScanDecoyWarning(commands_).text.empty());
  ScanPath("C");  // refused with its box
  EXPECT_FALSE(ScanOutcomeLine(commands_, failures_));
  EXPECT_TRUE(ScanDecoyWarning(commands_).text.empty());
}

TEST_F(ScanLinesTest, APassGivesItsOutcomeAndItsDecoysWithTheDrivesAutorun) {
  MakeStick();

  ScanPath("C:\\stick");
  const std::optional<OutcomeLine> line = ScanOutcomeLine(commands_, failures_);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->tone, OutcomeTone::kAllRight);
  const OutcomeLine warning = ScanDecoyWarning(commands_);
  EXPECT_EQ(warning.text, "2 files look like the virus left them. Do not open them.");
  EXPECT_NE(warning.report.find("x.exe"), std::string::npos) << warning.report;

  // The next pass's findings replace them: nothing to warn of.
  drive_.Remove("autorun.inf");
  ScanPath("C:\\clean");
  EXPECT_TRUE(ScanOutcomeLine(commands_, failures_));
  EXPECT_TRUE(ScanDecoyWarning(commands_).text.empty());

  // A target that cannot be opened is a pass that says why, with no decoys.
  ScanPath("Q:\\Nothing");
  ASSERT_TRUE(ScanOutcomeLine(commands_, failures_));
  EXPECT_EQ(ScanOutcomeLine(commands_, failures_)->tone, OutcomeTone::kFailed);
  EXPECT_TRUE(ScanDecoyWarning(commands_).text.empty());
}

}  // namespace
}  // namespace lumaveil::ui
