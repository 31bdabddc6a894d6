// Twips (ui/common/twips.h) on the screen a Qt widget is on.
#pragma once

#include <QRect>

#include "ui/common/twips.h"

class QScreen;
class QWidget;

namespace lumaveil::qt {

class TwipScale {
 public:
  explicit TwipScale(double logical_dpi) : dpi_(logical_dpi) {}
  // The scale of the screen the widget is on (the primary screen before it is shown).
  static TwipScale For(const QWidget* widget);

  int Pixels(int twips) const;
  QRect Rect(const ui::TwipBox& box) const;
  QSize Size(int width, int height) const;
  // Places `widget` in its parent's client area.
  void Place(QWidget* widget, const ui::TwipBox& box) const;

 private:
  double dpi_;
};

// Moves the top-level `window` so that its frame is centred in the available area of `screen`;
// leaves it where it is when there is no screen.
void CentreOnScreen(QWidget* window, const QScreen* screen);

}  // namespace lumaveil::qt
