#include "platform/shortcut/shell_link_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/shortcut/shortcut_fixtures.h"

namespace lumaveil::shortcut {
namespace {

using testing::ShortcutFixture;

// Every shortcut the shell wrote is whole; every cut of one is not, wherever it falls.
TEST(ShellLinkLayout, OnlyAWholeShortcutPasses) {
  for (const char* name : {"cmd_start_vbs.lnk", "hidden_exe.lnk", "document.lnk"}) {
    const std::string whole = ShortcutFixture(name);
    ASSERT_FALSE(whole.empty()) << name;
    EXPECT_TRUE(IsWholeShellLink(whole)) << name;
    for (std::size_t length = 0; length < whole.size(); ++length) {
      EXPECT_FALSE(IsWholeShellLink(whole.substr(0, length))) << name << " cut at " << length;
    }
  }
  EXPECT_FALSE(IsWholeShellLink("[autorun]\r\nopen=x.exe\r\n"));
}

// Sizes that promise more than there is, in a shortcut of full length.
TEST(ShellLinkLayout, SizesThatLeadPastTheEndAreRefused) {
  const std::string whole = ShortcutFixture("cmd_start_vbs.lnk");
  ASSERT_GT(whole.size(), 0x50u);
  const auto flags = static_cast<unsigned char>(whole[20]);
  ASSERT_TRUE(flags & 0x01) << "the fixture has an item list";

  std::string longList = whole;
  longList[0x4C] = '\xff';
  longList[0x4D] = '\x7f';
  EXPECT_FALSE(IsWholeShellLink(longList));

  // The last block made larger than what is left: it reaches past the end.
  std::string longBlock = whole;
  longBlock[longBlock.size() - 4] = '\x10';
  EXPECT_FALSE(IsWholeShellLink(longBlock));

  std::string badHeader = whole;
  badHeader[0] = '\x4D';
  EXPECT_FALSE(IsWholeShellLink(badHeader));
}

}  // namespace
}  // namespace lumaveil::shortcut
