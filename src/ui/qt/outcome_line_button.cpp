/*
 * Draws the outcome line as a flat button and opens the report behind it. SetLine stores the line
 * and enables the button only when the line has text. paintEvent draws an icon chosen from the
 * line's tone, then the text in the tone's colour, cut short to fit the width. ShowOutcomeReport
 * shows the stored report in a modal dialog that the user can select from and copy.
 */
#include "ui/qt/outcome_line_button.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace lumaveil::qt {
namespace {

// kDone and any mark not listed both leave the switch and get the apply-button icon.
QStyle::StandardPixmap IconOf(ui::OutcomeMark mark) {
  switch (mark) {
    case ui::OutcomeMark::kError: return QStyle::SP_MessageBoxCritical;
    case ui::OutcomeMark::kWarning: return QStyle::SP_MessageBoxWarning;
    case ui::OutcomeMark::kDone: break;
  }
  return QStyle::SP_DialogApplyButton;
}

}  // namespace

OutcomeLineButton::OutcomeLineButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  // Starts disabled so that the empty line takes no clicks until SetLine gives it text.
  setEnabled(false);
}

void OutcomeLineButton::SetLine(const ui::OutcomeLine& line) {
  line_ = line;
  setText(QString::fromStdString(line.text));
  // The tooltip carries the full text, since paintEvent may cut it short with an ellipsis.
  setToolTip(text());
  // An empty line (no warning) is nothing to open.
  setEnabled(!line.text.empty());
  setFocusPolicy(line.text.empty() ? Qt::NoFocus : Qt::StrongFocus);
  update();
}

QSize OutcomeLineButton::sizeHint() const {
  // Two pixels of padding above and below the text, plus two for the focus frame's inset.
  return QSize(200, fontMetrics().height() + 6);
}

void OutcomeLineButton::paintEvent(QPaintEvent*) {
  if (text().isEmpty()) return;
  QPainter painter(this);
  // The icon is square and kept 2 px from the top and bottom. For example, a height of 19 with a
  // font height of 13 gives min(15, 15) = 15, placed at y = 2.
  const int side = std::min(height() - 4, fontMetrics().height() + 2);
  const QRect icon_box(2, (height() - side) / 2, side, side);
  style()->standardIcon(IconOf(ui::MarkOf(line_.tone)), nullptr, this).paint(&painter, icon_box);
  // The text starts 6 px right of the icon and keeps 2 px from the right edge.
  const QRect text_box = rect().adjusted(icon_box.right() + 6, 0, -2, 0);
  const ui::Rgb colour = ui::TextColour(line_.tone);
  painter.setPen(QColor(colour.red, colour.green, colour.blue));
  painter.drawText(text_box, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, text_box.width()));
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(0, 1, 0, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void ShowOutcomeReport(QWidget* parent, const ui::OutcomeLine& line) {
  // The dialog is on the stack and runs modally. The widgets created with it as parent are deleted
  // when it goes out of scope.
  QDialog dialog(parent);
  dialog.setObjectName("OutcomeReport");
  dialog.setWindowTitle(QString::fromStdString(line.reportTitle));
  auto* layout = new QVBoxLayout(&dialog);
  auto* report = new QPlainTextEdit(QString::fromStdString(line.report), &dialog);
  report->setObjectName("report");
  report->setReadOnly(true);
  // No wrapping, so each failed entry stays on one line and a long path scrolls sideways.
  report->setLineWrapMode(QPlainTextEdit::NoWrap);
  report->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(report);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QPushButton* copy = buttons->addButton("Copy", QDialogButtonBox::ActionRole);
  copy->setObjectName("copy");
  // The copy button takes the whole report, whatever part of it is selected. The dialog is the
  // connection's context, so the captured report pointer is only used while the dialog lives.
  QObject::connect(copy, &QPushButton::clicked, &dialog, [report] {
    QApplication::clipboard()->setText(report->toPlainText());
  });
  // The Close button makes the box emit rejected, which ends exec.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  const QFontMetrics metrics(report->font());
  // Sized for about 90 average characters by 20 lines of the report's font.
  dialog.resize(metrics.averageCharWidth() * 90, metrics.lineSpacing() * 20);
  report->setFocus();
  dialog.exec();
}

}  // namespace lumaveil::qt
