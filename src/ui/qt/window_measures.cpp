/*
 * Converts twip measures into pixels at the logical dpi of a widget's screen, and centres windows
 * on a screen.
 */
#include "ui/qt/window_measures.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/common/twips.h"

namespace lumaveil::qt {

TwipScale TwipScale::For(const QWidget* widget) {
  // The widget's own screen, else the primary screen, else the design dpi. A dpi that is not
  // positive also falls back to the design dpi.
  const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : ui::kDesignDpi;
  return TwipScale(dpi > 0 ? dpi : ui::kDesignDpi);
}

int TwipScale::Pixels(int twips) const { return ui::TwipsToPixels(twips, dpi_); }

QRect TwipScale::Rect(const ui::TwipBox& box) const {
  const ui::PixelRect r = ui::TwipsToPixels(box, dpi_);
  return QRect(r.x, r.y, r.width, r.height);
}

QSize TwipScale::Size(int width, int height) const {
  return QSize(Pixels(width), Pixels(height));
}

void TwipScale::Place(QWidget* widget, const ui::TwipBox& box) const {
  widget->setGeometry(Rect(box));
}

void CentreOnScreen(QWidget* window, const QScreen* screen) {
  // With no screen, the window keeps its position.
  if (screen == nullptr) return;
  // The frame geometry includes the title bar and borders, so the whole window, not just its
  // client area, is centred within the screen's available area.
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace lumaveil::qt
