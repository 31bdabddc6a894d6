// Where every control of the main window stands, in twips, for both front ends; each converts
// them to pixels at the dpi of its screen (ui/common/twips.h).
//
// The file counter must show whole up to its largest value: a 555-twip box held four digits
// and wrapped the rest onto a line nobody could see, so the box reaches left over the empty
// part of its row instead (its right edge stays), and its caption keeps its gap to it. The
// outcome line stands on a row of its own below the label of the file just counted, across the
// window, which grows by that row; below it, on a row of its own too, the warning of the decoys
// the check found. Every control above them keeps its place.
#pragma once

#include <array>
#include <string_view>

#include "ui/common/twips.h"

namespace lumaveil::ui::main_window {

// The client area, with the rows of the outcome line and the warning.
inline constexpr int kClientWidth = 5910;
inline constexpr int kClientHeight = 6690;

inline constexpr TwipBox kBanner{0, 0, 5925, 1845};
inline constexpr TwipBox kTitle{120, 1200, 4575, 495};
inline constexpr int kPathBoxTop = 3240;
// The tree ends just above the path box, so no folder hides behind the box.
inline constexpr TwipBox kTree{0, 1920, 5880, kPathBoxTop - 60 - 1920};
inline constexpr TwipBox kPathBox{120, kPathBoxTop, 5625, 285};
inline constexpr TwipBox kBoxesCaption{120, 4080, 2100, 195};
// Archive, Read-Only, Hidden, System.
inline constexpr std::array<TwipBox, 4> kAttributeBoxes{
    {{120, 4365, 1275, 195}, {120, 4605, 1275, 195}, {1470, 4365, 1275, 195},
     {1470, 4605, 1275, 195}}};
// Scan, Stop.
inline constexpr std::array<TwipBox, 2> kCommands{{{3240, 4320, 1215, 375},
                                                   {4440, 4320, 1335, 375}}};
inline constexpr TwipBox kFolderLabel{120, 4920, 4575, 255};
inline constexpr TwipBox kCount{4500, 4920, 1335, 195};
inline constexpr TwipBox kCountCaption{3975, 4920, 405, 195};
inline constexpr TwipBox kFileName{0, 5280, 5895, 615};
inline constexpr TwipBox kOutcome{120, 5940, 5670, 330};
inline constexpr TwipBox kDecoys{120, 6270, 5670, 330};

// The widest text the counter shows: the largest count.
inline constexpr std::string_view kWidestCountText = ": 2147483647";

}  // namespace lumaveil::ui::main_window
