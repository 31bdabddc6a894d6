/*
 * Creates the windows' plain labels and pictures as QLabels, named for lookup and placed from
 * twips through a TwipScale. Labels also get Tahoma, a text colour and, when needed, more width.
 */
#include "ui/qt/form_label.h"

#include <QLabel>

#include "ui/qt/program_fonts.h"
#include "ui/qt/window_measures.h"

namespace lumaveil::qt {

QLabel* AddFormLabel(QWidget* parent, const TwipScale& scale, const char* name,
                     const QString& text, const ui::TwipBox& box, const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(TahomaFont());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  scale.Place(label, box);
  // The width is measured after placing, so a label only grows: a text needing 130 pixels in a
  // 100-pixel box widens it to 130, and a label is never narrowed.
  const int needed = label->sizeHint().width();
  if (needed > label->width()) label->resize(needed, label->height());
  return label;
}

QLabel* AddFormPicture(QWidget* parent, const TwipScale& scale, const char* name,
                       const QPixmap& picture, const ui::TwipBox& box) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setPixmap(picture);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scale.Place(image, box);
  return image;
}

}  // namespace lumaveil::qt
