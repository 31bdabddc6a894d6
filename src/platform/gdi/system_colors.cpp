// The classic Windows colour scheme ("Windows Standard" of Windows 2000, which the progress bar's
// stored colours come from: its highlight is RGB(10, 36, 106)).
#include "platform/gdi/system_colors.h"

namespace lumaveil::gdi {
namespace {
constexpr COLORREF kClassic[kSystemColorCount] = {
    RGB(212, 208, 200),  // 0 scroll bar
    RGB(58, 110, 165),   // 1 desktop background
    RGB(10, 36, 106),    // 2 active caption
    RGB(128, 128, 128),  // 3 inactive caption
    RGB(212, 208, 200),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(0, 0, 0),        // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(255, 255, 255),  // 9 caption text
    RGB(212, 208, 200),  // 10 active border
    RGB(212, 208, 200),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(10, 36, 106),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(212, 208, 200),  // 15 button face (3-D face)
    RGB(128, 128, 128),  // 16 button shadow (3-D shadow)
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(212, 208, 200),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight (3-D highlight)
    RGB(64, 64, 64),     // 21 3-D dark shadow
    RGB(212, 208, 200),  // 22 3-D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(181, 181, 181),  // 25 (unnamed)
    RGB(0, 0, 128),      // 26 hot-tracked item
    RGB(166, 202, 240),  // 27 active caption gradient
    RGB(192, 192, 192),  // 28 inactive caption gradient
    RGB(10, 36, 106),    // 29 menu highlight
    RGB(212, 208, 200),  // 30 menu bar
};

std::shared_ptr<const SystemColorSource>& Source() {
  static std::shared_ptr<const SystemColorSource> source;
  return source;
}
}  // namespace

COLORREF ClassicSysColor(int index) {
  return index >= 0 && index < kSystemColorCount ? kClassic[index] : 0;
}

void SetSystemColorSource(std::shared_ptr<const SystemColorSource> source) {
  Source() = std::move(source);
}

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= kSystemColorCount) return 0;
  if (const auto& source = Source()) {
    if (const auto color = source->Color(index)) return *color & 0xFFFFFF;
  }
  return kClassic[index];
}

}  // namespace lumaveil::gdi
