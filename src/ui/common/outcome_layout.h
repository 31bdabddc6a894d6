// Where the outcome line stands, in twips, for every front end: on a row of its own below the
// label of the file just counted, across the window, which grows by that row. Every control
// above it keeps its place.
#pragma once

#include "ui/common/counter_layout.h"

namespace lumaveil::ui {

inline constexpr TwipBox kOutcomeBox{120, 5940, 5670, 330};
// The client area of the main window, with the row of the outcome line.
inline constexpr int kMainClientWidth = 5910;
inline constexpr int kMainClientHeight = 6360;

}  // namespace lumaveil::ui
