#include "platform/shortcut/shortcut_reader.h"

#include <gtest/gtest.h>

#include "platform/shortcut/shortcut_fixtures.h"

namespace lumaveil::shortcut {
namespace {

using testing::ShortcutFixture;

std::optional<Shortcut> ReadFixture(const std::string& name) {
  const std::string bytes = ShortcutFixture(name);
  EXPECT_FALSE(bytes.empty()) << name << " is missing";
  return CreateShortcutReader()->Read(bytes);
}

TEST(ShortcutReader, ReadsTargetAndArgumentsTheShellWrote) {
  const auto decoy = ReadFixture("cmd_start_vbs.lnk");
  ASSERT_TRUE(decoy);
  EXPECT_EQ(decoy->target, "C:\\windows\\system32\\cmd.exe");
  EXPECT_EQ(decoy->arguments, "/c start ..\\x.vbs");

  const auto program = ReadFixture("hidden_exe.lnk");
  ASSERT_TRUE(program);
  EXPECT_EQ(program->target, "E:\\RECYCLER\\helper.exe");
  EXPECT_EQ(program->arguments, "");

  const auto document = ReadFixture("document.lnk");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->target, "E:\\Docs\\report.txt");
}

// Damaged, cut short or not a shortcut at all: no target is made up for it.
TEST(ShortcutReader, RefusesWhatIsNoShortcut) {
  const auto reader = CreateShortcutReader();
  EXPECT_FALSE(ReadFixture("damaged.lnk"));
  EXPECT_FALSE(reader->Read(""));
  EXPECT_FALSE(reader->Read("[autorun]\r\nopen=x.exe\r\n"));
  std::string cut = ShortcutFixture("cmd_start_vbs.lnk");
  cut.resize(76);  // the header alone, which promises more
  EXPECT_FALSE(reader->Read(cut));
}

}  // namespace
}  // namespace lumaveil::shortcut
