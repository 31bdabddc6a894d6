/*
 * Measures and draws UTF-8 text with GDI for code that keeps its own 32-bit pixel buffers. Fonts
 * are made on first use at the renderer's dpi and cached by their description, and every call
 * works in the one memory device context made at construction. Draw copies the clipped part of the
 * target into a DIB section, draws the text there, then copies it back with the top byte cleared.
 */
#include "ui/win32/gdi_text_renderer.h"

#include <algorithm>
#include <cstring>

#include "common/text_encoding.h"

namespace lumaveil::win32 {

GdiTextRenderer::GdiTextRenderer(UINT dpi) : dpi_(dpi), dc_(CreateCompatibleDC(nullptr)) {}

HFONT GdiTextRenderer::FontFor(const gdi::FontDescription& font) const {
  // The key joins every field of the description, so two descriptions that differ in any one of
  // them, such as italic alone, get separate fonts; the last three characters are '0' or '1' for
  // italic, underline and strikethrough.
  const std::string key = font.face + '|' + std::to_string(font.point_size) + '|' +
                          std::to_string(font.weight) + '|' + char('0' + font.italic) +
                          char('0' + font.underline) + char('0' + font.strikethrough);
  // A font is created once per key and then kept in the map, so the handle returned stays in use
  // for later calls with the same description.
  auto found = fonts_.find(key);
  if (found == fonts_.end()) {
    found = fonts_
                .emplace(key, CreatePointFont(text::Utf8ToUtf16OrEmpty(font.face).c_str(),
                                              font.point_size, font.weight, dpi_, font.italic,
                                              font.underline, font.strikethrough))
                .first;
  }
  return found->second.get();
}

gdi::TextExtent GdiTextRenderer::Measure(const gdi::FontDescription& font,
                                         std::string_view utf8) const {
  // The font is selected only for this call; the Selection puts the previous object back when
  // Measure returns.
  Selection selected(dc_.get(), FontFor(font));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_.get(), &metrics);
  const std::wstring text = text::Utf8ToUtf16OrEmpty(utf8);
  SIZE size{0, 0};
  // An empty text measures zero wide but still gets the font's line height.
  if (!text.empty()) GetTextExtentPoint32W(dc_.get(), text.c_str(), int(text.size()), &size);
  return gdi::TextExtent{size.cx, metrics.tmHeight};
}

void GdiTextRenderer::Draw(const gdi::FontDescription& font, std::string_view utf8, int x, int y,
                           gdi::COLORREF color, const gdi::PixelBuffer& target,
                           const gdi::RECT& clip) const {
  const int width = clip.right - clip.left;
  const int height = clip.bottom - clip.top;
  // Nothing is drawn for an empty or inverted clip or a buffer without pixels.
  if (width <= 0 || height <= 0 || target.pixels == nullptr) return;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the layer keeps its rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The section is held by a Bitmap, so it is deleted on every return path.
  Bitmap section(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || bits == nullptr) return;

  // A 32-bit DIB pixel is 0x00RRGGBB in memory order, as the layer's are: rows copy as they are.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // Row `row` of the clip inside the target; the clip is taken to lie within the target's rows and
  // columns.
  const auto row_of = [&](int row) {
    return target.pixels + static_cast<std::ptrdiff_t>(clip.top + row) * target.width + clip.left;
  };
  // The target's pixels go in first so that the text, drawn with a transparent background, lands
  // over what is already there.
  for (int row = 0; row < height; ++row) {
    std::memcpy(pixels + static_cast<std::ptrdiff_t>(row) * width, row_of(row),
                sizeof(std::uint32_t) * width);
  }
  {
    // The bitmap and font are selected in a nested scope, so both are deselected before the pixels
    // are read back.
    Selection selected_bitmap(dc_.get(), section.get());
    Selection selected_font(dc_.get(), FontFor(font));
    SetBkMode(dc_.get(), TRANSPARENT);
    SetTextColor(dc_.get(), color);
    SetTextAlign(dc_.get(), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const std::wstring text = text::Utf8ToUtf16OrEmpty(utf8);
    // The position moves from target coordinates to the section's, whose origin is the clip's
    // top-left corner; e.g. x 40 with clip.left 30 draws at 10.
    TextOutW(dc_.get(), x - clip.left, y - clip.top, text.c_str(), int(text.size()));
    // GDI may batch drawing; the flush puts the text into the section's bits before they are read.
    GdiFlush();
  }
  // GDI leaves the top byte of what it draws undefined; the layer keeps it 0.
  for (int row = 0; row < height; ++row) {
    const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(row) * width;
    std::uint32_t* to = row_of(row);
    // Every pixel of the clip is written back, whether the text touched it or not.
    for (int column = 0; column < width; ++column) to[column] = from[column] & 0x00FFFFFFu;
  }
}

}  // namespace lumaveil::win32
