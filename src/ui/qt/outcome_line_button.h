// The outcome line of the main window: what the last pass or undo did, on one line, in a
// colour and with an icon that tell failures apart at a glance. It is a flat button: a click,
// or Space when it has the focus, opens the report with every failed entry. Before the first
// pass it is empty and takes no focus. The warning of the decoys a pass found is another such
// line, with their list behind it.
#pragma once

#include <QAbstractButton>
#include <QString>

#include "ui/common/outcome_line.h"

namespace lumaveil::qt {

class OutcomeLineButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit OutcomeLineButton(QWidget* parent = nullptr);

  void SetLine(const ui::OutcomeLine& line);
  const ui::OutcomeLine& Line() const { return line_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ui::OutcomeLine line_;
};

// The report behind the line, in a box whose text can be selected and copied, with a button
// that copies all of it.
void ShowOutcomeReport(QWidget* parent, const ui::OutcomeLine& line);

}  // namespace lumaveil::qt
