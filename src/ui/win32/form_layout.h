// Places controls by their designed positions in twips at a window's dpi.
#pragma once

#include "ui/common/twips.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

class TwipLayout {
 public:
  explicit TwipLayout(UINT dpi) : dpi_(dpi) {}
  UINT Dpi() const { return dpi_; }
  int Pixels(int twips) const { return ui::TwipsToPixels(twips, dpi_); }
  RECT Rect(const ui::TwipBox& box) const {
    const ui::PixelRect r = ui::TwipsToPixels(box, dpi_);
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
  }
  // Moves a control to its designed place.
  void Place(HWND control, const ui::TwipBox& box) const {
    const RECT r = Rect(box);
    SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  UINT dpi_;
};

}  // namespace lumaveil::win32
