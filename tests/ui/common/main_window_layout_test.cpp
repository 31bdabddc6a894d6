// The main window's table of places, as both front ends convert it: every control inside the
// client area, none over another but Stop over Scan's right edge, and neighbours that touch
// still touching after rounding.
#include "ui/common/main_window_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumaveil::ui {
namespace {

namespace table = main_window;

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

TEST(MainWindowLayoutTest, ControlsStayInsideTheWindowApartAndInTheirRowsAtEveryDpi) {
  for (double dpi : {96.0, 120.0, 144.0, 192.0}) {
    SCOPED_TRACE(dpi);
    // What takes input, the counter and its caption: the labels behind them may reach under.
    std::vector<PixelRect> controls;
    for (const TwipBox& box : {table::kTree, table::kPathBox, table::kCommands[0],
                               table::kCommands[1], table::kCount, table::kCountCaption,
                               table::kOutcome, table::kDecoys}) {
      controls.push_back(TwipsToPixels(box, dpi));
    }
    for (const TwipBox& box : table::kAttributeBoxes) controls.push_back(TwipsToPixels(box, dpi));
    const int width = TwipsToPixels(table::kClientWidth, dpi);
    const int height = TwipsToPixels(table::kClientHeight, dpi);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const PixelRect& c = controls[i];
      EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= width && c.y + c.height <= height)
          << i;
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        if (i == 2 && j == 3) continue;  // Scan and Stop, each drawn with its own edge
        EXPECT_FALSE(Overlap(c, controls[j])) << i << " and " << j;
      }
    }
    const PixelRect scan = controls[2];
    EXPECT_LE(controls[3].x, scan.x + scan.width) << "Stop meets Scan";
    const PixelRect tree = TwipsToPixels(table::kTree, dpi);
    EXPECT_LT(tree.y + tree.height, TwipsToPixels(table::kPathBox, dpi).y);
    // The outcome line and the warning touch, below the label of the file just counted.
    const PixelRect outcome = TwipsToPixels(table::kOutcome, dpi);
    const PixelRect file_name = TwipsToPixels(table::kFileName, dpi);
    EXPECT_GE(outcome.y, file_name.y + file_name.height);
    EXPECT_EQ(outcome.y + outcome.height, TwipsToPixels(table::kDecoys, dpi).y);
  }
}

}  // namespace
}  // namespace lumaveil::ui
