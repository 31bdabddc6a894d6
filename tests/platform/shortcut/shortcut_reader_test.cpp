#include "platform/shortcut/shortcut_reader.h"

#include <gtest/gtest.h>

#include "tests/platform/shortcut/shortcut_fixtures.h"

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

// A stick's shortcut may be cut off anywhere: every cut is read or refused, never read past its
// end (the sanitizer build sees any read beyond the bytes), and a cut inside the header is
// always refused.
TEST(ShortcutReader, EveryCutOfAShortcutIsReadOrRefusedWithoutHarm) {
  const auto reader = CreateShortcutReader();
  for (const char* name : {"cmd_start_vbs.lnk", "hidden_exe.lnk"}) {
    const std::string whole = ShortcutFixture(name);
    ASSERT_FALSE(whole.empty()) << name;
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const std::string cut = whole.substr(0, length);
      const std::optional<Shortcut> read = reader->Read(cut);
      if (length < 76) {
        EXPECT_FALSE(read) << name << " cut at " << length;
      }
    }
  }
}

}  // namespace
}  // namespace lumaveil::shortcut
