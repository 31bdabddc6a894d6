// The main window's controls at the window's dpi: each placed by the table of
// ui/common/main_window_layout.h and given its font of that dpi. When the window moves to a
// monitor of another dpi the fonts are made again and every control is placed anew.
#pragma once

#include <array>

#include "ui/win32/gdi_objects.h"
#include "ui/win32/label.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

struct FrmUtamaControls {
  HWND tree = nullptr;
  HWND path_box = nullptr;
  std::array<HWND, 4> boxes{};     // Archive, Read-Only, Hidden, System
  std::array<HWND, 2> commands{};  // Scan, Stop
  HWND outcome = nullptr;
  HWND decoys = nullptr;
  Label* title = nullptr;
  Label* boxes_caption = nullptr;
  Label* folder = nullptr;
  Label* file_name = nullptr;
  Label* count = nullptr;
  Label* count_caption = nullptr;
};

class FrmUtamaLayout {
 public:
  explicit FrmUtamaLayout(UINT dpi) { SetDpi(dpi); }

  UINT Dpi() const { return dpi_; }
  // Makes the fonts of `dpi`; Place then places the controls at it.
  void SetDpi(UINT dpi);

  // The size of a window of `style` with a menu around the client area at this dpi.
  SIZE WindowSize(DWORD style, DWORD ex_style) const;
  // Where the banner is drawn in the client area.
  RECT Banner() const;
  // The font of the window's texts.
  HFONT TextFont() const { return tahoma_.get(); }

  void Place(const FrmUtamaControls& controls) const;

 private:
  UINT dpi_ = 0;
  Font tahoma_;
  Font arial_title_;
  Font button_font_;
};

}  // namespace lumaveil::win32
