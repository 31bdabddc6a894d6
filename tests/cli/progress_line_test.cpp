/*
 * Tests ProgressLine against a FakeClock, so the first draw, the redraw limit, the rate figure and
 * the cut of a long folder name are checked at exact times rather than against a real clock.
 */
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/text_encoding.h"

namespace lumaveil::cli {
namespace {

using namespace std::chrono_literals;
using TimePoint = std::chrono::steady_clock::time_point;

struct FakeClock {
  TimePoint now{};
  // The returned clock reads `now` through `this`, so the FakeClock must outlive the ProgressLine
  // that holds it. Moving `now` forward is the only way time passes here.
  ProgressLine::Clock Function() {
    return [this] { return now; };
  }
};

TEST(ProgressLineTest, DrawsAQuarterSecondInAndThenFourTimesASecondAtMost) {
  FakeClock clock;
  std::ostringstream out;
  ProgressLine line(out, clock.Function());
  int asked = 0;
  const auto folder = [&] {
    ++asked;
    return std::string("/data");
  };
  clock.now += 249ms;
  line.Update(10, folder);
  EXPECT_EQ(out.str(), "") << "a pass over in a quarter second leaves no line";
  clock.now += 1ms;
  line.Update(20, folder);
  // At exactly 250 ms the line appears: 20 entries in 0.25 s is 80/s.
  EXPECT_EQ(out.str(), "\r20 entries, 80/s  /data");
  clock.now += 249ms;
  line.Update(30, folder);
  EXPECT_EQ(asked, 1) << "the folder's text is made only for a line that is drawn";
  clock.now += 1ms;
  line.Update(40, folder);
  EXPECT_EQ(asked, 2);
  // Clear blanks the last line drawn. "40 entries, 80/s  /data" is 23 columns wide, and 40 entries
  // in 0.5 s is again 80/s.
  line.Clear();
  EXPECT_TRUE(out.str().ends_with("\r" + std::string(23, ' ') + "\r"));
}

TEST(ProgressLineTest, AFolderTooLongKeepsItsEndCutBetweenCharacters) {
  FakeClock clock;
  std::ostringstream out;
  ProgressLine line(out, clock.Function());
  // 80 two-byte characters after a head of 21 columns: of the 79 columns the line may take, 55
  // bytes would be left, which would start inside a character.
  std::string folder;
  for (int i = 0; i < 80; ++i) folder += "\xC3\xA9";
  clock.now += 10s;
  line.Update(1000, [&] { return folder; });
  const std::string drawn = out.str();
  ASSERT_TRUE(drawn.starts_with("\r1000 entries, 100/s  ..."));
  const std::string tail = drawn.substr(drawn.find("...") + 3);
  // The 55 bytes kept would start at byte 160 - 55 = 105, an odd offset inside a two-byte
  // character, so the tail starts at 106 and holds 27 whole characters.
  EXPECT_EQ(tail, folder.substr(106)) << "the cut moves on to the next whole character";
  EXPECT_LE(text::Utf8CharacterCount(drawn), 80u) << "79 columns and the \\r";
}

}  // namespace
}  // namespace lumaveil::cli
