// The outcome line of the main window: what the last pass or undo did, on one line, in a
// colour and with an icon that tell failures apart at a glance. It is an owner-drawn button: a
// click, or Space when it has the focus, opens the report with every failed entry. Before the
// first pass it is empty and takes no focus. The warning of the decoys a pass found is another
// such line, with their list behind it.
#pragma once

#include "ui/common/outcome_line.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

class OutcomeLineButton {
 public:
  // Creates the button as child `id` of `parent`, placed by the parent's layout.
  OutcomeLineButton(HWND parent, int id);

  HWND hwnd() const { return button_; }
  void SetLine(const ui::OutcomeLine& line);
  const ui::OutcomeLine& Line() const { return line_; }

  // Draws the line for the parent's WM_DRAWITEM, in `font` at the window's `dpi`.
  void Draw(const DRAWITEMSTRUCT& item, HFONT font, UINT dpi) const;

 private:
  HWND button_;
  ui::OutcomeLine line_;
};

}  // namespace lumaveil::win32
