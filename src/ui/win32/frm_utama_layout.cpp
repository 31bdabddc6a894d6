/*
 * Holds the main window's dpi and the three fonts built at it, and turns the shared twip table of
 * the main window into pixels. SetDpi must run before Place, so that the rectangles and the fonts
 * sent to the controls match the new dpi. WindowSize and Banner read only the dpi. Place moves
 * each control to its table box, then gives the buttons the desktop's message font, the title the
 * Arial title font, and every other control and label Tahoma.
 */
#include "ui/win32/frm_utama_layout.h"

#include "ui/common/main_window_layout.h"
#include "ui/win32/form_layout.h"
#include "ui/win32/window.h"

namespace lumaveil::win32 {

namespace {

namespace table = ui::main_window;

// The desktop's message font, the font Windows gives push buttons.
Font ButtonFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // If the system metrics can't be read, buttons fall back to Tahoma like the other controls.
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return TahomaFont(dpi);
  }
  LOGFONTW font = metrics.lfMessageFont;
  // The message font's height is given for the system dpi. At 96 system dpi and a window at 144
  // dpi, a height of -12 becomes -18.
  font.lfHeight = MulDiv(font.lfHeight, int(dpi), int(SystemDpi()));
  return Font(CreateFontIndirectW(&font));
}

}  // namespace

void FrmUtamaLayout::SetDpi(UINT dpi) {
  dpi_ = dpi;
  tahoma_ = TahomaFont(dpi_);
  arial_title_ = ArialTitleFont(dpi_);
  button_font_ = ButtonFont(dpi_);
}

SIZE FrmUtamaLayout::WindowSize(DWORD style, DWORD ex_style) const {
  const TwipLayout layout(dpi_);
  return OuterSize(layout.Pixels(table::kClientWidth), layout.Pixels(table::kClientHeight), style,
                   ex_style, true, dpi_);
}

RECT FrmUtamaLayout::Banner() const { return TwipLayout(dpi_).Rect(table::kBanner); }

void FrmUtamaLayout::Place(const FrmUtamaControls& controls) const {
  const TwipLayout layout(dpi_);
  layout.Place(controls.tree, table::kTree);
  layout.Place(controls.path_box, table::kPathBox);
  for (int i = 0; i < 4; ++i) layout.Place(controls.boxes[i], table::kAttributeBoxes[i]);
  for (int i = 0; i < 2; ++i) layout.Place(controls.commands[i], table::kCommands[i]);
  layout.Place(controls.outcome, table::kOutcome);
  layout.Place(controls.decoys, table::kDecoys);
  // TRUE makes each control redraw in its new font straight away.
  for (HWND control : {controls.tree, controls.path_box, controls.boxes[0], controls.boxes[1],
                       controls.boxes[2], controls.boxes[3], controls.outcome, controls.decoys}) {
    SendMessageW(control, WM_SETFONT, WPARAM(tahoma_.get()), TRUE);
  }
  for (HWND button : controls.commands) {
    SendMessageW(button, WM_SETFONT, WPARAM(button_font_.get()), TRUE);
  }

  controls.title->Place(layout.Rect(table::kTitle));
  // Only the title gets the Arial title font; the labels below all get Tahoma.
  controls.title->SetFont(arial_title_.get());
  controls.folder->Place(layout.Rect(table::kFolderLabel));
  controls.boxes_caption->Place(layout.Rect(table::kBoxesCaption));
  controls.file_name->Place(layout.Rect(table::kFileName));
  controls.count->Place(layout.Rect(table::kCount));
  controls.count_caption->Place(layout.Rect(table::kCountCaption));
  for (Label* label : {controls.folder, controls.boxes_caption, controls.file_name,
                       controls.count, controls.count_caption}) {
    label->SetFont(tahoma_.get());
  }
}

}  // namespace lumaveil::win32
