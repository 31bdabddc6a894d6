// Where the outcome line stands, in twips, for every front end: on a row of its own below the
// label of the file just counted, across the window, which grows by that row; below it, on a
// row of its own too, the warning of the decoys the check found. Every control above them
// keeps its place.
#pragma once

#include "ui/common/counter_layout.h"

namespace lumaveil::ui {

inline constexpr TwipBox kOutcomeBox{120, 5940, 5670, 330};
inline constexpr TwipBox kDecoyBox{120, 6270, 5670, 330};
// The client area of the main window, with the rows of the outcome line and the warning.
inline constexpr int kMainClientWidth = 5910;
inline constexpr int kMainClientHeight = 6690;

}  // namespace lumaveil::ui
