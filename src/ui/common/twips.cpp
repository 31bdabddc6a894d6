/*
 * Scales twips to pixels at a given dpi, and builds rectangles from scaled edges.
 */
#include "ui/common/twips.h"

#include <cmath>

namespace lumaveil::ui {

namespace {
constexpr double kTwipsPerInch = 1440.0;
}  // namespace

int TwipsToPixels(int twips, double dpi) {
  // !(dpi > 0) also catches NaN, so any unusable dpi falls back to 96.
  if (!(dpi > 0)) dpi = kDesignDpi;
  // At 96 dpi, 15 twips is 15 × 96 / 1440 = 1 pixel.
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

PixelRect TwipsToPixels(int left, int top, int width, int height, double dpi) {
  const int x = TwipsToPixels(left, dpi);
  const int y = TwipsToPixels(top, dpi);
  return PixelRect{x, y, TwipsToPixels(left + width, dpi) - x, TwipsToPixels(top + height, dpi) - y};
}

PixelRect TwipsToPixels(const TwipBox& box, double dpi) {
  return TwipsToPixels(box.left, box.top, box.width, box.height, dpi);
}

}  // namespace lumaveil::ui
