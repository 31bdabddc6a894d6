/*
 * Builds and runs the About window. The constructor sizes the window from its designed client size
 * in twips at the system dpi, then creates it and registers it with `windows_`. It then adds the
 * labels, the program icon, the origin bitmap, the list box and the group box around the upper
 * part. Show centres the window only on its first showing. HandleMessage gives static controls and
 * buttons the button-face background. Destroyed tells `windows_` the window is gone, balancing the
 * Opened call in the constructor.
 */
#include "ui/win32/about_window.h"

#include "platform/gdi/types.h"
#include "ui/win32/form_layout.h"
#include "ui/win32/pictures.h"
#include "ui/win32/resources.h"

namespace lumaveil::win32 {

namespace {

// Not clipping its children: the frame paints only its outline, the window the face within it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
// WS_EX_CONTROLPARENT lets Tab move the focus into the child controls, such as the list box.
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
const COLORREF kValueBlue = gdi::RGB(0, 0, 255);
const COLORREF kBlack = gdi::RGB(0, 0, 0);

// One caption: its text, its box in twips measured from the frame's corner, and its colour.
struct LabelText {
  const wchar_t* text;
  int left, top, width, height;
  COLORREF color;
};

}  // namespace

About::About(TopLevelWindows& windows)
    : windows_(windows), dpi_(SystemDpi()), tahoma_(TahomaFont(dpi_)),
      origin_(LoadPicture(IDB_ORIGIN)) {
  const TwipLayout layout(dpi_);
  // At 96 dpi (1440 twips to the inch) the client area of 5865 x 2880 twips is 391 x 192 pixels;
  // OuterSize grows that to the whole window for this style.
  const SIZE outer = OuterSize(layout.Pixels(5865), layout.Pixels(2880), kStyle, kExStyle, false,
                               dpi_);
  Create(L"LumaveilAbout", kExStyle, kStyle, L"About", CW_USEDEFAULT, CW_USEDEFAULT, outer.cx,
         outer.cy, nullptr, nullptr, GetSysColorBrush(COLOR_BTNFACE));
  // Paired with windows_.Closed() in Destroyed, so the count of open top-level windows stays
  // balanced.
  windows_.Opened();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Creates one child control at its designed twip box, with the control's id passed in the menu
  // slot, and gives it Tahoma without a redraw, since nothing is shown yet.
  const auto child = [&](const wchar_t* class_name, const wchar_t* text, DWORD style,
                         DWORD ex_style, int id, int left, int top, int width, int height) {
    const RECT r = layout.Rect({left, top, width, height});
    HWND control = CreateWindowExW(ex_style, class_name, text,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, hwnd(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                   nullptr);
    // Gives the new control the Tahoma font without redrawing it, since the window is not shown
    // yet.
    SendMessageW(control, WM_SETFONT, WPARAM(tahoma_.get()), FALSE);
    return control;
  };

  // Labels first, so they lie above the frame drawn around them.
  const LabelText texts[] = {
      {L"Core Engine", 1320, 240, 1215, 255, kBlack},
      {L"V . 1 . 0", 3120, 240, 1695, 255, kValueBlue},
      {L"Company ", 1320, 600, 1215, 375, kBlack},
      {L"Tandrel Technologie ", 3120, 600, 1575, 255, kValueBlue},
      {L"Programmer Name", 1320, 960, 1335, 255, kBlack},
      {L"Lumaveil developers", 3120, 960, 1455, 255, kValueBlue},
  };
  // Label ids run on from kFirstLabelId: the six captions take the first six and the origin
  // caption the seventh.
  int id = kFirstLabelId;
  for (const LabelText& t : texts) {
    // Inside the frame: positions are the frame's (120, 120) plus the label's own.
    auto label = std::make_unique<Label>(hwnd(), id++, t.text, Label::Fit::Clip,
                                         Label::Repaint::AtOnce, t.color);
    // The first caption's box starts at (120 + 1320, 120 + 240) = (1440, 360) twips, which is (96,
    // 24) pixels at 96 dpi.
    label->Place(layout.Rect({120 + t.left, 120 + t.top, t.width, t.height}));
    label->SetFont(tahoma_.get());
    // Runs after SetFont, so any measuring it does uses Tahoma rather than the default font.
    label->GrowToText();
    labels_.push_back(std::move(label));
  }
  // Sits outside the frame, beside the origin bitmap, at the bottom of the window.
  auto origin = std::make_unique<Label>(hwnd(), id++, L"Made in Indonesia", Label::Fit::Clip,
                                        Label::Repaint::AtOnce, kBlack);
  origin->Place(layout.Rect({480, 2520, 2295, 255}));
  origin->SetFont(tahoma_.get());
  origin->GrowToText();
  labels_.push_back(std::move(origin));

  // The icon is 480 twips square, which is 32 pixels at 96 dpi. The destructor frees it, and icon_
  // stays null if the load fails.
  icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                                        layout.Pixels(480), layout.Pixels(480), 0));
  // The frame's corner (120, 120) plus the icon's own offset (360, 480) places the icon at (480,
  // 600) twips.
  HWND image1 = child(L"STATIC", L"", SS_ICON | SS_REALSIZECONTROL, 0, kImage1Id, 120 + 360,
                      120 + 480, 480, 480);
  SendMessageW(image1, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon_));
  // With SS_REALSIZECONTROL, the static control scales the image to the control's box rather than
  // resizing itself to the image.
  HWND image3 = child(L"STATIC", L"", SS_BITMAP | SS_REALSIZECONTROL, 0, kImage3Id, 120, 2520,
                      270, 180);
  SendMessageW(image3, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(origin_.get()));

  // LBS_NOINTEGRALHEIGHT keeps the list at its designed height instead of shrinking it to a whole
  // number of lines.
  HWND list = child(L"LISTBOX", L"", WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP,
                    WS_EX_CLIENTEDGE, kList1Id, 120, 1560, 5655, 840);
  for (const wchar_t* line :
       {L"Aplikasi ini bertujuan untuk Mencari File-file Hidden virus",
        L"Program ini tersedia 4 checklist yang memiliki Fungsi masing-masing ",
        L"untuk mengatur File-file yang ada di dalam folder menjadi Hidden , Read only ,",
        L"Archive , System"}) {
    // The style has no LBS_SORT, so the lines stay in the order given.
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  child(L"BUTTON", L"About : ", BS_GROUPBOX, 0, kFrame1Id, 120, 120, 5655, 1335);
}

About::~About() {
  // An icon from LoadImageW without LR_SHARED must be freed with DestroyIcon.
  if (icon_ != nullptr) DestroyIcon(icon_);
}

void About::Show() {
  // Only the first showing centres the window; later showings leave it wherever the user moved it.
  if (!shown_) CentreOnScreen(hwnd());
  shown_ = true;
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
}

LRESULT About::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // Static controls and buttons such as the group box ask their parent for colours. The system
    // brush returned is owned by the system and is never deleted.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
      return BackgroundWindow::HandleMessage(message, wparam, lparam);
  }
}

void About::PaintBackground(HDC dc) {
  RECT client;
  GetClientRect(hwnd(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

void About::Destroyed() { windows_.Closed(); }

}  // namespace lumaveil::win32
